#pragma once
// A song as a flat list of timed short MIDI messages and tempo changes, with its playback position.
// It loops forever: at the end every channel's notes are switched off and the first event plays again
// at once. The owner guards it; no lock of its own.
#include <cstdint>
#include <vector>

#include "presentation/audio/pcm_midi_synth.h"

namespace vardoke::presentation {

struct MidiEvent {
  std::uint32_t tick = 0;  // absolute, from the start of the track
  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;  // 0 for two-byte messages
  std::uint32_t tempo = 0;  // non-zero: a tempo change (microseconds per quarter note), nothing is sent
};

struct MidiSequence {
  // Events one call of advance handles at most (messages and all-notes-off controllers alike), so no
  // song can hold the mixer: what is left stays pending for the next call.
  static constexpr int kMaxSendsPerAdvance = 1 << 16;

  std::vector<MidiEvent> events;  // ticks never decreasing
  int division = 96;              // ticks per quarter note
  std::uint64_t next = 0;         // index of the next event to handle
  std::uint32_t tick = 0;         // tick of the last handled event, or of the loop start
  std::uint32_t tempo = 500000;
  std::uint32_t initial_tempo = 500000;  // restored at each loop
  std::uint32_t loop_tick = 0;           // tick at which each pass starts
  double carry = 0;  // time already waited toward event `next` (samples, or milliseconds)

  void reset();
  // Handles every event due within the next `frames` frames at `rate` frames per second, sending the
  // messages to `synth`; events due exactly at the end of that time are sent too. A pass through the song that takes no time (division 0 or less, or every
  // event at the loop tick) ends the call instead of repeating forever.
  void advance(int frames, int rate, PcmMidiSynth& synth);
};

}  // namespace vardoke::presentation
