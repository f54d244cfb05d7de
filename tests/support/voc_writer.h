#pragma once
// Writes Creative Voice Files: "Creative Voice File", 0x1A, u16le header size (first block), u16le
// version, u16le 0x1233 - version, then blocks {u8 type, u24le length, contents}, then a 0 type byte.
#include <cstdint>
#include <optional>
#include <vector>

namespace vardoke::testkit {

struct VocRawBlock {
  std::uint8_t type = 1;
  std::vector<std::uint8_t> contents;
  std::optional<std::uint32_t> length;  // when set, written in place of contents.size()
};

struct VocFile {
  std::uint16_t version = 0x010A;
  std::optional<std::uint16_t> check;  // when set, written in place of the right check value
  std::uint16_t first_block = 26;      // gap bytes after the header are zero
  std::vector<VocRawBlock> blocks;
  bool terminator = true;
};

// A type-1 block: time constant, codec, 8-bit samples.
VocRawBlock voc_sound_block(std::uint8_t time_constant, std::uint8_t codec, const std::vector<std::uint8_t>& samples);

std::vector<std::uint8_t> write_voc(const VocFile& file);

}  // namespace vardoke::testkit
