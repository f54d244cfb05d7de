/*
 * Gives the non-template parts of OPL script rendering: counting the frames a script produces,
 * which sizes the render buffer, and saving rendered interleaved stereo as a 16-bit PCM WAV file.
 * WAV fields are written little-endian by small helpers.
 */
#include "support/opl_script.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vardoke::testkit {

namespace {

// RIFF fields are little-endian and are written byte by byte, whatever the host byte order.
void put_u32(std::ofstream& out, std::uint32_t v) {
  const std::array<char, 4> b = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                                 static_cast<char>(v >> 24)};
  out.write(b.data(), b.size());
}

void put_u16(std::ofstream& out, std::uint16_t v) {
  const std::array<char, 2> b = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b.data(), b.size());
}

}  // namespace

std::size_t opl_script_frames(const OplScript& script) {
  std::size_t frames = 0;
  // Only wait steps add frames; register writes take no time.
  for (const OplStep& step : script) frames += step.wait ? step.frames : 0;
  return frames;
}

void write_wav_stereo16(const std::filesystem::path& path, std::span<const std::int16_t> samples, int rate) {
  if (rate <= 0) throw std::runtime_error("wav: bad rate");
  const std::uint64_t data_bytes = std::uint64_t{samples.size()} * 2;
  // The RIFF size field holds 36 plus the data bytes and must fit in 32 bits.
  if (data_bytes > 0xFFFFFFFFull - 36) throw std::runtime_error("wav: too long");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("wav: cannot write " + path.string());
  out.write("RIFF", 4);
  // The 36 covers "WAVE", the fmt chunk header and its 16-byte body, and the data chunk header.
  put_u32(out, static_cast<std::uint32_t>(36 + data_bytes));
  out.write("WAVEfmt ", 8);
  put_u32(out, 16);
  put_u16(out, 1);  // PCM
  put_u16(out, 2);  // stereo
  put_u32(out, static_cast<std::uint32_t>(rate));
  // Two channels of two bytes make 4 bytes per frame: 44100 Hz gives 176400 bytes per second, and
  // the block align is 4.
  put_u32(out, static_cast<std::uint32_t>(rate) * 4);
  put_u16(out, 4);
  put_u16(out, 16);
  out.write("data", 4);
  put_u32(out, static_cast<std::uint32_t>(data_bytes));
  for (std::int16_t s : samples) put_u16(out, static_cast<std::uint16_t>(s));
  // The stream state is checked once at the end, which catches any earlier failed write.
  if (!out) throw std::runtime_error("wav: write failed for " + path.string());
}

}  // namespace vardoke::testkit
