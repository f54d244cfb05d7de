/*
 * Tests OplMusicPlayer, which loads an MDI song, turns its events into OPL chip writes and renders
 * interleaved stereo 16-bit frames. A loaded one-note player is first driven by hand through
 * handle_event, set_pitch and set_volume, checking chip registers, the b0_shadow bytes and
 * per-channel state. Rendering tests then cover tick-to-frame timing, the tempo reset at each
 * loop, the release tail after the last event and the limits on degenerate songs. The last group
 * plays the game's songs against their scores and writes each one as a WAV file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "music_onsets.h"
#include "presentation/audio/opl_music_player.h"
#include "support/game_songs.h"
#include "support/mdi_writer.h"
#include "support/opl_script.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

using music_test::Onset;
using music_test::play_frames;
using music_test::score_onsets;
using testkit::MdiInstrument;
using testkit::MdiTrackWriter;
using testkit::write_mdi;
using Bytes = std::vector<std::uint8_t>;

// At this rate, 96 ticks at 500000 microseconds per quarter and division 96 last 22050 frames, a
// figure used throughout.
constexpr int kRate = 44100;

// Only the total levels vary. The last column, the file's FM flag, ends up as connection 0 on the
// chip.
MdiInstrument test_instrument(std::uint8_t modulator_tl, std::uint8_t carrier_tl) {
  MdiInstrument ins;
  //            KSL MULT FB AR  SL EG DR RR TL AM VIB KSR FM
  ins.modulator = {2, 1, 3, 15, 2, 1, 2, 15, modulator_tl, 0, 0, 0, 1};
  ins.carrier = {1, 1, 0, 15, 2, 1, 2, 15, carrier_tl, 0, 0, 0, 1};
  return ins;
}

MdiEvent channel_event(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  MdiEvent e;
  e.status = status;
  e.data1 = data1;
  e.data2 = data2;
  return e;
}

MdiEvent instrument_event(int channel, const MdiInstrument& ins) {
  MdiTrackWriter w;
  w.instrument(channel, ins);
  // The event comes from parse_mdi reading a written one-track file, so it has the form that load
  // itself produces.
  return parse_mdi(write_mdi(96, {w.bytes()})).events.at(0);
}

// A player with a loaded one-note song, for driving handle_event by hand.
OplMusicPlayer loaded_player() {
  OplMusicPlayer p(kRate);
  MdiTrackWriter w;
  w.note_on(0, 60, 1);
  // Every caller relies on the load succeeding and playing being set.
  EXPECT_TRUE(p.load(write_mdi(96, {w.bytes()})));
  return p;
}

bool all_zero(const std::vector<std::int16_t>& v, std::size_t from = 0) {
  // from counts samples, not frames, so callers pass twice the frame index.
  return std::all_of(v.begin() + static_cast<std::ptrdiff_t>(from), v.end(), [](std::int16_t s) { return s == 0; });
}

TEST(OplMusicPlayer, StartsIdleAndRejectsInvalidOrEmptySongs) {
  OplMusicPlayer p(kRate);
  EXPECT_FALSE(p.playing);
  EXPECT_TRUE(p.deep_tremolo && p.deep_vibrato && p.rhythm_mode);
  // The buffer is prefilled with 7 so that zero-filling by render shows. Before any load, and
  // after a bare header or a track-less file is rejected, render returns no frames and clears the
  // buffer.
  std::vector<std::int16_t> out(64, 7);
  EXPECT_EQ(p.render(32, out.data()), 0);
  EXPECT_TRUE(all_zero(out));
  EXPECT_FALSE(p.load(Bytes{'M', 'T', 'h', 'd'}));
  EXPECT_FALSE(p.load(write_mdi(96, {})));
  std::fill(out.begin(), out.end(), 7);
  EXPECT_EQ(p.render(32, out.data()), 0);
  EXPECT_TRUE(all_zero(out));
  EXPECT_EQ(p.render(0, out.data()), 0);
}

TEST(OplMusicPlayer, LoadResetsTheChipAndWritesTheRhythmRegister) {
  OplMusicPlayer p = loaded_player();
  EXPECT_TRUE(p.playing);
  // Each channel starts with -1 for note, volume and both levels, and with bend 8192.
  EXPECT_EQ(p.chip->rhythm_bits, 0x20);  // rhythm mode on; depths are kept by the chip elsewhere
  EXPECT_EQ(p.drum_keys, 0);
  for (const OplChannelState& s : p.channel_states) {
    EXPECT_EQ(s.note, -1);
    EXPECT_EQ(s.bend, 8192);
    EXPECT_EQ(s.volume, -1);
    EXPECT_EQ(s.op_total_level, (std::array<int, 2>{-1, -1}));
  }
}

TEST(OplMusicPlayer, PitchesPickTheFirstBlockThatFits) {
  OplMusicPlayer p = loaded_player();
  // Note 69 first fits in block 4 with F-number 580. Its shadow byte is block 4 << 2, plus 580 >>
  // 8 = 2, plus key bit 0x20. Note 200 fits no block and is clamped to 1023 in block 7, without
  // key.
  p.set_pitch(0, 69, true);
  EXPECT_EQ(p.chip->channels[0].fnumber, 580);
  EXPECT_EQ(p.chip->channels[0].block_number, 4);
  EXPECT_EQ(p.b0_shadow[0], (4 << 2) | 2 | 0x20);
  p.set_pitch(1, 200, false);
  EXPECT_EQ(p.chip->channels[1].fnumber, 1023);
  EXPECT_EQ(p.chip->channels[1].block_number, 7);
  EXPECT_EQ(p.b0_shadow[1], (7 << 2) | 3);
}

TEST(OplMusicPlayer, VolumeScalesBothOperatorsAndRepeatsAreSkipped) {
  OplMusicPlayer p = loaded_player();
  p.handle_event(instrument_event(0, test_instrument(20, 0)));
  EXPECT_EQ(p.channel_states[0].op_total_level, (std::array<int, 2>{20, 0}));
  EXPECT_EQ(p.channel_states[0].op_key_scale, (std::array<int, 2>{2, 1}));
  EXPECT_EQ(p.chip->channels[0].connection, 0);  // the file's FM flag: frequency modulation
  EXPECT_EQ(p.chip->channels[0].feedback, 3);
  p.handle_event(channel_event(0x90, 69, 64));
  // Velocity 64 scales each level as 63 - (((63 - tl) * 64 + 64) >> 7). The modulator at 20
  // becomes 63 - (2816 >> 7) = 41, and the carrier at 0 becomes 31.
  EXPECT_EQ(p.chip->slots[0].total_level, 63 - ((43 * 64 + 64) >> 7));
  EXPECT_EQ(p.chip->slots[3].total_level, 63 - ((63 * 64 + 64) >> 7));
  p.handle_event(channel_event(0x80, 69, 0));
  // A new instrument, then a note of the same velocity: the levels stay unscaled.
  p.handle_event(instrument_event(0, test_instrument(30, 5)));
  p.handle_event(channel_event(0x90, 69, 64));
  EXPECT_EQ(p.chip->slots[0].total_level, 30);
  EXPECT_EQ(p.chip->slots[3].total_level, 5);
  p.set_volume(0, 127);
  EXPECT_EQ(p.chip->slots[0].total_level, 30);
  p.set_volume(0, 0);
  EXPECT_EQ(p.chip->slots[3].total_level, 63);
}

TEST(OplMusicPlayer, NotesKeyVoicesAndDrumsOnAndOff) {
  OplMusicPlayer p = loaded_player();
  p.handle_event(channel_event(0x92, 60, 100));
  EXPECT_EQ(p.b0_shadow[2] & 0x20, 0x20);
  EXPECT_EQ(p.channel_states[2].note, 60);
  p.handle_event(channel_event(0x82, 12, 0));  // any key releases the voice
  EXPECT_EQ(p.b0_shadow[2] & 0x20, 0);
  EXPECT_NE(p.b0_shadow[2], 0);  // block and F-number stay for the release
  EXPECT_EQ(p.channel_states[2].note, -1);

  const struct {
    std::uint8_t channel;
    int bit;
  } drums[] = {{6, 0x10}, {7, 0x08}, {8, 0x04}, {9, 0x02}, {10, 0x01}};
  for (const auto& d : drums) {
    p.handle_event(channel_event(static_cast<std::uint8_t>(0x90 | d.channel), 40, 90));
    EXPECT_EQ(p.drum_keys & d.bit, d.bit) << int(d.channel);
    EXPECT_EQ(p.chip->rhythm_bits & d.bit, d.bit);
  }
  p.handle_event(channel_event(0x97, 40, 0));
  EXPECT_EQ(p.drum_keys, 0x17);
  p.handle_event(channel_event(0x9B, 40, 90));  // channels 11..15 are ignored
  EXPECT_EQ(p.drum_keys, 0x17);
  // all_notes_off also clears every b0_shadow byte, block and F-number included.
  p.all_notes_off();
  EXPECT_EQ(p.drum_keys, 0);
  EXPECT_EQ(p.b0_shadow[2], 0);
}

TEST(OplMusicPlayer, TomTomTunesItsChannelAndTheSnareHiHatChannel) {
  OplMusicPlayer p = loaded_player();
  p.handle_event(channel_event(0x98, 57, 90));
  EXPECT_EQ(p.b0_shadow[8] & 0x20, 0);  // drums are keyed through register 0xBD only
  EXPECT_EQ(p.chip->channels[8].fnumber, 580);  // 220 Hz in block 3
  EXPECT_EQ(p.chip->channels[8].block_number, 3);
  // 580 * 2^(7/12) is about 869.
  EXPECT_EQ(p.chip->channels[7].fnumber, 869);  // seven semitones higher
  EXPECT_EQ(p.chip->channels[7].block_number, 3);
  // A bend on the tom-tom is kept for its next note; on the bass drum it retunes at once.
  const int tom = p.b0_shadow[8];
  // 0x60 as the high byte gives bend 12288, which is 4096 above the centre, half the upward range.
  // On channel 8 it is only stored.
  p.handle_event(channel_event(0xE8, 0, 0x60));
  EXPECT_EQ(p.b0_shadow[8], tom);
  EXPECT_EQ(p.channel_states[8].bend, 0x60 << 7);
  p.handle_event(channel_event(0x96, 57, 90));
  EXPECT_EQ(p.chip->channels[6].fnumber, 580);
  p.handle_event(channel_event(0xE6, 0, 0x60));
  // 580 * 2^(1/12) is about 614.5, which rounds to 615.
  EXPECT_EQ(p.chip->channels[6].fnumber, 615);  // one semitone up
  EXPECT_EQ(p.b0_shadow[6] & 0x20, 0);
}

TEST(OplMusicPlayer, BendMovesASoundingMelodicNoteByUpToTwoSemitones) {
  OplMusicPlayer p = loaded_player();
  p.handle_event(channel_event(0x90, 68, 90));
  p.handle_event(channel_event(0xE0, 0, 0x60));  // +1 semitone: 69, A 440
  EXPECT_EQ(p.chip->channels[0].fnumber, 580);
  EXPECT_EQ(p.b0_shadow[0] & 0x20, 0x20);
}

TEST(OplMusicPlayer, EventsBeforeTheCurrentTickPlayAtOnce) {
  MdiTrackWriter first;
  // When the second note is reached its tick is already behind the first track's tick 96, so it
  // plays at once, at 22050 frames.
  first.note_on(0, 60, 90).at(96).note_off(0, 60);
  MdiTrackWriter second;
  second.note_on(1, 62, 90).at(200).note_off(1, 62);  // tick 0 of the second track: after tick 96
  OplMusicPlayer p(kRate);
  ASSERT_TRUE(p.load(write_mdi(96, {first.bytes(), second.bytes()}, 1)));
  const auto played = play_frames(p, kRate);
  ASSERT_EQ(played.onsets.size(), 2u);
  EXPECT_EQ(played.onsets[1].channel, 1);
  EXPECT_EQ(played.onsets[1].frame, kRate / 2);
}

TEST(OplMusicPlayer, TempoReturnsTo500000AtEachLoop) {
  MdiTrackWriter w;
  w.note_on(0, 60, 90).at(48).tempo(250000).note_off(0, 60).at(96).note_on(0, 62, 90);
  OplMusicPlayer p(kRate);
  p.looping = true;
  ASSERT_TRUE(p.load(write_mdi(96, {w.bytes()})));
  // Pass: 48 ticks at 500000 (11025 frames), 48 at 250000 (5512.5); the second pass starts at 16537.
  std::vector<std::int16_t> out(2 * 16540);
  p.render(16540, out.data());
  // Rendering 16540 frames crosses the seam by about three frames, which is enough to play the
  // second pass's first event and restore the tempo.
  EXPECT_EQ(p.next_event, 1u);
  EXPECT_EQ(p.tempo, 500000u);
}

// Reads only the left sample of each interleaved frame, over frames from to from + frames.
double rms(const std::vector<std::int16_t>& audio, std::int64_t from, std::int64_t frames) {
  double sum = 0;
  for (std::int64_t f = from; f < from + frames; ++f) {
    const double l = audio[static_cast<std::size_t>(f) * 2];
    sum += l * l;
  }
  return std::sqrt(sum / static_cast<double>(frames));
}

TEST(OplMusicPlayer, ReleaseTailIsOneFrameShortOfAThirdAndAHalfSecond) {
  MdiTrackWriter w;
  // The note is still held at the last event; the tail's all-notes-off releases it.
  w.instrument(0, test_instrument(63, 0)).note_on(0, 60, 127).at(96).controller(0, 7, 100);
  OplMusicPlayer p(kRate);
  ASSERT_TRUE(p.load(write_mdi(96, {w.bytes()})));
  std::vector<std::int16_t> out(2 * 60000, 7);
  // The last event falls at frame 22050. The tail is 15434 frames, one short of 0.35 * 44100. The
  // output must be loud in the 882 frames (20 ms) before the tail, near silent at its end, and
  // zero afterwards.
  EXPECT_EQ(p.render(60000, out.data()), 22050 + 15434);
  EXPECT_FALSE(p.playing);
  EXPECT_TRUE(all_zero(out, 2 * (22050 + 15434)));
  EXPECT_GT(rms(out, 22050 - 882, 882), 500.0);
  EXPECT_LT(rms(out, 22050 + 15434 - 882, 882), 10.0);
}

TEST(OplMusicPlayer, SongsWithoutTimeReturnPromptly) {
  MdiTrackWriter at_zero;
  at_zero.note_on(0, 60, 90).note_on(6, 36, 90).note_off(0, 60);
  MdiTrackWriter single;
  single.note_on(0, 60, 90);
  MdiTrackWriter spread;
  spread.note_on(0, 60, 90).at(96).note_off(0, 60);
  const struct {
    const char* what;
    Bytes song;
    bool looping;
  } rows[] = {
      {"every event at tick 0, looping", write_mdi(96, {at_zero.bytes()}), true},
      {"division 0, looping", write_mdi(0, {spread.bytes()}), true},
      {"division 0", write_mdi(0, {spread.bytes()}), false},
      {"a single event, looping", write_mdi(96, {single.bytes()}), true},
      {"tempo 0, looping", [&] {
         MdiTrackWriter w;
         w.tempo(0).note_on(0, 60, 90).at(96).note_off(0, 60);
         return write_mdi(96, {w.bytes()});
       }(), true},
  };
  // Each pass here takes no time, so every row must finish within the tail plus 40 * kRate / 192 =
  // 9187 frames, even when looping.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    OplMusicPlayer p(kRate);
    p.looping = row.looping;
    ASSERT_TRUE(p.load(row.song));
    std::vector<std::int16_t> out(2 * 20000);
    const int produced = p.render(20000, out.data());
    // A pass without time ends like a song without looping: all notes off and the release tail.
    EXPECT_LE(produced, 15434 + 40 * kRate / 192);
    EXPECT_TRUE(p.ending);
    EXPECT_FALSE(p.playing);
  }
}

TEST(OplMusicPlayer, HugeGapsAreClampedAndBurstsAreBounded) {
  MdiTrackWriter w;
  // At division 1 and tempo 0xFFFFFF, this gap is far more frames than an int holds.
  // pending_frames is clamped to INT_MAX and then drops by the 1000 frames rendered.
  w.tempo(0xFFFFFF).note_on(0, 60, 90).at(0xFFFFFFF).note_off(0, 60);
  OplMusicPlayer p(kRate);
  ASSERT_TRUE(p.load(write_mdi(1, {w.bytes()})));
  std::vector<std::int16_t> out(2 * 1000);
  EXPECT_EQ(p.render(1000, out.data()), 1000);
  EXPECT_EQ(p.pending_frames, INT_MAX - 1000);

  MdiTrackWriter burst;
  // With more tick-0 events than the cap, one render handles exactly the cap and still returns all
  // 10 frames.
  for (int i = 0; i < OplMusicPlayer::kMaxEventsPerRender + 100; ++i) burst.note_on(0, 60, 90);
  OplMusicPlayer q(kRate);
  ASSERT_TRUE(q.load(write_mdi(96, {burst.bytes()})));
  EXPECT_EQ(q.render(10, out.data()), 10);
  EXPECT_EQ(q.next_event, static_cast<std::uint64_t>(OplMusicPlayer::kMaxEventsPerRender));
}

// --- The synthetic game's songs -----------------------------------------------------------------

void expect_onsets_match(const std::vector<Onset>& got, const std::vector<Onset>& want) {
  // Counts and channels must match exactly. Frames may differ by one to allow for rounding.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].channel, want[i].channel) << i;
    EXPECT_NEAR(static_cast<double>(got[i].frame), static_cast<double>(want[i].frame), 1.0) << i;
  }
}

TEST(OplMusicPlayerSongs, EverySongPlaysItsScoreAndEndsWithTheReleaseTail) {
  testkit::TempDir dir;
  const char* keep = std::getenv("VARDOKE_MUSIC_WAV_DIR");
  for (const testkit::SongScore& score : testkit::game_song_scores()) {
    SCOPED_TRACE(score.name);
    OplMusicPlayer p(kRate);
    ASSERT_TRUE(p.load(testkit::write_song(score)));
    // Playback asks for one second past the song so that the 15434-frame tail fits.
    const auto song_frames = static_cast<std::int64_t>(testkit::song_seconds(score, score.length) * kRate);
    const auto played = play_frames(p, song_frames + kRate);
    expect_onsets_match(played.onsets, score_onsets(score, kRate));
    EXPECT_NEAR(static_cast<double>(played.ending_frame), static_cast<double>(song_frames), 1.0);
    EXPECT_EQ(played.produced, played.ending_frame + 15434);
    EXPECT_GT(rms(played.audio, 0, song_frames), 300.0);
    EXPECT_LT(rms(played.audio, played.produced - 882, 882), 100.0);  // the tail has faded
    EXPECT_TRUE(all_zero(played.audio, static_cast<std::size_t>(played.produced) * 2));
    // A non-empty VARDOKE_MUSIC_WAV_DIR receives the files; otherwise they go to the temporary
    // directory. Each file must be larger than its sample bytes.
    const auto wav = (keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : dir.path()) /
                     (score.name + ".wav");
    testkit::write_wav_stereo16(wav, played.audio, kRate);
    EXPECT_GT(std::filesystem::file_size(wav), played.audio.size() * 2);
  }
}

TEST(OplMusicPlayerSongs, LoopsSeamlessly) {
  const testkit::SongScore score = testkit::game_song_scores().at(0);
  OplMusicPlayer p(kRate);
  p.looping = true;
  ASSERT_TRUE(p.load(testkit::write_song(score)));
  // The period stays fractional, so second-pass onsets are compared with the first-pass frame plus
  // the period, to within a frame.
  const double period = testkit::song_seconds(score, score.length) * kRate;
  const auto played = play_frames(p, static_cast<std::int64_t>(2 * period) + 100);
  EXPECT_EQ(played.produced, static_cast<std::int64_t>(played.audio.size() / 2));
  // A looping song never ends: every requested frame is produced and no ending frame is recorded.
  EXPECT_EQ(played.ending_frame, -1);
  const auto first = score_onsets(score, kRate);
  ASSERT_GE(played.onsets.size(), 2 * first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(played.onsets[first.size() + i].channel, first[i].channel);
    EXPECT_NEAR(static_cast<double>(played.onsets[first.size() + i].frame), first[i].frame + period, 1.0) << i;
  }
  // No hole at the seam: every 5 ms around it carries sound.
  const auto seam = static_cast<std::int64_t>(period);
  // Twenty windows of 220 frames cover 50 ms on each side of the seam.
  for (std::int64_t f = seam - 2205; f < seam + 2205; f += 220) EXPECT_GT(rms(played.audio, f, 220), 50.0) << f;
}

TEST(OplMusicPlayerSongs, AudibleOnsetsFollowTheScore) {
  // A lone melody with rests, so that each note's attack stands out in the sound itself.
  testkit::SongScore score;
  score.name = "PLAIN.MDI";
  score.tempos = {{0, 500000}};
  score.instruments = {{0, [] {
                          MdiInstrument ins;
                          // The modulator at level 63 is silent and the carrier plays at full
                          // level. Each note lasts 48 of 96 ticks, leaving a rest before the next
                          // one.
                          ins.modulator = {0, 1, 0, 15, 0, 1, 0, 15, 63, 0, 0, 0, 1};
                          ins.carrier = {0, 1, 0, 15, 0, 1, 0, 15, 0, 0, 0, 0, 1};
                          return ins;
                        }()}};
  for (int i = 0; i < 8; ++i) score.notes.push_back({0, 60 + 2 * i, 127, static_cast<std::uint32_t>(i * 96), 48});
  score.length = 8 * 96;
  OplMusicPlayer p(kRate);
  ASSERT_TRUE(p.load(testkit::write_song(score)));
  const auto played = play_frames(p, static_cast<std::int64_t>(testkit::song_seconds(score, score.length) * kRate));
  std::vector<std::int64_t> heard;
  constexpr std::int64_t kWindow = 44;  // 1 ms
  bool sounding = false;
  // Onsets use hysteresis in 1 ms windows: a window above 500 marks a new onset only after the
  // level has fallen below 20 since the previous one.
  for (std::int64_t f = 0; f + kWindow <= static_cast<std::int64_t>(played.audio.size() / 2); f += kWindow) {
    const double level = rms(played.audio, f, kWindow);
    if (!sounding && level > 500) heard.push_back(f);
    if (level > 500) sounding = true;
    if (level < 20) sounding = false;
  }
  const auto want = score_onsets(score, kRate);
  ASSERT_EQ(heard.size(), want.size());
  // Three windows of slack allow for the attack to rise past the threshold.
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(heard[i], want[i].frame, 3 * kWindow) << i;
}

}  // namespace
}  // namespace vardoke::presentation
