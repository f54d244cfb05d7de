#include <gtest/gtest.h>

#include <vector>

#include "presentation/audio/midi_sequence.h"
#include "presentation/audio/smf_loader.h"
#include "recording_synth.h"
#include "support/mdi_writer.h"

namespace vardoke::presentation {
namespace {

using music_test::RecordingSynth;
using music_test::Sent;
using testkit::MdiTrackWriter;
using testkit::write_mdi;

constexpr int kRate = 48000;

// At division 96 and 500000 us per quarter, one tick is 250 frames at 48000 Hz.
MidiSequence sequence_of(const MdiTrackWriter& w, int division = 96) {
  MidiSequence s;
  EXPECT_TRUE(load_smf(s, write_mdi(static_cast<std::uint16_t>(division), {w.bytes()})));
  return s;
}

std::vector<Sent> notes_off() {
  std::vector<Sent> out;
  for (int c = 0; c < 16; ++c) out.push_back({static_cast<std::uint8_t>(0xB0 + c), 123, 0});
  return out;
}

TEST(MidiSequence, ResetRestoresTheDefaults) {
  MidiSequence s;
  s.events.push_back({});
  s.division = 3;
  s.next = 4;
  s.tempo = s.initial_tempo = 5;
  s.loop_tick = s.tick = 6;
  s.carry = 7;
  s.reset();
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(s.division, 96);
  EXPECT_EQ(s.next, 0u);
  EXPECT_EQ(s.tick, 0u);
  EXPECT_EQ(s.tempo, 500000u);
  EXPECT_EQ(s.initial_tempo, 500000u);
  EXPECT_EQ(s.loop_tick, 0u);
  EXPECT_EQ(s.carry, 0.0);
}

TEST(MidiSequence, SendsEventsWhenTheyFallDueAcrossBuffers) {
  MdiTrackWriter w;
  // The second event lies 1000 frames later; a third keeps the song from ending (and looping) there.
  w.note_on(0, 60, 1).at(4).note_off(0, 60).at(8).note_on(0, 61, 1);
  MidiSequence s = sequence_of(w);
  RecordingSynth synth;
  s.advance(600, kRate, synth);
  EXPECT_EQ(synth.sent, (std::vector<Sent>{{0x90, 60, 1}}));
  s.advance(399, kRate, synth);
  EXPECT_EQ(synth.sent.size(), 1u);
  s.advance(1, kRate, synth);  // the budget ends exactly at the event: it is sent in this call
  EXPECT_EQ(synth.sent.size(), 2u);
}

TEST(MidiSequence, AChordAtTheEndOfTheBudgetIsSentWhole) {
  MdiTrackWriter w;
  w.note_on(0, 60, 1).at(4).note_on(1, 61, 1).note_on(2, 62, 1).at(8).note_on(3, 63, 1).at(12).note_off(3, 63);
  MidiSequence s = sequence_of(w);
  RecordingSynth synth;
  s.advance(1000, kRate, synth);  // ticks 0, 4, 4 are due by frame 1000; tick 8 is not
  EXPECT_EQ(synth.sent, (std::vector<Sent>{{0x90, 60, 1}, {0x91, 61, 1}, {0x92, 62, 1}}));
  s.advance(999, kRate, synth);
  EXPECT_EQ(synth.sent.size(), 3u);
  s.advance(1, kRate, synth);
  EXPECT_EQ(synth.sent.size(), 4u);
}

TEST(MidiSequence, LoopsWithAllNotesOffAndThePassStartingAtOnce) {
  MdiTrackWriter w;
  w.at(8).note_on(0, 60, 1).at(12).note_off(0, 60);  // leading silence is skipped
  MidiSequence s = sequence_of(w);
  RecordingSynth synth;
  s.advance(999, kRate, synth);
  EXPECT_EQ(synth.sent.size(), 1u);
  s.advance(2, kRate, synth);  // the note-off at 1000, then the end: notes off and the first event again
  std::vector<Sent> expected = {{0x90, 60, 1}, {0x80, 60, 0}};
  const auto off = notes_off();
  expected.insert(expected.end(), off.begin(), off.end());
  expected.push_back({0x90, 60, 1});
  EXPECT_EQ(synth.sent, expected);
}

TEST(MidiSequence, SendsEventsOfOneTickTogetherInOrderAndAppliesTempoAtOnce) {
  MdiTrackWriter w;
  w.note_on(0, 60, 1).at(2).note_on(1, 61, 1).note_on(2, 62, 1).tempo(250000).note_on(3, 63, 1)
      .at(4).note_on(4, 64, 1).at(8).note_off(4, 64);
  MidiSequence s = sequence_of(w);
  RecordingSynth synth;
  s.advance(510, kRate, synth);  // ticks 0 and 2 (at 500); tick 4 is 250 frames later at the new tempo
  EXPECT_EQ(synth.sent.size(), 4u);
  EXPECT_EQ(synth.sent[3], (Sent{0x93, 63, 1}));
  EXPECT_EQ(s.tempo, 250000u);
  s.advance(239, kRate, synth);
  EXPECT_EQ(synth.sent.size(), 4u);
  s.advance(1, kRate, synth);
  EXPECT_EQ(synth.sent.size(), 5u);
}

TEST(MidiSequence, SongsThatTakeNoTimeReturnPromptly) {
  MdiTrackWriter at_zero;
  at_zero.note_on(0, 60, 1).note_off(0, 60).note_on(1, 61, 1);
  MdiTrackWriter single;
  single.at(30).note_on(0, 60, 1);
  const struct {
    const char* what;
    MidiSequence sequence;
  } rows[] = {
      {"every event at tick 0", sequence_of(at_zero)},
      {"a single event", sequence_of(single)},
      {"division 0", [&] {
         MdiTrackWriter spread;
         spread.note_on(0, 60, 1).at(50).note_off(0, 60);
         MidiSequence s = sequence_of(spread);
         s.division = 0;
         return s;
       }()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    MidiSequence s = row.sequence;
    RecordingSynth synth;
    for (int call = 0; call < 3; ++call) s.advance(1024, kRate, synth);
    // Each call plays at most what remains of a pass, the notes off and one more pass.
    EXPECT_GT(synth.sent.size(), 0u);
    EXPECT_LE(synth.sent.size(), 3 * 2 * (s.events.size() + 16));
  }
}

TEST(MidiSequence, OneCallSendsABoundedNumberOfMessages) {
  // Two ticks at the slowest division and the fastest tempo: each pass takes a sliver of a frame.
  MdiTrackWriter w;
  w.tempo(1).note_on(0, 60, 1).at(1).note_off(0, 60);
  MidiSequence s = sequence_of(w, 0x7FFF);
  RecordingSynth synth;
  s.advance(1024, kRate, synth);
  EXPECT_LE(synth.sent.size(), static_cast<std::size_t>(MidiSequence::kMaxSendsPerAdvance) + 16);
  EXPECT_GT(synth.sent.size(), 1000u);
}

TEST(MidiSequence, EmptySequenceSendsNothing) {
  MidiSequence s;
  RecordingSynth synth;
  s.advance(100, kRate, synth);
  EXPECT_TRUE(synth.sent.empty());
}

}  // namespace
}  // namespace vardoke::presentation
