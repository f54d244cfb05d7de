/*
 * Serialises a VocFile field by field through ByteWriter. It uses the computed check and block
 * lengths unless the file sets overrides for them, which lets tests build malformed files.
 */
#include "support/voc_writer.h"

#include <algorithm>

#include "support/byte_writer.h"

namespace vardoke::testkit {

VocRawBlock voc_sound_block(std::uint8_t time_constant, std::uint8_t codec, const std::vector<std::uint8_t>& samples) {
  VocRawBlock b;
  b.type = 1;
  b.contents.assign(samples.size() + 2, 0);
  b.contents[0] = time_constant;
  b.contents[1] = codec;
  std::copy(samples.begin(), samples.end(), b.contents.begin() + 2);
  return b;
}

std::vector<std::uint8_t> write_voc(const VocFile& f) {
  ByteWriter w;
  w.text("Creative Voice File").u8(0x1A).u16le(f.first_block).u16le(f.version);
  // With the default version 0x010A, the check is 0x1233 - 0x010A = 0x1129.
  w.u16le(f.check.value_or(static_cast<std::uint16_t>(0x1233 - f.version)));
  // A first_block smaller than the 26 bytes already written adds no padding, so the blocks then
  // follow the header directly.
  if (f.first_block > w.size()) w.zeros(f.first_block - w.size());
  for (const VocRawBlock& b : f.blocks) {
    w.u8(b.type).u24le(b.length.value_or(static_cast<std::uint32_t>(b.contents.size()))).bytes(b.contents);
  }
  if (f.terminator) w.u8(0);
  return w.take();
}

}  // namespace vardoke::testkit
