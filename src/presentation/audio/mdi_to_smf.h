#pragma once
// Rewrites an MDI song as a Standard MIDI File for MIDI synthesizers: AdLib channels move onto the
// song's MT-32 parts, the song's programs and full channel volume are set at its start (mapped to
// General MIDI when asked), each channel keeps one note at a time, and what a MIDI synthesizer cannot
// use (AdLib meta events, controllers, pitch bends, pressure, system messages) is dropped with its
// delta time carried to the next written event. Only the first track is converted.
#include <cstdint>
#include <span>
#include <vector>

namespace vardoke::presentation {

// A Standard MIDI File, or a copy of the input when it is not an MDI file. Never throws; a damaged
// track is converted up to the damage.
std::vector<std::uint8_t> mdi_to_smf(std::span<const std::uint8_t> mdi, int song_id, bool gm);

}  // namespace vardoke::presentation
