/*
 * Tests parse_mdi, which reads an MDI song file into an MdiSong holding a valid flag, the division
 * and one flat event list. The files are built byte by byte with the testkit writers, so each test
 * controls exactly what the parser sees: channel messages and tempos, the instrument and value
 * records kept as kMdiAdlib events, several tracks, and damaged headers, lengths and status bytes.
 * A damaged file yields valid false, division 0 and no events, while a meta or sysex length
 * running past the track is clamped and parsing goes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/audio/mdi_song.h"
#include "support/byte_writer.h"
#include "support/mdi_writer.h"
#include "support/synthetic_game.h"

namespace vardoke::presentation {
namespace {

using testkit::ByteWriter;
using testkit::MdiInstrument;
using testkit::MdiTrackWriter;
using testkit::write_mdi;
using Bytes = std::vector<std::uint8_t>;

// The count guards against the loop finding no song, which would let the test pass with no check
// made.
TEST(ParseMdi, EverySongOfTheSyntheticGameReads) {
  int songs = 0;
  for (const auto& archive : testkit::synthetic_archives()) {
    for (const auto& member : archive.members) {
      // ends_with is case-sensitive, so only upper-case .MDI names are parsed here.
      if (!member.name.ends_with(".MDI")) continue;
      ++songs;
      const MdiSong song = parse_mdi(member.data);
      EXPECT_TRUE(song.valid) << member.name;
      EXPECT_EQ(song.division, 96) << member.name;
      EXPECT_GT(song.events.size(), 50u) << member.name;
    }
  }
  EXPECT_GT(songs, 0);
}

// The end-of-track meta becomes no event, so six events remain: the tempo and five channel
// messages.
TEST(ParseMdi, ReadsChannelMessagesTemposAndRunningStatus) {
  MdiTrackWriter w(true);
  w.tempo(600000).at(10).note_on(0, 60, 100).at(20).note_on(0, 62, 90).program(3, 7).channel_pressure(3, 55)
      .at(30).pitch_bend(1, 0x2001).end_of_track();
  const MdiSong song = parse_mdi(write_mdi(120, {w.bytes()}));
  ASSERT_TRUE(song.valid);
  EXPECT_EQ(song.division, 120);
  ASSERT_EQ(song.events.size(), 6u);
  EXPECT_EQ(song.events[0].kind, kMdiTempo);
  EXPECT_EQ(song.events[0].tempo, 600000u);
  // An event that is not an instrument record holds -1 in both code and channel.
  EXPECT_EQ(song.events[0].code, -1);
  const struct {
    std::uint32_t tick;
    std::uint8_t status, data1, data2;
  } rows[] = {{10, 0x90, 60, 100}, {20, 0x90, 62, 90}, {20, 0xC3, 7, 0}, {20, 0xD3, 55, 0}, {30, 0xE1, 0x01, 0x40}};
  for (std::size_t i = 0; i < 5; ++i) {
    const MdiEvent& e = song.events[i + 1];
    SCOPED_TRACE(i);
    EXPECT_EQ(e.kind, kMdiChannelMessage);
    EXPECT_EQ(e.tick, rows[i].tick);
    EXPECT_EQ(e.status, rows[i].status);
    EXPECT_EQ(e.data1, rows[i].data1);
    EXPECT_EQ(e.data2, rows[i].data2);
    EXPECT_EQ(e.code, -1);
    EXPECT_EQ(e.channel, -1);
  }
}

// A code-1 record of the right size yields the channel and 28 instrument bytes, fourteen per
// operator with the modulator first; codes 2 and 3 record their value, and other codes record just
// the code.
TEST(ParseMdi, DecodesInstrumentsWithMasksAndTheInvertedConnection) {
  MdiInstrument ins;
  ins.modulator = {0xFF, 0xF3, 0x0D, 0x1E, 0x2F, 7, 0x13, 0x24, 0xC5, 2, 0, 9, 0};
  ins.carrier = {1, 2, 3, 4, 5, 0, 6, 7, 8, 0, 1, 0, 1};
  ins.modulator_wave = 6;
  ins.carrier_wave = 1;
  MdiTrackWriter w;
  w.instrument(4, ins).adlib_value(2, 1).adlib_value(3, 0).adlib_data({0, 0, 0x3F, 0x00, 0x09, 5})
      .adlib_data({1, 2, 3, 4}).adlib_data({0, 0, 0x3F, 0x00, 0x01, 2});
  const MdiSong song = parse_mdi(write_mdi(96, {w.bytes()}));
  ASSERT_TRUE(song.valid);
  ASSERT_EQ(song.events.size(), 6u);
  const MdiEvent& e = song.events[0];
  EXPECT_EQ(e.kind, kMdiAdlib);
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.channel, 4);
  EXPECT_TRUE(e.has_instrument);
  const std::array<std::uint8_t, 28> expected = {
      3, 3, 5, 14, 15, 1, 3, 4, 5, 1, 0, 1, 1, 2,  // modulator: masks, flags, FM 0 -> connection 1
      1, 2, 3, 4, 5, 0, 6, 7, 8, 0, 1, 0, 0, 1};   // carrier: FM 1 -> connection 0
  EXPECT_EQ(e.instrument, expected);
  EXPECT_EQ(song.events[1].code, 2);
  EXPECT_EQ(song.events[1].value, 1);
  EXPECT_EQ(song.events[2].code, 3);
  EXPECT_EQ(song.events[2].value, 0);
  EXPECT_EQ(song.events[3].code, 9);  // other codes: recorded with nothing else
  EXPECT_EQ(song.events[3].value, 0);
  EXPECT_EQ(song.events[4].code, -1);  // four bytes: no code
  EXPECT_EQ(song.events[5].code, 1);   // a code 1 of the wrong size: no instrument
  EXPECT_FALSE(song.events[5].has_instrument);
  EXPECT_EQ(song.events[5].channel, -1);
}

// Each track's ticks start again from 0, so the second track's event keeps tick 7 rather than 57,
// and division 0 is kept as stated.
TEST(ParseMdi, AppendsTracksWithTicksRestartingAndKeepsDivisionZero) {
  MdiTrackWriter a;
  a.at(50).note_on(0, 60, 1);
  MdiTrackWriter b;
  b.at(7).note_off(1, 61);
  const MdiSong song = parse_mdi(write_mdi(0, {a.bytes(), b.bytes()}, 1));
  ASSERT_TRUE(song.valid);
  EXPECT_EQ(song.division, 0);
  ASSERT_EQ(song.events.size(), 2u);
  EXPECT_EQ(song.events[0].tick, 50u);
  EXPECT_EQ(song.events[1].tick, 7u);

  // A header with no tracks is still valid, just empty.
  const MdiSong none = parse_mdi(write_mdi(96, {}));
  EXPECT_TRUE(none.valid);
  EXPECT_TRUE(none.events.empty());
}

// Pads the header with zero bytes up to total, so the file length can be set apart from the header
// length h that the header states.
Bytes header_only(std::uint32_t h, std::size_t total) {
  ByteWriter w;
  w.text("MThd").u32be(h).u16be(0).u16be(1).u16be(96);
  Bytes b = w.take();
  b.resize(total, 0);
  return b;
}

// A correct 6-byte header followed by one MTrk chunk whose stated length may differ from the bytes
// given.
Bytes with_track(const Bytes& track_bytes, std::uint32_t stated_length) {
  ByteWriter w;
  w.text("MThd").u32be(6).u16be(0).u16be(1).u16be(96).text("MTrk").u32be(stated_length).bytes(track_bytes);
  return w.take();
}

// 0x81 has its continuation bit set, so the first track ends inside a delta and the second after a
// whole delta with no event; both count as a clean end with the one note-on.
TEST(ParseMdi, TrackEndingInsideADeltaOrAfterItIsComplete) {
  for (const Bytes& track : {Bytes{0, 0x90, 60, 1, 0x81}, Bytes{0, 0x90, 60, 1, 0x05}}) {
    const MdiSong song = parse_mdi(with_track(track, static_cast<std::uint32_t>(track.size())));
    EXPECT_TRUE(song.valid);
    EXPECT_EQ(song.events.size(), 1u);
  }
}

// The "no MTrk" row changes byte 14, the first after the 8-byte chunk header and 6 header bytes;
// the 2^32 rows make length plus offset exceed 32 bits, so a wrapped sum must not pass as in
// range; the last two rows show that a meta event or sysex ends running status, leaving the later
// data byte 61 with no status.
TEST(ParseMdi, DamagedFilesAreInvalid) {
  const struct {
    const char* what;
    Bytes file;
  } rows[] = {
      {"too short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0}},
      {"wrong magic", [] { Bytes b = with_track({0, 0x90, 1, 2}, 4); b[0] = 'X'; return b; }()},
      {"header length below 6", header_only(5, 30)},
      {"header longer than the file", header_only(100, 40)},
      {"header length near 2^32", header_only(0xFFFFFFF8u, 40)},
      {"no MTrk", [] { Bytes b = with_track({0, 0x90, 1, 2}, 4); b[14] = 'X'; return b; }()},
      {"track beyond the file", with_track({0, 0x90, 1, 2}, 5)},
      {"track length near 2^32", with_track({0, 0x90, 1, 2}, 0xFFFFFFFFu)},
      {"data byte without running status", with_track({0, 0x40, 1}, 3)},
      {"meta without a type", with_track({0, 0xFF}, 2)},
      {"note on missing its velocity", with_track({0, 0x90, 60}, 3)},
      {"program missing its data", with_track({0, 0xC0}, 2)},
      {"system status 0xF1", with_track({0, 0xF1, 0}, 3)},
      {"running status cancelled by a meta event", with_track({0, 0x90, 60, 1, 0, 0xFF, 0x01, 0, 0, 61, 1}, 11)},
      {"running status cancelled by sysex", with_track({0, 0x90, 60, 1, 0, 0xF0, 1, 0xF7, 0, 61, 1}, 11)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const MdiSong song = parse_mdi(row.file);
    EXPECT_FALSE(song.valid);
    // Division reads 0 even where the header states 96: a failed parse keeps nothing from the
    // header.
    EXPECT_EQ(song.division, 0);
    EXPECT_TRUE(song.events.empty());
  }
}

// The meta length 0x8F 0xFF 0xFF 0x7F points far past the track; clamped, the meta takes the rest
// of the track and is kept after the note-on as a kMdiAdlib event with no code, while the sysex,
// clamped the same way, leaves no event.
TEST(ParseMdi, OversizedMetaAndSysexLengthsAreClampedToTheTrack) {
  const MdiSong meta = parse_mdi(with_track({0, 0x90, 60, 1, 0, 0xFF, 0x7F, 0x8F, 0xFF, 0xFF, 0x7F, 0, 0, 0x3F}, 14));
  ASSERT_TRUE(meta.valid);
  ASSERT_EQ(meta.events.size(), 2u);
  EXPECT_EQ(meta.events[1].kind, kMdiAdlib);
  EXPECT_EQ(meta.events[1].code, -1);
  const MdiSong sysex = parse_mdi(with_track({0, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 1, 2}, 8));
  EXPECT_TRUE(sysex.valid);
  EXPECT_TRUE(sysex.events.empty());
}

}  // namespace
}  // namespace vardoke::presentation
