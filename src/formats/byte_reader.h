#pragma once
// Bounds-unchecked loads of little- and big-endian integers; callers check the range first.
#include <cstddef>
#include <cstdint>
#include <span>

namespace vardoke::formats {

inline std::uint16_t load_u16le(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint16_t load_u16be(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}
inline std::uint32_t load_u24le(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16);
}
inline std::uint32_t load_u32le(std::span<const std::uint8_t> b, std::size_t at) {
  return load_u24le(b, at) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline std::uint32_t load_u32be(std::span<const std::uint8_t> b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16) |
         (static_cast<std::uint32_t>(b[at + 2]) << 8) | static_cast<std::uint32_t>(b[at + 3]);
}

// The bytes [begin, begin + count) of `b`, cut short at its end (empty when `begin` lies past it).
inline std::span<const std::uint8_t> clamped_slice(std::span<const std::uint8_t> b, std::uint64_t begin,
                                                   std::uint64_t count) {
  if (begin >= b.size()) return {};
  const std::uint64_t left = b.size() - begin;
  return b.subspan(static_cast<std::size_t>(begin), static_cast<std::size_t>(count < left ? count : left));
}

}  // namespace vardoke::formats
