#pragma once
// Golden pictures of the drawing: small PNGs, or FNV-1a hashes for the larger HD canvases, under
// tests/presentation/render/golden/. VARDOKE_UPDATE_GOLDENS=1 rewrites them; on a mismatch the actual
// picture is written beside the golden as <name>.actual.png.
#include <filesystem>
#include <string>

#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation::testing {

enum class GoldenKind { Png, Hash };

// Empty when the picture matches (or the goldens were rewritten); else what went wrong.
std::string check_golden_picture(const std::string& name, const FrameBuffer& picture, GoldenKind kind);
// The same against the goldens of another folder (with its own hashes.txt).
std::string check_golden_picture(const std::filesystem::path& folder, const std::string& name, const FrameBuffer& picture,
                                 GoldenKind kind);

}  // namespace vardoke::presentation::testing
