/*
 * Uploads a native-size RGBA frame into the frame texture, first upscaled by an integer factor
 * when that factor is 2 or more. It returns false without uploading when the texture, the frame's
 * size or the texture format does not match, or when the upscale throws.
 */
#include <exception>
#include <vector>

#include "enhance/upscale.h"
#include "presentation/display/opaque_texture.h"
#include "presentation/display/window.h"

namespace vardoke::presentation {

bool upload_frame_texture(SDL_Texture* texture, const FrameBuffer& frame, int scale, const std::string& profile) {
  // Factors below 2 mean no upscale; with 3 the texture must measure kNativeWidth * 3 by
  // kNativeHeight * 3 and its row pitch is three native rows of bytes.
  const int s = scale < 2 ? 1 : scale;
  Uint32 format = 0;
  int tw = 0;
  int th = 0;
  // SDL reads height * pitch bytes from the pixels it is given: a size mismatch would read past them.
  if (texture == nullptr || frame.width != kNativeWidth || frame.height != kNativeHeight ||
      frame.rgba.size() != static_cast<std::size_t>(kNativeWidth) * kNativeHeight * 4 ||
      SDL_QueryTexture(texture, &format, nullptr, &tw, &th) != 0 || tw != kNativeWidth * s ||
      th != kNativeHeight * s || !opaque_texture_format(format)) {
    return false;
  }
  if (s == 1) return update_opaque_texture(texture, nullptr, frame.rgba.data(), kNativeWidth * 4);
  std::vector<std::uint8_t> upscaled;
  try {
    upscaled = enhance::upscale_rgba(frame.rgba, kNativeWidth, kNativeHeight, s, profile);
  } catch (const std::exception&) {
    return false;
  }
  return update_opaque_texture(texture, nullptr, upscaled.data(), kNativeWidth * 4 * s);
}

}  // namespace vardoke::presentation
