// Pictures from any bytes: a decoded picture has a colour index for every pixel and a palette.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/pc1.h"

namespace {

// The pixels the first "BMHD" in the bytes declares (big-endian width and height after the chunk
// header), or 0 without one.
std::uint64_t declared_pixels(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kTag[] = {'B', 'M', 'H', 'D'};
  const auto at = std::search(bytes.begin(), bytes.end(), std::begin(kTag), std::end(kTag));
  if (bytes.end() - at < 12) return 0;
  const std::uint64_t width = (at[8] << 8) | at[9];
  const std::uint64_t height = (at[10] << 8) | at[11];
  return width * height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // The game's pictures fill at most a 320 x 200 screen. A picture between that and the reader's
  // limit decodes through the same paths into a megabyte of pixels, whose fresh pages cost more
  // than everything else an input does; those are left out (the limit's own refusal is not).
  const std::uint64_t pixels = declared_pixels(bytes);
  if (pixels > (1u << 16) && pixels <= vardoke::formats::kPc1MaxPixels) return 0;
  try {
    const auto image = vardoke::formats::parse_pc1(bytes);
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) __builtin_trap();
    if (image.palette.empty()) __builtin_trap();
  } catch (const vardoke::formats::Pc1Error&) {
  }
  return 0;
}
