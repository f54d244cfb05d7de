/*
 * A test synthesizer that appends each message it is sent, in order, to a public vector and
 * renders only zeros.
 */
#pragma once
// A synthesizer for tests: remembers every message, renders silence.
#include <cstdint>
#include <cstring>
#include <vector>

#include "presentation/audio/pcm_midi_synth.h"

namespace vardoke::presentation::music_test {

struct Sent {
  std::uint8_t status, data1, data2;
  // Defaulted equality lets tests compare a whole vector of Sent with EXPECT_EQ.
  bool operator==(const Sent&) const = default;
};

class RecordingSynth : public PcmMidiSynth {
 public:
  void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override { sent.push_back({status, data1, data2}); }
  // Writes two zeroed samples per frame, so out must hold 2 * frames values.
  void render(int frames, std::int16_t* out) override { std::memset(out, 0, sizeof(std::int16_t) * 2 * frames); }
  std::vector<Sent> sent;
};

}  // namespace vardoke::presentation::music_test
