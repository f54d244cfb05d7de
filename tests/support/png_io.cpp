/*
 * Reads and writes RGBA pictures as PNG files through stb_image. Writes pass the pixels straight
 * to stb, and reads ask stb for four channels and copy its buffer into a new RgbaPicture.
 */
#include "support/png_io.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>

namespace vardoke::testkit {

bool write_png(const std::filesystem::path& path, const RgbaPicture& picture) {
  // The row stride is width * 4, so rows must be tightly packed. The result is true when stb
  // reports success.
  return stbi_write_png(path.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4) != 0;
}

std::optional<RgbaPicture> read_png(const std::filesystem::path& path) {
  int w = 0, h = 0, channels = 0;
  // Asking for four channels makes stb convert any PNG type to RGBA, and the unique_ptr frees
  // stb's buffer on every return path.
  std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(path.string().c_str(), &w, &h, &channels, 4),
                                                       stbi_image_free);
  if (!data || w <= 0 || h <= 0) return std::nullopt;
  RgbaPicture p;
  p.width = w;
  p.height = h;
  p.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // The copy gives the picture its own pixels before stb's buffer is freed.
  std::memcpy(p.rgba.data(), data.get(), p.rgba.size());
  return p;
}

}  // namespace vardoke::testkit
