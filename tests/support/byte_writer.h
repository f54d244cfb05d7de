#pragma once
// Appends integers and bytes to a growing buffer; the writers of the test kit build files with it.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vardoke::testkit {

class ByteWriter {
 public:
  ByteWriter& u8(unsigned v);
  ByteWriter& u16le(unsigned v);
  ByteWriter& u16be(unsigned v);
  ByteWriter& u24le(std::uint32_t v);
  ByteWriter& u32le(std::uint32_t v);
  ByteWriter& u32be(std::uint32_t v);
  ByteWriter& bytes(std::span<const std::uint8_t> b);
  ByteWriter& text(std::string_view s);
  ByteWriter& zeros(std::size_t n);
  std::size_t size() const { return out_.size(); }
  // Overwrites a big-endian u32 written earlier (for container lengths known only at the end).
  void patch_u32be(std::size_t at, std::uint32_t v);

  std::vector<std::uint8_t> take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

}  // namespace vardoke::testkit
