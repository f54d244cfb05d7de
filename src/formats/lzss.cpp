#include "formats/lzss.h"

#include <array>

#include "formats/byte_reader.h"

namespace vardoke::formats {
namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kRingSize = 256;

// Reads bits most significant first; past the end of the input every bit is 0.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  unsigned read(unsigned count) {
    unsigned value = 0;
    for (unsigned i = 0; i < count; ++i) value = (value << 1) | next_bit();
    return value;
  }

 private:
  unsigned next_bit() {
    const std::size_t byte = bit_ / 8;
    const unsigned shift = 7u - static_cast<unsigned>(bit_ % 8);
    ++bit_;
    return byte < bytes_.size() ? (bytes_[byte] >> shift) & 1u : 0u;
  }

  std::span<const std::uint8_t> bytes_;
  std::uint64_t bit_ = 0;
};

}  // namespace

std::vector<std::uint8_t> unpack_lzss(std::span<const std::uint8_t> stored) {
  if (stored.size() < kHeaderSize) throw LzssError("data too short to contain LZSS size header");
  const std::uint64_t declared = load_u32be(stored, 0);
  if (declared > kLzssMaxOutput) throw LzssError("LZSS header declares implausible output size");
  // Each copy token is 11 bits and yields at most 5 bytes; the small constant allows for a stream
  // whose last bits are implied zeros.
  const std::uint64_t encodable = (static_cast<std::uint64_t>(stored.size() - kHeaderSize) * 40) / 11 + 64;
  if (declared > encodable) throw LzssError("LZSS header declares more output than the input can encode");

  const std::size_t n = static_cast<std::size_t>(declared);
  std::vector<std::uint8_t> out;
  out.reserve(n);
  std::array<std::uint8_t, kRingSize> ring{};
  std::size_t w = 0;
  BitReader bits(stored.subspan(kHeaderSize));

  while (out.size() < n) {
    if (bits.read(1) == 0) {
      const auto byte = static_cast<std::uint8_t>(bits.read(8));
      out.push_back(byte);
      ring[w] = byte;
      w = (w + 1) % kRingSize;
      continue;
    }
    const unsigned length = bits.read(2) + 2;
    const unsigned offset = bits.read(8);
    std::size_t r = (w + kRingSize - offset - 1) % kRingSize;
    for (unsigned i = 0; i < length && out.size() < n; ++i) {
      const std::uint8_t byte = ring[r];
      out.push_back(byte);
      ring[w] = byte;
      w = (w + 1) % kRingSize;
      r = (r + 1) % kRingSize;
    }
  }
  // The loop above stops exactly at the declared size; the check guards that promise.
  if (out.size() != n) throw LzssError("decompression size mismatch");
  return out;
}

}  // namespace vardoke::formats
