/*
 * Encodes an RGBA8 picture into an in-memory 24-bit PNG through stb's callback writer, and
 * write_png_rgb saves those bytes to a file.
 */
#include "presentation/render/png_file.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "core/file_read.h"

#include <stb_image_write.h>

namespace vardoke::presentation {
namespace {


// stb calls this for each chunk it emits; the context is the output vector, so the chunks
// accumulate in order.
void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool encode_png_rgb(const std::uint8_t* rgba, std::int32_t width, std::int32_t height,
                    std::vector<std::uint8_t>& out) {
  out.clear();
  // Each side is capped at 2^15, which keeps the pixel count and the width*3 row stride well
  // inside int and size_t.
  if (rgba == nullptr || width <= 0 || height <= 0 || width > (1 << 15) || height > (1 << 15)) {
    return false;
  }
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Alpha is dropped by copying 3 of every 4 bytes.
  std::vector<unsigned char> rgb(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i) {
    rgb[i * 3] = rgba[i * 4];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  return stbi_write_png_to_func(append_bytes, &out, width, height, 3, rgb.data(), width * 3) != 0;
}

bool write_png_rgb(const std::string& path, const std::uint8_t* rgba, std::int32_t width,
                   std::int32_t height) {
  std::vector<std::uint8_t> encoded;
  if (!encode_png_rgb(rgba, width, height, encoded)) return false;
  std::FILE* raw = std::fopen(path.c_str(), "wb");
  if (raw == nullptr) return false;
  // FilePtr owns the handle, so an early return after a short write still closes it. The final
  // close result decides success.
  core::FilePtr file(raw);
  if (std::fwrite(encoded.data(), 1, encoded.size(), raw) != encoded.size()) return false;
  return core::close_file(file);
}

}  // namespace vardoke::presentation
