/*
 * Produces the archives' LZSS member format, either from data through pack_lzss or token by token
 * through LzssTokenWriter. Every token goes through bits, which appends most significant bit
 * first; finish prefixes the declared size.
 */
#include "support/lzss_writer.h"

#include <stdexcept>

#include "support/byte_writer.h"

namespace vardoke::testkit {
namespace {

constexpr unsigned kWindow = 256;
constexpr unsigned kMinCopy = 2;
constexpr unsigned kMaxCopy = 5;

}  // namespace

void LzssTokenWriter::bits(std::uint32_t value, unsigned count) {
  // Takes the count low bits of value from the top down: bits(5, 3) appends 1, 0, 1.
  for (unsigned i = count; i-- > 0;) {
    // used_ starts at 0, so the first bit opens a byte; at 8 a fresh zero byte opens and used_
    // resets.
    if (used_ % 8 == 0) {
      stream_.push_back(0);
      used_ = 0;
    }
    if ((value >> i) & 1u) stream_.back() = static_cast<std::uint8_t>(stream_.back() | (0x80u >> used_));
    ++used_;
  }
}

void LzssTokenWriter::literal(std::uint8_t byte) {
  bits(0, 1);
  bits(byte, 8);
}

void LzssTokenWriter::copy(unsigned length, unsigned distance) {
  if (length < kMinCopy || length > kMaxCopy || distance < 1 || distance > kWindow) {
    throw std::invalid_argument("lzss copy out of range");
  }
  bits(1, 1);
  // Length 2..5 is stored as 0..3 in 2 bits, distance 1..256 as 0..255 in 8 bits.
  bits(length - kMinCopy, 2);
  bits(distance - 1, 8);
}

std::vector<std::uint8_t> LzssTokenWriter::finish(std::uint32_t declared_size) const {
  ByteWriter w;
  w.u32be(declared_size).bytes(stream_);
  return w.take();
}

std::vector<std::uint8_t> pack_lzss(std::span<const std::uint8_t> data, LzssPacking packing) {
  // History as the unpacker sees it: kWindow zero bytes before the data. A match may run into the
  // bytes it is producing, which the unpacker has written by the time it reads them.
  const auto history = [&](std::size_t virtual_pos) -> std::uint8_t {
    return virtual_pos < kWindow ? 0 : data[virtual_pos - kWindow];
  };
  LzssTokenWriter tokens;
  std::size_t i = 0;
  while (i < data.size()) {
    unsigned best_length = 0;
    unsigned best_distance = 0;
    if (packing == LzssPacking::Greedy) {
      const unsigned longest = static_cast<unsigned>(std::min<std::size_t>(kMaxCopy, data.size() - i));
      for (unsigned distance = 1; distance <= kWindow; ++distance) {
        // data[i] sits at virtual position kWindow + i, so distance 1 points at the byte just
        // before it.
        const std::size_t from = kWindow + i - distance;
        unsigned length = 0;
        while (length < longest && history(from + length) == data[i + length]) ++length;
        // Strict > keeps the nearest distance among matches of equal length.
        if (length > best_length) {
          best_length = length;
          best_distance = distance;
        }
      }
    }
    // Under Literals, or with no match of 2 bytes, the byte goes out as a literal.
    if (best_length >= kMinCopy) {
      tokens.copy(best_length, best_distance);
      i += best_length;
    } else {
      tokens.literal(data[i]);
      ++i;
    }
  }
  return tokens.finish(static_cast<std::uint32_t>(data.size()));
}

}  // namespace vardoke::testkit
