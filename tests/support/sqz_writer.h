#pragma once
// Writes SQZ files: a packer (LZW, 9 to 12 bit codes, most significant bit first) and a bit writer
// for hand-made streams. Written from the format alone; it shares no code with the unpacker.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vardoke::testkit {

// The four header bytes: length bits 16..19 in the low nibble of byte 0, the method in the high
// nibble of byte 1, length bits 0..15 little-endian in bytes 2 and 3. Bits above 19 are dropped.
std::vector<std::uint8_t> sqz_header(std::uint32_t length, std::uint8_t method = 1);

// Appends codes of any width to a header, most significant bit first; the last byte is padded
// with zero bits.
class SqzBitWriter {
 public:
  explicit SqzBitWriter(std::uint32_t declared_length, std::uint8_t method = 1);
  SqzBitWriter& code(unsigned value, unsigned width);
  std::vector<std::uint8_t> finish() const;

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t bits_ = 0;
  unsigned held_ = 0;
};

struct SqzPackOptions {
  // Restart the dictionary after this many data codes of one dictionary generation; 0 never
  // restarts, so the dictionary freezes once its 4096 entries are used.
  std::size_t reset_every = 0;
  std::uint16_t reset_code = 256;  // 256 or 257
  // Begin the stream with code 257 instead of a literal.
  bool lead_with_257 = false;
};

// What a packed stream contains, so that a test can show which cases it exercised.
struct SqzPackStats {
  std::size_t codes = 0;                    // every code written, resets included
  std::size_t resets = 0;                   // reset codes in mid-stream
  std::array<std::size_t, 13> by_width{};   // codes written at each width
  std::size_t frozen_codes = 0;             // codes read while the dictionary was full
  std::size_t pending_codes = 0;            // codes naming the entry being defined (KwKwK)
  unsigned max_code = 0;
};

// Packs 1 to 1048575 bytes into a complete SQZ file; throws std::invalid_argument otherwise.
std::vector<std::uint8_t> pack_sqz(std::span<const std::uint8_t> data, const SqzPackOptions& options = {},
                                   SqzPackStats* stats = nullptr);

}  // namespace vardoke::testkit
