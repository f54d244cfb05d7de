#pragma once
// Register scripts for FM chip tests: a list of register writes and waits, rendered through any
// emulator that offers write(uint16_t reg, uint8_t value) and next_frame(int16_t out[4]) into
// interleaved 16-bit stereo (output A left, output B right), and written to a WAV file when asked.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vardoke::testkit {

struct OplStep {
  bool wait = false;
  std::uint16_t reg = 0;
  std::uint8_t value = 0;
  std::uint32_t frames = 0;  // output frames to render, for a wait
};

using OplScript = std::vector<OplStep>;

inline OplStep opl_write(std::uint16_t reg, std::uint8_t value) { return {false, reg, value, 0}; }
inline OplStep opl_wait(std::uint32_t frames) { return {true, 0, 0, frames}; }
// A wait of `ms` milliseconds at `rate` frames per second.
inline OplStep opl_wait_ms(double ms, int rate) {
  return opl_wait(static_cast<std::uint32_t>(ms * rate / 1000.0));
}

// Output frames the script renders.
std::size_t opl_script_frames(const OplScript& script);

// Writes interleaved 16-bit stereo samples as a RIFF/WAVE file; throws std::runtime_error on failure.
void write_wav_stereo16(const std::filesystem::path& path, std::span<const std::int16_t> samples, int rate);

// Plays the script on `chip` (already reset at its output rate) and returns the interleaved stereo
// frames; when `wav` is not empty the frames are also written there as a WAV file at `rate`.
template <typename Chip>
std::vector<std::int16_t> render_opl_script(Chip& chip, const OplScript& script, int rate = 0,
                                            const std::filesystem::path& wav = {}) {
  std::vector<std::int16_t> out;
  out.reserve(opl_script_frames(script) * 2);
  std::int16_t frame[4] = {};
  for (const OplStep& step : script) {
    if (!step.wait) {
      chip.write(step.reg, step.value);
      continue;
    }
    for (std::uint32_t i = 0; i < step.frames; ++i) {
      chip.next_frame(frame);
      out.push_back(frame[0]);
      out.push_back(frame[1]);
    }
  }
  if (!wav.empty()) write_wav_stereo16(wav, out, rate);
  return out;
}

}  // namespace vardoke::testkit
