/*
 * Reads MIDI variable-length quantities inside a bounded range and writes them in at most four
 * bytes, saturating rather than overflowing both ways.
 */
#include "presentation/audio/midi_vlq.h"

namespace vardoke::presentation {

namespace {
// Once the value reaches 2^40 it takes no more groups, so one last seven-bit shift keeps it below
// 2^47 however many continuation bytes follow.
constexpr std::uint64_t kSaturation = std::uint64_t{1} << 40;
}  // namespace

VlqRead read_vlq(std::span<const std::uint8_t> data, std::size_t& pos, std::size_t end) {
  VlqRead r;
  while (pos < end) {
    const std::uint8_t b = data[pos++];
    if (r.value < kSaturation) r.value = (r.value << 7) | (b & 0x7Fu);
    if ((b & 0x80) == 0) {
      r.complete = true;
      return r;
    }
  }
  return r;
}

void write_vlq(std::vector<std::uint8_t>& out, std::uint64_t value) {
  constexpr std::uint64_t kLargest = (std::uint64_t{1} << 28) - 1;
  if (value > kLargest) value = kLargest;
  std::uint8_t groups[4];
  int n = 0;
  do {
    // Groups are collected least significant first and emitted in reverse: 200 gives groups 0x48,
    // 0x01 and the bytes 0x81 0x48, and 0 gives the single byte 0x00.
    groups[n++] = static_cast<std::uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
  out.push_back(groups[0]);
}

}  // namespace vardoke::presentation
