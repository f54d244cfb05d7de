/*
 * Checks the Creative Voice header, then walks the block chain from the header's first-block
 * offset and copies each sound-data block's rate, codec and samples into a VocBlock. Each step
 * advances by the 4-byte block header plus the block's 24-bit length. The walk ends at a type-0
 * byte, at a block header cut off by the file's end, or at an offset past the end.
 */
#include "formats/voc.h"

#include <algorithm>
#include <cstring>

#include "formats/byte_reader.h"

namespace vardoke::formats {
namespace {

constexpr char kSignature[] = "Creative Voice File";
constexpr std::size_t kSignatureSize = sizeof(kSignature) - 1;
constexpr std::size_t kHeaderSize = 26;
constexpr std::size_t kBlockHeaderSize = 4;
constexpr std::uint8_t kSoundData = 1;
// Time constant and codec come before the samples.
constexpr std::uint32_t kSoundPrefix = 2;

}  // namespace

std::vector<VocBlock> parse_voc(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) throw VocError("voc: file too small");
  if (std::memcmp(bytes.data(), kSignature, kSignatureSize) != 0) throw VocError("voc: bad signature");
  const std::uint16_t version = load_u16le(bytes, 22);
  // The check word must equal 0x1233 minus the version; for version 0x010A that is 0x1129.
  if (load_u16le(bytes, 24) != static_cast<std::uint16_t>(0x1233 - version)) throw VocError("voc: checksum mismatch");

  std::vector<VocBlock> blocks;
  // The walk offset is 64-bit, so adding a 24-bit length to it cannot wrap.
  std::uint64_t p = load_u16le(bytes, 20);
  while (p < bytes.size()) {
    const std::size_t at = static_cast<std::size_t>(p);
    if (bytes[at] == 0 || bytes.size() - at < kBlockHeaderSize) break;
    const std::uint32_t length = load_u24le(bytes, at + 1);
    const std::uint64_t next = p + kBlockHeaderSize + length;
    // A sound block too short to hold its time constant and codec has no samples and is skipped.
    if (bytes[at] == kSoundData && length >= kSoundPrefix && bytes.size() - at >= kBlockHeaderSize + kSoundPrefix) {
      VocBlock block;
      // The subtraction is at least 1, so it never divides by zero; a time constant of 156 gives
      // 1000000 / 100 = 10000 Hz.
      block.rate = 1000000 / (256 - bytes[at + 4]);
      block.codec = bytes[at + 5];
      // A block whose length runs past the file keeps only the samples actually present.
      const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(next, bytes.size()));
      block.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 6), bytes.begin() + static_cast<std::ptrdiff_t>(end));
      blocks.push_back(std::move(block));
    }
    p = next;
  }
  return blocks;
}

}  // namespace vardoke::formats
