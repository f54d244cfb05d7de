#include "presentation/audio/midi_sequence.h"

#include <algorithm>

namespace vardoke::presentation {

void MidiSequence::reset() {
  *this = MidiSequence{};
}

void MidiSequence::advance(int frames, int rate, PcmMidiSynth& synth) {
  if (events.empty() || frames <= 0) return;
  const auto samples_per_tick = [&] {
    if (division <= 0 || rate <= 0) return 0.0;  // no time: the pass guard below ends the call
    return tempo / 1e6 * rate / division;
  };
  double s = samples_per_tick();
  double budget = frames;
  int sends = 0;
  // Whether the current pass began in this call, and the time it has taken so far.
  bool pass_began_here = next == 0;
  double pass_time = carry;

  // Events whose wait equals what is left of the budget, zero included, still belong to this call:
  // otherwise a chord that starts exactly at the end of a buffer would be split across two buffers.
  while (sends < kMaxSendsPerAdvance) {
    if (next >= events.size()) {
      if (pass_began_here && pass_time <= 0) return;  // a pass that takes no time would never end
      for (int channel = 0; channel < 16; ++channel) {
        synth.send(static_cast<std::uint8_t>(0xB0 + channel), 123, 0);
      }
      sends += 16;
      tick = loop_tick;
      tempo = initial_tempo;
      next = 0;
      carry = 0;
      s = samples_per_tick();
      pass_began_here = true;
      pass_time = 0;
    }
    const MidiEvent& e = events[static_cast<std::size_t>(next)];
    const double wait = static_cast<std::uint32_t>(e.tick - tick) * s - carry;
    if (wait > budget) {
      carry += budget;
      return;
    }
    carry = 0;
    tick = e.tick;
    budget -= std::max(wait, 0.0);
    pass_time += std::max(wait, 0.0);
    if (e.tempo != 0) {
      tempo = e.tempo;
      s = samples_per_tick();
    } else {
      synth.send(e.status, e.data1, e.data2);
    }
    ++next;
    ++sends;
  }
}

}  // namespace vardoke::presentation
