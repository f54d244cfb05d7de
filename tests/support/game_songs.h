#pragma once
// The nine songs of the synthetic game (FVL1, BOY16, FVL6, FVL8, ROCKY, BONUS, INTRO, MORT and FIN,
// all ".MDI"): short tunes in 4/4 with FM instruments, a melody, a bass line and drums, written from a
// score the tests can compare players against.
#include <cstdint>
#include <string>
#include <vector>

#include "support/cur_writer.h"
#include "support/mdi_writer.h"

namespace vardoke::testkit {

struct SongNote {
  int channel = 0;  // 0..5 melodic, 6 bass drum, 7 snare, 8 tom-tom, 9 cymbal, 10 hi-hat
  int key = 60;
  int velocity = 100;
  std::uint32_t start = 0;   // ticks
  std::uint32_t length = 0;  // ticks; every note ends before the next one on its channel starts
};

struct SongTempo {
  std::uint32_t tick = 0;
  std::uint32_t microseconds_per_quarter = 500000;
};

struct SongScore {
  std::string name;  // archive member name, e.g. "FVL1.MDI"
  std::uint16_t division = 96;
  std::vector<SongTempo> tempos;  // the first at tick 0
  std::uint32_t length = 0;       // ticks; the last event (a rhythm-mode AdLib event) lies here
  std::vector<std::pair<int, MdiInstrument>> instruments;  // set at tick 0, by channel
  std::vector<SongNote> notes;    // in start order
};

// The nine scores, in the order of the list above.
std::vector<SongScore> game_song_scores();
// The MDI file of a score: instruments, rhythm mode and tempo at tick 0, the notes (offs before ons at
// the same tick), the closing AdLib event at `length` and the end of the track.
std::vector<std::uint8_t> write_song(const SongScore& score);
// The nine songs as archive members, ready for an archive (packed there by their extension).
std::vector<CurMember> game_song_members();
// Seconds from the song start to `tick` under the score's tempo changes.
double song_seconds(const SongScore& score, std::uint32_t tick);

}  // namespace vardoke::testkit
