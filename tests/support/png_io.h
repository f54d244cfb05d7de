#pragma once
// PNG files of RGBA pictures for golden pictures and for exchanging pictures with outside tools.
#include <filesystem>
#include <optional>

#include "support/test_pictures.h"

namespace vardoke::testkit {

bool write_png(const std::filesystem::path& path, const RgbaPicture& picture);
// The picture as RGBA (any PNG colour type is converted); nothing when it cannot be read.
std::optional<RgbaPicture> read_png(const std::filesystem::path& path);

}  // namespace vardoke::testkit
