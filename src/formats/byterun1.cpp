#include "formats/byterun1.h"

#include <algorithm>

namespace vardoke::formats {
namespace {

// The most one input byte can expand to: a two-byte run gives 128 bytes.
constexpr std::uint64_t kMaxExpansion = 64;
constexpr std::uint64_t kExpansionSlack = 128;

}  // namespace

std::vector<std::uint8_t> unpack_byterun1(std::span<const std::uint8_t> packed, std::size_t expected_size) {
  std::vector<std::uint8_t> out;
  // Reserve no more than the input can expand to, so a header promising a large image cannot make a
  // tiny stream allocate for it.
  const std::uint64_t reachable = static_cast<std::uint64_t>(packed.size()) * kMaxExpansion + kExpansionSlack;
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected_size, reachable)));

  std::size_t p = 0;
  while (p < packed.size() && out.size() < expected_size) {
    const unsigned c = packed[p];
    const std::size_t room = expected_size - out.size();
    if (c < 128) {
      const std::size_t available = packed.size() - (p + 1);
      const std::size_t count = std::min<std::size_t>({c + 1u, available, room});
      const auto from = packed.begin() + static_cast<std::ptrdiff_t>(p + 1);
      out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(count));
      p += c + 2u;
    } else if (c > 128) {
      if (p + 1 >= packed.size()) break;
      out.insert(out.end(), std::min<std::size_t>(257u - c, room), packed[p + 1]);
      p += 2;
    } else {
      ++p;
    }
  }
  return out;
}

}  // namespace vardoke::formats
