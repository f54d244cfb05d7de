#pragma once
// Creative Voice Files, as the sound effects are stored: a 26-byte header ("Creative Voice File",
// u16le first-block offset, u16le version, u16le check value 0x1233 - version), then blocks of
// {u8 type (0 ends), u24le length, contents}. Only type 1 (sound data: time constant, codec, samples)
// is read; the rest are skipped.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace vardoke::formats {

class VocError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct VocBlock {
  std::int32_t rate = 0;   // Hz: 1000000 / (256 - time constant)
  std::int32_t codec = 0;  // as stored; 0 is 8-bit unsigned PCM
  std::vector<std::uint8_t> samples;
};

// The sound-data blocks in file order. Throws VocError "voc: file too small", "voc: bad signature" or
// "voc: checksum mismatch"; a block list that runs past the end stops there with what it has.
std::vector<VocBlock> parse_voc(std::span<const std::uint8_t> bytes);

}  // namespace vardoke::formats
