/*
 * Tests load_smf on bytes built in the test itself: MdiTrackWriter writes track events, write_mdi
 * wraps tracks in a file with a division, and ByteWriter writes raw or deliberately damaged bytes.
 * Each test loads into a MidiSequence and checks its events, where a tempo change appears as an
 * event with status 0 and tempo set, and the playback fields. Damaged files are expected to keep
 * the events read before the damage, and load_smf returns true exactly when at least one event
 * survives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "presentation/audio/smf_loader.h"
#include "support/byte_writer.h"
#include "support/mdi_writer.h"

namespace vardoke::presentation {
namespace {

using testkit::ByteWriter;
using testkit::MdiTrackWriter;
using testkit::write_mdi;
using Bytes = std::vector<std::uint8_t>;

// One expected event; tempo is nonzero only for tempo events, whose status and data bytes are 0.
struct Row {
  std::uint32_t tick;
  std::uint8_t status, data1, data2;
  std::uint32_t tempo;
};

// The ASSERT on the count stops the test before indexing past the shorter list; SCOPED_TRACE tags
// each mismatch with its row.
void expect_events(const MidiSequence& s, const std::vector<Row>& rows) {
  ASSERT_EQ(s.events.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.events[i].tick, rows[i].tick);
    EXPECT_EQ(s.events[i].status, rows[i].status);
    EXPECT_EQ(s.events[i].data1, rows[i].data1);
    EXPECT_EQ(s.events[i].data2, rows[i].data2);
    EXPECT_EQ(s.events[i].tempo, rows[i].tempo);
  }
}

TEST(LoadSmf, ReadsMessagesOfOneAndTwoDataBytesAndTempos) {
  MdiTrackWriter w;
  w.tempo(400000).note_on(2, 60, 100).at(10).program(2, 5).channel_pressure(2, 9).pitch_bend(2, 0x1234)
      .at(20).note_off(2, 60, 64).at(21).tempo(250000).end_of_track();
  MidiSequence s;
  // Set beforehand so the test shows the header's division replaces whatever was there.
  s.division = 7;
  ASSERT_TRUE(load_smf(s, write_mdi(480, {w.bytes()})));
  EXPECT_EQ(s.division, 480);
  // The tempo at tick 0, before any message, stays as an event and also becomes initial_tempo.
  // Pitch bend 0x1234 splits into 7-bit halves, 0x34 and 0x1234 >> 7 = 0x24. Program and channel
  // pressure carry one data byte, so data2 is 0.
  expect_events(s, {{0, 0, 0, 0, 400000}, {0, 0x92, 60, 100, 0}, {10, 0xC2, 5, 0, 0}, {10, 0xD2, 9, 0, 0},
                    {10, 0xE2, 0x34, 0x24, 0}, {20, 0x82, 60, 64, 0}, {21, 0, 0, 0, 250000}});
  EXPECT_EQ(s.initial_tempo, 400000u);
  EXPECT_EQ(s.tempo, 400000u);
  EXPECT_EQ(s.loop_tick, 0u);
  EXPECT_EQ(s.tick, 0u);
  EXPECT_EQ(s.next, 0u);
  // Playback starts fresh: tick 0 with no leading silence, the first event next, and no fractional
  // carry.
  EXPECT_EQ(s.carry, 0.0);
}

TEST(LoadSmf, DivisionZeroBecomes96) {
  MdiTrackWriter w;
  w.note_on(0, 60, 1);
  MidiSequence s;
  // A header division of 0 is replaced by 96.
  ASSERT_TRUE(load_smf(s, write_mdi(0, {w.bytes()})));
  EXPECT_EQ(s.division, 96);
}

TEST(LoadSmf, FirstTempoAfterADeltaIsAnOrdinaryEvent) {
  MdiTrackWriter w;
  // The note at tick 0 precedes both tempos, so neither is initial and the default 500000 remains;
  // all three messages stay events.
  w.note_on(0, 60, 1).at(1).tempo(300000).at(5).tempo(200000);
  MidiSequence s;
  ASSERT_TRUE(load_smf(s, write_mdi(96, {w.bytes()})));
  EXPECT_EQ(s.initial_tempo, 500000u);
  EXPECT_EQ(s.tempo, 500000u);
  EXPECT_EQ(s.events.size(), 3u);
}

TEST(LoadSmf, SkipsLeadingSilence) {
  MdiTrackWriter w;
  // Everything begins at tick 480, so loop_tick and tick start there rather than at 0.
  w.at(480).tempo(300000).note_on(0, 60, 1).at(500).note_off(0, 60);
  MidiSequence s;
  ASSERT_TRUE(load_smf(s, write_mdi(96, {w.bytes()})));
  EXPECT_EQ(s.loop_tick, 480u);
  EXPECT_EQ(s.tick, 480u);
  EXPECT_EQ(s.initial_tempo, 500000u);  // the tempo event lies at 480, not 0: it plays as an event
}

TEST(LoadSmf, RunningStatusSurvivesMetaAndSysex) {
  ByteWriter t;
  // Raw track: note on 0x93 at tick 0, then data-only messages after a text meta event, an F0
  // sysex and an F7 escape, each a delta of 1 apart; every data-only message must reuse 0x93,
  // landing at ticks 2, 4 and 6.
  t.bytes(Bytes{0, 0x93, 60, 1, 1, 0xFF, 0x01, 1, 'x', 1, 61, 2, 1, 0xF0, 2, 1, 0xF7, 1, 62, 3, 1, 0xF7, 0, 1, 63, 4});
  const Bytes track = t.take();
  MidiSequence s;
  ASSERT_TRUE(load_smf(s, write_mdi(96, {track})));
  expect_events(s, {{0, 0x93, 60, 1, 0}, {2, 0x93, 61, 2, 0}, {4, 0x93, 62, 3, 0}, {6, 0x93, 63, 4, 0}});
}

TEST(LoadSmf, ReadsOnlyTheFirstTrack) {
  MdiTrackWriter a;
  a.tempo(450000).end_of_track();
  MdiTrackWriter b;
  b.note_on(0, 60, 1);
  MidiSequence s;
  // Only track a is read, so the note in b never appears.
  ASSERT_TRUE(load_smf(s, write_mdi(96, {a.bytes(), b.bytes()}, 1)));
  expect_events(s, {{0, 0, 0, 0, 450000}});
}

TEST(LoadSmf, KeepsTheFirst1048576Events) {
  // One full note on, then running-status repeats at delta 0, kMaxSmfEvents + 10 messages in all;
  // loading stops at the limit and still reports success.
  std::vector<std::uint8_t> track = {0, 0x90, 60, 1};
  for (std::size_t i = 1; i < kMaxSmfEvents + 10; ++i) track.insert(track.end(), {0, 60, 1});
  MidiSequence s;
  ASSERT_TRUE(load_smf(s, write_mdi(96, {track})));
  EXPECT_EQ(s.events.size(), kMaxSmfEvents);
}

TEST(LoadSmf, DamagedFilesGiveWhatCouldBeRead) {
  // Header length h and track length are written as given, independent of the bytes that follow;
  // for 6 < h < 4096 the header is padded so MTrk follows it, while a huge h gets no padding.
  const auto file = [](std::uint32_t h, std::uint32_t track_length, const Bytes& track) {
    ByteWriter w;
    w.text("MThd").u32be(h).u16be(0).u16be(1).u16be(96);
    if (h > 6 && h < 4096) w.zeros(h - 6);
    w.text("MTrk").u32be(track_length).bytes(track);
    return w.take();
  };
  // Each row is a damaged file and the number of events expected to survive. Byte 14 is the first
  // byte of the MTrk tag, and the two lengths near 2^32 would wrap if added to an offset in 32
  // bits.
  const struct {
    const char* what;
    Bytes smf;
    std::size_t events;
  } rows[] = {
      {"too short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0}, 0},
      {"only M and T are checked", [&] { Bytes b = file(6, 4, {0, 0x90, 1, 2}); b[2] = 'x'; return b; }(), 1},
      {"wrong start", [&] { Bytes b = file(6, 4, {0, 0x90, 1, 2}); b[1] = 'x'; return b; }(), 0},
      {"no track start", [&] { Bytes b = file(6, 4, {0, 0x90, 1, 2}); b[14] = 'X'; return b; }(), 0},
      {"header length near 2^32", file(0xFFFFFFF0u, 4, {}), 0},
      {"track longer than the file", file(6, 0xFFFFFFFFu, {0, 0x90, 1, 2, 0, 0x90, 1}), 1},
      {"track shorter than its events", file(6, 3, {0, 0x90, 1, 2}), 0},
      {"data byte without running status", file(6, 6, {0, 0x40, 0, 0xC0, 1, 2}), 0},
      {"truncated delta", file(6, 5, {0, 0xC1, 5, 0x81, 0x80}), 1},
      {"meta length past the end", file(6, 9, {0, 0xC1, 5, 0, 0xFF, 0x51, 3, 7, 0}), 1},
      {"tempo of zero", file(6, 11, {0, 0xFF, 0x51, 3, 0, 0, 0, 0, 0xC1, 5, 0}), 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    MidiSequence s;
    // Success means at least one event was read.
    EXPECT_EQ(load_smf(s, row.smf), row.events > 0);
    EXPECT_EQ(s.events.size(), row.events);
    // Whatever survives, an event is a tempo event exactly when its status is 0, so the zero tempo
    // of the last row is never stored as one.
    for (const MidiEvent& e : s.events) EXPECT_EQ(e.status == 0, e.tempo != 0);
  }
}


TEST(LoadSmf, TicksStopAtTheLargestValueInsteadOfWrapping) {
  // Twenty deltas of 2^28 - 1 ticks pass 2^32: the later events keep the last possible tick.
  Bytes track;
  // FF FF FF 7F is the largest four-byte variable-length delta, 2^28 - 1, and each note on follows
  // one.
  for (int i = 0; i < 20; ++i) track.insert(track.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 1});
  MidiSequence s;
  ASSERT_TRUE(load_smf(s, write_mdi(96, {track})));
  ASSERT_EQ(s.events.size(), 20u);
  // Index 14 lies after 15 deltas at 4026531825, and index 15 still fits at 4294967280; from index
  // 16 on, the sum would pass 2^32 - 1 and is held there.
  EXPECT_EQ(s.events[14].tick, 15u * 0x0FFFFFFFu);
  for (std::size_t i = 1; i < s.events.size(); ++i) EXPECT_LE(s.events[i - 1].tick, s.events[i].tick) << i;
  EXPECT_EQ(s.events.back().tick, 0xFFFFFFFFu);
}
}  // namespace
}  // namespace vardoke::presentation
