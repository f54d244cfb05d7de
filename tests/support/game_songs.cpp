/*
 * Builds the nine synthetic game songs as scores and turns each into an MDI file. tunes holds each
 * melody, bass root and tempo list; score_of expands one into timed notes on melody, bass and drum
 * channels with a shared instrument set; write_song orders those notes and tempos into one track
 * for MdiTrackWriter; song_seconds maps ticks back to time from the same tempo list.
 */
#include "support/game_songs.h"

#include <algorithm>
#include <utility>

namespace vardoke::testkit {

namespace {

// 96 ticks per quarter makes an eighth 48 ticks and a 4/4 bar 384.
constexpr std::uint32_t kEighth = 48;  // ticks, at a division of 96
constexpr std::uint32_t kBar = 8 * kEighth;
// Keeps each note short of its full value, so e.g. two eighths (96 ticks) sound for 90.
constexpr std::uint32_t kGap = 6;      // a note ends this many ticks before its full value

MdiInstrument make_instrument(std::array<std::uint8_t, 13> modulator, std::array<std::uint8_t, 13> carrier,
                              std::uint8_t modulator_wave = 0, std::uint8_t carrier_wave = 0) {
  return {modulator, carrier, modulator_wave, carrier_wave};
}

// One-operator drums take the first set; both sets are written the same.
MdiInstrument drum(std::array<std::uint8_t, 13> op) { return make_instrument(op, op); }

// Channels 0 and 1 carry the melody and the bass, 6..10 the drums score_of strikes; each set gives
// the 13 operator values in the column order above.
std::vector<std::pair<int, MdiInstrument>> band() {
  //                  KSL MULT FB AR SL EG DR RR TL AM VIB KSR FM
  return {
      {0, make_instrument({0, 1, 5, 15, 3, 1, 3, 5, 28, 0, 1, 0, 1}, {0, 1, 0, 15, 2, 1, 2, 6, 0, 0, 1, 0, 0}, 0, 1)},
      {1, make_instrument({0, 0, 4, 15, 4, 1, 4, 6, 22, 0, 0, 0, 1}, {0, 1, 0, 15, 3, 1, 3, 6, 0, 0, 0, 0, 0})},
      {6, make_instrument({0, 0, 4, 15, 6, 0, 6, 6, 10, 0, 0, 0, 1}, {0, 0, 0, 15, 6, 0, 6, 6, 0, 0, 0, 0, 0})},
      {7, drum({0, 2, 0, 15, 7, 0, 7, 7, 0, 0, 0, 0, 0})},
      {8, drum({0, 2, 0, 15, 5, 0, 5, 5, 0, 0, 0, 0, 0})},
      {9, drum({0, 1, 0, 15, 4, 0, 3, 4, 0, 0, 0, 0, 0})},
      {10, drum({0, 1, 0, 15, 8, 0, 8, 8, 4, 0, 0, 0, 0})},
  };
}

struct Tune {
  const char* name;
  std::vector<std::pair<int, int>> melody;  // key (0 = rest) and length in eighths
  int bass_root;                            // the bass alternates root and fifth in quarters
  std::vector<SongTempo> tempos;
};

std::vector<Tune> tunes() {
  return {
      {"FVL1.MDI",
       {{64, 2}, {64, 2}, {65, 2}, {67, 2}, {67, 2}, {65, 2}, {64, 2}, {62, 2},
        {60, 2}, {60, 2}, {62, 2}, {64, 2}, {64, 3}, {62, 1}, {62, 4}},
       36, {{0, 500000}}},
      {"BOY16.MDI",
       {{60, 2}, {62, 2}, {64, 2}, {60, 2}, {60, 2}, {62, 2}, {64, 2}, {60, 2},
        {64, 2}, {65, 2}, {67, 4}, {64, 2}, {65, 2}, {67, 4}},
       36, {{0, 550000}}},
      {"FVL6.MDI",
       {{60, 2}, {60, 2}, {67, 2}, {67, 2}, {69, 2}, {69, 2}, {67, 4},
        {65, 2}, {65, 2}, {64, 2}, {64, 2}, {62, 2}, {62, 2}, {60, 4}},
       36, {{0, 600000}}},
      {"FVL8.MDI",
       {{64, 2}, {62, 2}, {60, 2}, {62, 2}, {64, 2}, {64, 2}, {64, 4},
        {62, 2}, {62, 2}, {62, 4}, {64, 2}, {67, 2}, {67, 4}},
       36, {{0, 520000}}},
      {"ROCKY.MDI",
       {{57, 1}, {57, 1}, {60, 1}, {57, 1}, {62, 1}, {57, 1}, {64, 1}, {62, 1},
        {57, 1}, {57, 1}, {60, 1}, {57, 1}, {65, 1}, {64, 1}, {62, 1}, {60, 1},
        {57, 1}, {57, 1}, {60, 1}, {57, 1}, {62, 1}, {57, 1}, {64, 1}, {62, 1},
        {69, 2}, {67, 2}, {64, 4}},
       33, {{0, 400000}}},
      {"BONUS.MDI",
       {{60, 1}, {60, 1}, {62, 1}, {64, 1}, {60, 1}, {64, 1}, {62, 2},
        {60, 1}, {60, 1}, {62, 1}, {64, 1}, {60, 2}, {59, 2}},
       36, {{0, 450000}}},
      {"INTRO.MDI",
       {{64, 2}, {64, 2}, {64, 4}, {64, 2}, {64, 2}, {64, 4}, {64, 2}, {67, 2}, {60, 3}, {62, 1}, {64, 8}},
       36, {{0, 500000}}},
      {"MORT.MDI", {{64, 2}, {63, 2}, {62, 2}, {61, 2}, {60, 8}}, 33, {{0, 750000}}},
      {"FIN.MDI",
       {{60, 2}, {64, 2}, {65, 2}, {67, 10}, {60, 2}, {64, 2}, {65, 2}, {67, 10}},
       36, {{0, 500000}, {3 * kBar, 700000}}},
  };
}

SongScore score_of(const Tune& tune) {
  SongScore s;
  s.name = tune.name;
  s.tempos = tune.tempos;
  s.instruments = band();
  std::uint32_t t = 0;
  for (const auto& [key, eighths] : tune.melody) {
    const std::uint32_t value = static_cast<std::uint32_t>(eighths) * kEighth;
    // A rest (key 0) adds no note but still moves time on.
    if (key != 0) s.notes.push_back({0, key, 110, t, value - kGap});
    t += value;
  }
  // Rounds up to a whole bar: 1584 ticks gives (1584 + 383) / 384 × 384 = 1920.
  s.length = (t + kBar - 1) / kBar * kBar;
  // Bass notes fall on every quarter (96 ticks); even quarters play the root, odd ones root + 7,
  // each 90 ticks long.
  for (std::uint32_t q = 0; q < s.length; q += 2 * kEighth) {
    const bool fifth = (q / (2 * kEighth)) % 2 == 1;
    s.notes.push_back({1, tune.bass_root + (fifth ? 7 : 0), 100, q, 2 * kEighth - kGap});
  }
  for (std::uint32_t bar = 0; bar < s.length; bar += kBar) {
    // Hi-hat on every eighth for 24 ticks; bass drum at ticks 0 and 192 of each bar, snare at 96
    // and 288.
    for (std::uint32_t e = 0; e < 8; ++e) s.notes.push_back({10, 42, 80, bar + e * kEighth, kEighth / 2});
    s.notes.push_back({6, 36, 110, bar, 40});
    s.notes.push_back({6, 36, 110, bar + 4 * kEighth, 40});
    s.notes.push_back({7, 38, 100, bar + 2 * kEighth, 40});
    s.notes.push_back({7, 38, 100, bar + 6 * kEighth, 40});
  }
  // One tom at the start and one 90-tick cymbal at the start of the last bar.
  s.notes.push_back({8, 45, 100, 0, 40});
  s.notes.push_back({9, 49, 90, s.length - kBar, 90});
  // The stable sort keeps push order among notes that start at the same tick, giving the start
  // order SongScore promises.
  std::stable_sort(s.notes.begin(), s.notes.end(),
                   [](const SongNote& a, const SongNote& b) { return a.start < b.start; });
  return s;
}

}  // namespace

std::vector<SongScore> game_song_scores() {
  std::vector<SongScore> out;
  for (const Tune& t : tunes()) out.push_back(score_of(t));
  return out;
}

std::vector<std::uint8_t> write_song(const SongScore& score) {
  // Timed actions: at one tick, note offs (order 0) go before tempo changes (1) and note ons (2).
  struct Action {
    std::uint32_t tick;
    int order;
    const SongNote* note;
    const SongTempo* tempo;
  };
  std::vector<Action> actions;
  // Actions point into score.notes and score.tempos, which must stay unchanged until the loop
  // below ends.
  for (const SongNote& n : score.notes) {
    actions.push_back({n.start, 2, &n, nullptr});
    // Each note gives an on at its start and an off at start + length.
    actions.push_back({n.start + n.length, 0, &n, nullptr});
  }
  for (const SongTempo& t : score.tempos) actions.push_back({t.tick, 1, nullptr, &t});
  // Sorted by tick, then by order; the stable sort keeps score order within a tie.
  std::stable_sort(actions.begin(), actions.end(), [](const Action& a, const Action& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });

  MdiTrackWriter w;
  for (const auto& [channel, instrument] : score.instruments) w.instrument(channel, instrument);
  // Rhythm mode is set after the instruments, before any timed action.
  w.adlib_value(2, 1);  // rhythm mode
  for (const Action& a : actions) {
    // at receives ticks in ascending order, since the actions are sorted.
    w.at(a.tick);
    if (a.tempo != nullptr) {
      w.tempo(a.tempo->microseconds_per_quarter);
    } else if (a.order == 2) {
      w.note_on(a.note->channel, a.note->key, a.note->velocity);
    } else {
      w.note_off(a.note->channel, a.note->key);
    }
  }
  // The score ends with rhythm mode set again at score.length, then the end of track; the single
  // track is written with the score's division.
  w.at(score.length).adlib_value(2, 1).end_of_track();
  return write_mdi(score.division, {w.bytes()});
}

std::vector<CurMember> game_song_members() {
  std::vector<CurMember> out;
  for (const SongScore& s : game_song_scores()) out.push_back({s.name, write_song(s), std::nullopt});
  return out;
}

// Sums each span up to tick as ticks × microseconds per quarter / 1e6 / division, starting at
// 500000 until the first change. FIN at tick 1536: 1152 × 0.5 / 96 = 6 s, then 384 × 0.7 / 96 =
// 2.8 s, so 8.8 s.
double song_seconds(const SongScore& score, std::uint32_t tick) {
  double seconds = 0;
  std::uint32_t at = 0;
  std::uint32_t tempo = 500000;
  for (const SongTempo& t : score.tempos) {
    // A change at or after tick affects only later ticks, so it ends the walk.
    if (t.tick >= tick) break;
    seconds += static_cast<double>(t.tick - at) * tempo / 1e6 / score.division;
    at = t.tick;
    tempo = t.microseconds_per_quarter;
  }
  return seconds + static_cast<double>(tick - at) * tempo / 1e6 / score.division;
}

}  // namespace vardoke::testkit
