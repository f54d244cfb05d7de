#pragma once
// Unpacker for SQZ files, the packed form of the game's DOS executable (FLVL.SQZ).
//
//   offset 0  1 byte   low nibble: bits 16..19 of the unpacked length (high nibble unused)
//   offset 1  1 byte   high nibble: method, 1 = LZW, the only one accepted
//   offset 2  u16 LE   bits 0..15 of the unpacked length
//   offset 4  ...      LZW codes of 9 to 12 bits, most significant bit first
//
// Codes 0..255 are literal bytes, 256 and 257 both restart the dictionary, 258 and up name
// dictionary strings. The stream has no end code: decoding stops at the declared length.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vardoke::formats {

class SqzError : public std::runtime_error {
 public:
  explicit SqzError(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr std::size_t kSqzHeaderSize = 4;
inline constexpr std::uint8_t kSqzMethodLzw = 1;

// Unpacked length declared by the header; 0 when fewer than 4 bytes are given.
std::uint32_t sqz_declared_length(std::span<const std::uint8_t> bytes);
// Method nibble of the header; 0 when fewer than 2 bytes are given.
std::uint8_t sqz_method(std::span<const std::uint8_t> bytes);

// The unpacked bytes, exactly the declared length long. Throws SqzError on any malformed input.
std::vector<std::uint8_t> unpack_sqz(std::span<const std::uint8_t> bytes);

}  // namespace vardoke::formats
