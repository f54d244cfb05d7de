/*
 * Builds a file image in a byte vector that only grows. Every writer returns the object, so calls
 * chain. The multi-byte writers are made from u8, and the order of their two halves sets the byte
 * order. take moves the buffer out and leaves the writer empty.
 */
#include "support/byte_writer.h"

namespace vardoke::testkit {

ByteWriter& ByteWriter::u8(unsigned v) {
  out_.push_back(static_cast<std::uint8_t>(v));
  return *this;
}
// Only the low 16 bits of v are kept: 0x1234 gives 34 12 here and 12 34 from u16be.
ByteWriter& ByteWriter::u16le(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
ByteWriter& ByteWriter::u16be(unsigned v) { return u8((v >> 8) & 0xFF).u8(v & 0xFF); }
// Bits above 23 are dropped: 0x123456 gives 56 34 12.
ByteWriter& ByteWriter::u24le(std::uint32_t v) { return u16le(v & 0xFFFF).u8((v >> 16) & 0xFF); }
ByteWriter& ByteWriter::u32le(std::uint32_t v) { return u16le(v & 0xFFFF).u16le(v >> 16); }
ByteWriter& ByteWriter::u32be(std::uint32_t v) { return u16be(v >> 16).u16be(v & 0xFFFF); }

ByteWriter& ByteWriter::bytes(std::span<const std::uint8_t> b) {
  out_.insert(out_.end(), b.begin(), b.end());
  return *this;
}

// Writes each char's byte and no terminator, so callers that need a NUL add it with u8(0).
ByteWriter& ByteWriter::text(std::string_view s) {
  for (char c : s) u8(static_cast<unsigned char>(c));
  return *this;
}

ByteWriter& ByteWriter::zeros(std::size_t n) {
  out_.insert(out_.end(), n, 0);
  return *this;
}

// Most significant byte first; there is no growth here, so at + 4 must not exceed size().
void ByteWriter::patch_u32be(std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) out_[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

}  // namespace vardoke::testkit
