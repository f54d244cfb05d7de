#pragma once
// Reads the first track of a Standard MIDI File into a MidiSequence: channel messages and tempo
// changes with absolute ticks, playback starting at the first event (leading silence skipped).
#include <cstdint>
#include <span>

#include "presentation/audio/midi_sequence.h"

namespace vardoke::presentation {

// Events kept at most; the rest of a longer track is dropped.
inline constexpr std::size_t kMaxSmfEvents = 0x100000;

// True when at least one event was read; otherwise the sequence holds no events. Never throws: a
// damaged file yields what could be read before the damage.
[[nodiscard]] bool load_smf(MidiSequence& sequence, std::span<const std::uint8_t> smf);

}  // namespace vardoke::presentation
