#pragma once
// Per-song tables of the game's music: the song id of a file name, the MIDI channel each AdLib
// channel moves to, the MT-32 program of each channel, and the MT-32 to General MIDI program map.
// Built once on first use, then only read.
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace vardoke::presentation {

// The song id of an exact lower-case file name ("fvl1.mdi" -> 2), or -1.
int song_id_for(const std::string& lower_case_name);

// Target MIDI channel (0-based) of each source channel 0..15 for the song.
const std::array<std::uint8_t, 16>& song_channel_map(int song_id);

// Source channel (1-based) -> MT-32 program for the song, in ascending channel order; null when the
// song has no program setup.
const std::map<int, int>* song_programs(int song_id);

// The General MIDI program for an MT-32 program; programs without an entry are used unchanged.
int mt32_to_gm_program(int program);

}  // namespace vardoke::presentation
