#pragma once
// Writes an RGBA8 picture as a 24-bit PNG file (alpha dropped): screenshots, dumps and golden pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace vardoke::presentation {

// The PNG file's bytes in `out`; false when the size is not positive or the encoder fails.
[[nodiscard]] bool encode_png_rgb(const std::uint8_t* rgba, std::int32_t width, std::int32_t height,
                                  std::vector<std::uint8_t>& out);
// False when the size is not positive, the encoder fails, or the file cannot be written whole.
[[nodiscard]] bool write_png_rgb(const std::string& path, const std::uint8_t* rgba, std::int32_t width,
                                 std::int32_t height);

}  // namespace vardoke::presentation
