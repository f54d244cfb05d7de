/*
 * Fixed per-song tables keyed by song id: the id of each music file name (-1 when unknown), each
 * song's 16-entry channel map, the program number per channel of each song, and a translation of
 * MT-32 program numbers to General MIDI ones that passes unknown numbers through.
 */
#include "presentation/audio/song_tables.h"

#include <unordered_map>

namespace vardoke::presentation {

// The lookup is exact and case-sensitive, so callers must lower-case the name first; two files
// share id 1.
int song_id_for(const std::string& lower_case_name) {
  static const std::unordered_map<std::string, int> ids = {
      {"mort.mdi", 0}, {"bonus.mdi", 1}, {"bonusbuz.mdi", 1}, {"fvl1.mdi", 2},  {"fvl6.mdi", 3},
      {"rocky.mdi", 4}, {"boy16.mdi", 5}, {"intro.mdi", 6},  {"fin.mdi", 7},   {"fvl8.mdi", 8},
  };
  const auto it = ids.find(lower_case_name);
  return it == ids.end() ? -1 : it->second;
}

const std::array<std::uint8_t, 16>& song_channel_map(int song_id) {
  using Map = std::array<std::uint8_t, 16>;
  // The four maps differ only in their fifth and sixth entries; song 4, for example, sends entries
  // 3, 4 and 5 all to 4. Entries 6 to 15 map to 9 in every song.
  static const Map song0 = {1, 2, 3, 4, 5, 5, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  static const Map song4 = {1, 2, 3, 4, 4, 4, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  static const Map song5 = {1, 2, 3, 4, 5, 2, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  static const Map other = {1, 2, 3, 4, 5, 6, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  switch (song_id) {
    case 0: return song0;
    case 4: return song4;
    case 5: return song5;
    default: return other;
  }
}

// The pointer refers into a function-local static, so it stays valid for the whole run; ids
// without a table (negative or above 8) give null.
const std::map<int, int>* song_programs(int song_id) {
  static const std::map<int, std::map<int, int>> programs = {
      {0, {{1, 14}, {2, 34}, {3, 32}, {4, 56}, {5, 77}, {10, 0}}},
      {1, {{1, 69}, {2, 26}, {3, 44}, {4, 30}, {5, 24}, {6, 63}, {10, 0}}},
      {2, {{1, 28}, {2, 98}, {3, 44}, {4, 30}, {5, 117}, {6, 37}, {10, 0}}},
      {3, {{1, 66}, {2, 92}, {3, 39}, {4, 30}, {5, 104}, {6, 43}, {10, 0}}},
      {4, {{1, 30}, {2, 78}, {3, 15}, {4, 95}, {5, 122}, {10, 0}}},
      {5, {{1, 30}, {2, 78}, {3, 15}, {4, 39}, {5, 87}, {10, 0}}},
      {6, {{1, 63}, {2, 98}, {3, 44}, {4, 7}, {5, 43}, {6, 113}, {10, 0}}},
      {7, {{1, 8}, {2, 98}, {3, 44}, {4, 30}, {5, 43}, {6, 25}, {10, 0}}},
      {8, {{1, 30}, {2, 97}, {3, 43}, {4, 68}, {5, 98}, {6, 51}, {10, 0}}},
  };
  const auto it = programs.find(song_id);
  return it == programs.end() ? nullptr : &it->second;
}

// Example: 30 becomes 39, while 0 is not in the table and comes back as 0. Several inputs share a
// target: 24 and 25 both give 62, and 97 and 98 both give 11.
int mt32_to_gm_program(int program) {
  static const std::unordered_map<int, int> gm = {
      {7, 3},   {8, 16},  {14, 19}, {15, 21}, {24, 62}, {25, 62}, {26, 63},  {28, 38},
      {30, 39}, {32, 88}, {34, 52}, {37, 99}, {39, 95}, {43, 90}, {44, 81},  {51, 45},
      {56, 43}, {63, 104}, {66, 33}, {68, 36}, {69, 37}, {77, 75}, {78, 65}, {87, 22},
      {92, 60}, {95, 61}, {97, 11}, {98, 11}, {104, 12}, {113, 117}, {117, 116}, {122, 55},
  };
  const auto it = gm.find(program);
  return it == gm.end() ? program : it->second;
}

}  // namespace vardoke::presentation
