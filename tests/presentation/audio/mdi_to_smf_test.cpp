/*
 * Tests mdi_to_smf, which rewrites an MDI song as a standard MIDI file: the header is copied, and
 * one track is rebuilt with source channels moved through a per-song channel map, at most one
 * sounding note per source channel, unusable events dropped with their deltas carried forward,
 * and, for a known song id, a setup of program changes and full volume put first. Files that are
 * not MDI, or whose header length would wrap, come back unchanged. write_vlq and the song tables
 * are checked here too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "presentation/audio/mdi_to_smf.h"
#include "presentation/audio/midi_vlq.h"
#include "presentation/audio/song_tables.h"
#include "support/byte_writer.h"
#include "support/mdi_writer.h"

namespace vardoke::presentation {
namespace {

using testkit::ByteWriter;
using testkit::MdiTrackWriter;
using testkit::write_mdi;
using Bytes = std::vector<std::uint8_t>;

// The converted track's events (after "MTrk" and its length), checking the chunk around them.
Bytes converted_track(const Bytes& mdi, int song_id = -1, bool gm = false, std::size_t header = 14) {
  const Bytes smf = mdi_to_smf(mdi, song_id, gm);
  EXPECT_GE(smf.size(), header + 8);
  // The header bytes, 14 by default (8 of chunk header and 6 of fields), must come through
  // unchanged.
  EXPECT_TRUE(std::equal(smf.begin(), smf.begin() + static_cast<std::ptrdiff_t>(header), mdi.begin()));
  EXPECT_EQ(Bytes(smf.begin() + static_cast<std::ptrdiff_t>(header), smf.begin() + static_cast<std::ptrdiff_t>(header) + 4),
            (Bytes{'M', 'T', 'r', 'k'}));
  const std::size_t at = header + 4;
  // The chunk length is big-endian and must equal the count of bytes that follow it.
  const std::uint32_t length = (std::uint32_t{smf[at]} << 24) | (smf[at + 1] << 16) | (smf[at + 2] << 8) | smf[at + 3];
  EXPECT_EQ(length, smf.size() - at - 4);
  return Bytes(smf.begin() + static_cast<std::ptrdiff_t>(at + 4), smf.end());
}

Bytes one_track(const MdiTrackWriter& w) { return write_mdi(96, {w.bytes()}); }

// Source channel 0 comes out as 0x91 because the default map sends channel 0 to 1.
TEST(MdiToSmf, KeepsAnEndOfTrackWithItsDeltaAndAppendsOneOtherwise) {
  MdiTrackWriter closed;
  closed.note_on(0, 60, 100).at(40).end_of_track();
  EXPECT_EQ(converted_track(one_track(closed)), (Bytes{0, 0x91, 60, 100, 40, 0xFF, 0x2F, 0}));
  MdiTrackWriter open;
  open.note_on(0, 60, 100);
  EXPECT_EQ(converted_track(one_track(open)), (Bytes{0, 0x91, 60, 100, 0, 0xFF, 0x2F, 0}));
}

TEST(MdiToSmf, KeepsOneNotePerSourceChannel) {
  MdiTrackWriter w;
  w.note_on(0, 60, 100).at(10).note_on(0, 64, 90)   // second note-on: the first note ends first
      .at(20).note_on(0, 50, 0)                     // velocity 0 for another key ends the sounding note
      .at(30).note_on(1, 70, 80).at(40).note_off(1, 0)  // a note-off for key 0 ends the sounding note
      .at(50).note_off(1, 0);                       // nothing sounds: nothing written
  // The appended end follows the last written event with delta 0, so the 10 ticks of the unwritten
  // note-off at 50 are not carried.
  EXPECT_EQ(converted_track(one_track(w)),
            (Bytes{0, 0x91, 60, 100, 10, 0x81, 60, 0, 0, 0x91, 64, 90, 10, 0x81, 64, 0, 10, 0x92, 70, 80, 10, 0x82, 70,
                   0, 0, 0xFF, 0x2F, 0}));
}

// Pitch bend, controller, both pressures, the instrument and the sysex go, and their time adds to
// the next kept event: the note-off gets delta 30 and keeps its velocity 0x40, the text meta gets
// 1, and the program change gets 4, moved to channel 3 but with program 33 unchanged although gm
// is set.
TEST(MdiToSmf, DropsWhatASynthesizerCannotUseAndCarriesItsTime) {
  MdiTrackWriter w;
  w.note_on(0, 60, 100).at(5).pitch_bend(0, 0x2000).at(9).controller(0, 7, 100).at(12).channel_pressure(0, 3)
      .at(14).raw({0xA0, 60, 5}).at(20).instrument(0, {}).at(21).sysex({1, 2}).at(30).note_off(0, 60, 0x40)
      .at(31).meta(0x01, {'h', 'i'}).at(35).program(2, 33);
  EXPECT_EQ(converted_track(one_track(w), -1, true),
            (Bytes{0, 0x91, 60, 100, 30, 0x81, 60, 0x40, 1, 0xFF, 0x01, 2, 'h', 'i', 4, 0xC3, 33, 0, 0xFF, 0x2F, 0}));
}

TEST(MdiToSmf, SongSetupPutsProgramsAndFullVolumeFirst) {
  MdiTrackWriter w;
  w.note_on(3, 60, 100);
  // Song 4: source channels 3, 4 and 5 share target channel 4; 122 is sent last and stays in force.
  EXPECT_EQ(converted_track(one_track(w), 4, false),
            (Bytes{0, 0xC1, 30, 0, 0xB1, 7, 127, 0, 0xC2, 78, 0, 0xB2, 7, 127, 0, 0xC3, 15, 0, 0xB3, 7, 127,
                   0, 0xC4, 95, 0, 0xB4, 7, 127, 0, 0xC4, 122, 0, 0xB4, 7, 127, 0, 0xC9, 0, 0, 0xB9, 7, 127,
                   0, 0x94, 60, 100, 0, 0xFF, 0x2F, 0}));
  // Each setup pair is seven bytes (delta, program change, delta, controller 7 at 127), so the
  // status sits at i * 7 + 1 and the program right after it; song 0 gives different programs with
  // and without gm.
  const struct {
    bool gm;
    std::vector<int> programs;
  } rows[] = {{true, {19, 52, 88, 43, 75, 0}}, {false, {14, 34, 32, 56, 77, 0}}};
  const std::vector<int> channels = {1, 2, 3, 4, 5, 9};
  for (const auto& row : rows) {
    const Bytes t = converted_track(one_track(w), 0, row.gm);
    for (std::size_t i = 0; i < channels.size(); ++i) {
      EXPECT_EQ(t[i * 7 + 1], 0xC0 | channels[i]);
      EXPECT_EQ(t[i * 7 + 2], row.programs[i]);
    }
  }
}

// Without a known song no setup comes first and each note-on is four bytes at delta 0; no note-off
// is inserted because every note is on its own source channel, even where ten of them share target
// channel 9.
TEST(MdiToSmf, UnknownSongsGetTheDefaultMapAndNoSetup) {
  MdiTrackWriter w;
  for (int c = 0; c < 16; ++c) w.note_on(c, 60, 1);
  const Bytes t = converted_track(one_track(w), -1);
  const int targets[16] = {1, 2, 3, 4, 5, 6, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(t[static_cast<std::size_t>(c) * 4 + 1], 0x90 | targets[c]) << c;
  EXPECT_EQ(song_programs(-1), nullptr);
  EXPECT_EQ(song_channel_map(5)[5], 2);
}

// A header of stated length 2, holding just the division, still converts, with its 10 header bytes
// copied.
TEST(MdiToSmf, ConvertsAShortHeaderButPassesOtherFilesThrough) {
  ByteWriter short_header;
  short_header.text("MThd").u32be(2).u16be(96).text("MTrk").u32be(4).bytes(Bytes{0, 0x90, 60, 1});
  const Bytes mdi = short_header.take();
  EXPECT_EQ(converted_track(mdi, -1, false, 10), (Bytes{0, 0x91, 60, 1, 0, 0xFF, 0x2F, 0}));

  // No MThd at the start: the bytes come back as given.
  const Bytes not_mdi = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(mdi_to_smf(not_mdi, 2, true), not_mdi);
  ByteWriter huge;
  huge.text("MThd").u32be(0xFFFFFFF8u).u16be(0).u16be(1).u16be(96).text("MTrk").u32be(0);
  const Bytes wrapping = huge.take();
  EXPECT_EQ(mdi_to_smf(wrapping, 2, false), wrapping);
}

// The stated length reaches past the file, so the track is cut at the file end; the delta 5 is
// followed by one data byte that needs a velocity, so conversion stops there and the end follows
// with delta 0, not carrying the 5 ticks.
TEST(MdiToSmf, CutsAnOverlongTrackAtTheFileEndAndStopsAtDamage) {
  ByteWriter w;
  w.text("MThd").u32be(6).u16be(0).u16be(1).u16be(96).text("MTrk").u32be(0xFFFFFFFFu)
      .bytes(Bytes{0, 0x90, 60, 1, 5, 0x40});  // running status, then a note-on missing its velocity
  EXPECT_EQ(converted_track(w.take()), (Bytes{0, 0x91, 60, 1, 0, 0xFF, 0x2F, 0}));
}

// Seven bits per byte with the top bit set on all but the last, so 0x80 gives 0x81 0x00; four
// bytes hold at most 2^28 - 1, and anything larger is written as that maximum.
TEST(WriteVlq, WritesOneToFourBytesAndClampsAbove) {
  const struct {
    std::uint64_t value;
    Bytes bytes;
  } rows[] = {{0, {0x00}},
              {0x7F, {0x7F}},
              {0x80, {0x81, 0x00}},
              {0x3FFF, {0xFF, 0x7F}},
              {0x200000, {0x81, 0x80, 0x80, 0x00}},
              {(1u << 28) - 1, {0xFF, 0xFF, 0xFF, 0x7F}},
              {1u << 28, {0xFF, 0xFF, 0xFF, 0x7F}},
              {~std::uint64_t{0}, {0xFF, 0xFF, 0xFF, 0x7F}}};
  for (const auto& row : rows) {
    Bytes out;
    write_vlq(out, row.value);
    EXPECT_EQ(out, row.bytes) << row.value;
  }
}

// Names match exactly and in lower case only, so "FVL1.MDI" is unknown; two names share id 1.
TEST(SongTables, NamesProgramsAndGeneralMidi) {
  const struct {
    const char* name;
    int id;
  } rows[] = {{"mort.mdi", 0}, {"bonus.mdi", 1}, {"bonusbuz.mdi", 1}, {"fvl1.mdi", 2}, {"fvl6.mdi", 3},
              {"rocky.mdi", 4}, {"boy16.mdi", 5}, {"intro.mdi", 6}, {"fin.mdi", 7}, {"fvl8.mdi", 8},
              {"FVL1.MDI", -1}, {"fvl2.mdi", -1}, {"", -1}};
  for (const auto& row : rows) EXPECT_EQ(song_id_for(row.name), row.id) << row.name;
  for (int id = 0; id <= 8; ++id) {
    const auto* programs = song_programs(id);
    ASSERT_NE(programs, nullptr);
    // Every known song has an entry for key 10 holding program 0, and every nonzero program must
    // change under mt32_to_gm_program, while 5 is shown passing unchanged.
    EXPECT_EQ(programs->at(10), 0);
    for (const auto& [channel, program] : *programs) {
      if (program != 0) {
        EXPECT_NE(mt32_to_gm_program(program), program) << "song " << id << " channel " << channel;
      }
    }
  }
  EXPECT_EQ(mt32_to_gm_program(98), 11);
  EXPECT_EQ(mt32_to_gm_program(5), 5);
}

}  // namespace
}  // namespace vardoke::presentation
