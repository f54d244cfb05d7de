/*
 * Writes interleaved 16-bit stereo samples as a WAV file. The fixed 44-byte RIFF header is built
 * byte by byte, then the samples follow, converted to little-endian in fixed-size chunks.
 */
#include "presentation/audio/wav_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "core/file_read.h"

namespace vardoke::presentation {
namespace {

void put_u32(std::uint8_t* p, std::uint32_t v) {
  // Least significant byte first, whatever the host's byte order.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put_u16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}


}  // namespace

bool write_wav(const std::string& path, std::span<const std::int16_t> samples, int rate) {
  if (rate <= 0) return false;
  const std::uint64_t data_bytes = std::uint64_t{samples.size()} * 2;
  // Checked before the casts below, so that data_bytes + 36 still fits the 32-bit RIFF size.
  if (data_bytes > kWavMaxDataBytes) return false;
  std::array<std::uint8_t, 44> header{};
  const auto tag = [&](int at, const char* text) {
    for (int i = 0; i < 4; ++i) header[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(text[i]);
  };
  tag(0, "RIFF");
  // The RIFF size counts everything after its own 8 bytes: the remaining 36 header bytes plus the
  // data.
  put_u32(&header[4], static_cast<std::uint32_t>(data_bytes + 36));
  tag(8, "WAVE");
  tag(12, "fmt ");
  put_u32(&header[16], 16);
  put_u16(&header[20], 1);
  put_u16(&header[22], 2);
  put_u32(&header[24], static_cast<std::uint32_t>(rate));
  // Byte rate is rate × 2 channels × 2 bytes: 44100 gives 176400.
  put_u32(&header[28], static_cast<std::uint32_t>(rate) * 4u);
  put_u16(&header[32], 4);
  put_u16(&header[34], 16);
  tag(36, "data");
  put_u32(&header[40], static_cast<std::uint32_t>(data_bytes));

  core::FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  if (std::fwrite(header.data(), 1, header.size(), file.get()) != header.size()) return false;
  // Samples go out little-endian whatever the host's order, in chunks so no copy of the whole song.
  std::array<std::uint8_t, 8192> chunk{};
  std::size_t i = 0;
  while (i < samples.size()) {
    // A chunk holds at most 4096 samples (8192 bytes / 2).
    const std::size_t n = std::min(samples.size() - i, chunk.size() / 2);
    // The cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (std::size_t k = 0; k < n; ++k) put_u16(&chunk[2 * k], static_cast<std::uint16_t>(samples[i + k]));
    if (std::fwrite(chunk.data(), 2, n, file.get()) != n) return false;
    i += n;
  }
  // A failed close can still lose the tail of the data.
  return core::close_file(file);
}

}  // namespace vardoke::presentation
