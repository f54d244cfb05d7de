#pragma once
// The in-process MIDI synthesizers as the audio system, the MIDI event sequence and the effect
// pre-render see them: short channel messages in, 16-bit interleaved stereo out.
#include <cstdint>

namespace vardoke::presentation {

class PcmMidiSynth {
 public:
  virtual ~PcmMidiSynth() = default;
  // One short channel message (two-byte messages ignore data2).
  virtual void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
  // Writes `frames` interleaved stereo frames at the rate the synthesizer was made for.
  virtual void render(int frames, std::int16_t* out) = 0;
};

}  // namespace vardoke::presentation
