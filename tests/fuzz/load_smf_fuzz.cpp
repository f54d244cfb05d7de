/*
 * Loads any bytes as a Standard MIDI File and plays the result. Loading must succeed exactly when
 * events were read, and the event count must stay within kMaxSmfEvents. Four advances of 512
 * frames at 8000 Hz must send only status bytes of 0x80 and up.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "presentation/audio/smf_loader.h"

namespace {

class NullSynth : public vardoke::presentation::PcmMidiSynth {
 public:
  void send(std::uint8_t status, std::uint8_t, std::uint8_t) override {
    if (status < 0x80) __builtin_trap();  // tempo changes are never sent as messages
  }
  void render(int, std::int16_t*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vardoke::presentation::MidiSequence sequence;
  const bool loaded = vardoke::presentation::load_smf(sequence, std::span<const std::uint8_t>(data, size));
  if (loaded == sequence.events.empty()) __builtin_trap();
  if (sequence.events.size() > vardoke::presentation::kMaxSmfEvents) __builtin_trap();
  NullSynth synth;
  for (int call = 0; call < 4; ++call) sequence.advance(512, 8000, synth);
  return 0;
}
