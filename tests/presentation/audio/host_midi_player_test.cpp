// The host MIDI player against a fake port: port choice, message forms, stepping and stopping.
#include <gtest/gtest.h>

#include "fake_midi_client.h"
#include "presentation/audio/host_midi_player.h"
#include "support/mdi_writer.h"

namespace vardoke::presentation {
namespace {

using Bytes = std::vector<std::uint8_t>;
using music_test::FakeMidiHost;

// Each row names the ports, the wanted name, the index expected to open and the exact stderr text:
// an exact name wins at index 2, an empty name takes the second port by a preferred name, and a
// missing name logs the fallback line and opens index 0.
TEST(HostMidiPlayer, ChoosesTheNamedPortThenAPreferredOneThenTheFirst) {
  const struct {
    std::vector<std::string> ports;
    std::string wanted;
    int opened;
    const char* err;
  } rows[] = {
      {{"Synth", "MUNT MT-32", "Exact"}, "Exact", 2, ""},
      {{"Synth", "MUNT MT-32"}, "", 1, ""},
      {{"Synth", "CM32 box", "MT32 box"}, "", 2, ""},  // the order of the preferred names decides
      {{"Synth", "Other"}, "Gone", 0, "host-midi: port \"Gone\" not found; falling back to the default port.\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.wanted);
    FakeMidiHost host;
    host.ports = row.ports;
    HostMidiPlayer player(host.factory());
    // Capturing only around open keeps other output out of the comparison; an empty expected
    // string means open must print nothing.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(player.open(row.wanted));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.err);
    EXPECT_EQ(host.opened, row.opened);
    // The client name passed to open_port is the same fixed string in every row, whatever port is
    // chosen.
    EXPECT_EQ(host.opened_as, "RtMidi Output");
    // port_name holds the chosen port's own name, checked by looking up the expected index in the
    // row's ports.
    EXPECT_EQ(player.port_name, row.ports[static_cast<std::size_t>(row.opened)]);
    EXPECT_TRUE(player.open("anything"));  // stays open
  }
}

// Three ways to fail: no ports at all, a factory that throws, and open_port throwing; each makes
// open return false and print one line, and the last two append the exception's message after
// "failed to open port: ".
TEST(HostMidiPlayer, NoPortsNoSystemOrAFailedOpenGiveTheirLine) {
  FakeMidiHost none;
  FakeMidiHost no_system;
  no_system.no_midi_system = true;
  FakeMidiHost busy;
  busy.ports = {"A"};
  busy.fail_to_open = true;
  const struct {
    FakeMidiHost* host;
    const char* err;
  } rows[] = {
      {&none,
       "host-midi: no MIDI output ports found.  Connect a MIDI device, run MUNT, or create a virtual MIDI port "
       "(CoreMIDI / ALSA seq).\n"},
      {&no_system, "host-midi: failed to open port: no sequencer\n"},
      {&busy, "host-midi: failed to open port: port busy\n"},
  };
  for (const auto& row : rows) {
    HostMidiPlayer player(row.host->factory());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(player.open(""));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.err);
    EXPECT_FALSE(player.port_open);
  }
  // A throwing factory makes list_midi_output_ports return an empty list instead of passing the
  // exception on.
  EXPECT_TRUE(list_midi_output_ports(no_system.factory()).empty());
  busy.fail_to_open = false;
  EXPECT_EQ(list_midi_output_ports(busy.factory()), (std::vector<std::string>{"A"}));
}

// Status 0xC_ (program) and 0xD_ (channel pressure) go out as two bytes with data2 dropped; other
// data bytes are masked to 7 bits, so 0xBC becomes 0x3C and 0xFF becomes 0x7F.
TEST(HostMidiPlayer, SendsTwoBytesForProgramAndPressureAndMasksData) {
  FakeMidiHost host;
  host.ports = {"A"};
  HostMidiPlayer player(host.factory());
  player.send(0x90, 60, 100);  // no client yet: nothing
  ASSERT_TRUE(player.open(""));
  player.send(0xC3, 5, 9);
  player.send(0xD0, 7, 9);
  player.send(0x90, 0xBC, 0xFF);
  EXPECT_EQ(host.messages(), (std::vector<Bytes>{{0xC3, 5}, {0xD0, 7}, {0x90, 0x3C, 0x7F}}));
}

// Controller 123 with value 0 goes to each of the 16 channels even when no playback thread exists;
// the last, for channel 15, has status 0xBF.
TEST(HostMidiPlayer, StopWithoutAThreadSilencesEveryChannel) {
  FakeMidiHost host;
  host.ports = {"A"};
  HostMidiPlayer player(host.factory());
  ASSERT_TRUE(player.open(""));
  player.stop();
  const auto sent = host.messages();
  ASSERT_EQ(sent.size(), 16u);
  EXPECT_EQ(sent[15], (Bytes{0xBF, 123, 0}));
}

// A note-on at 0 s, its note-off at 1 s and a second note-on at 2 s.
std::vector<std::uint8_t> one_note_a_second() {
  // 96 ticks a quarter at 500000 us: 192 ticks a second.
  testkit::MdiTrackWriter w;
  w.note_on(0, 60, 100).at(192).note_off(0, 60).at(384).note_on(0, 62, 100);
  return testkit::write_mdi(96, {w.bytes()});
}

// Each step plays at most 250 ms of song: the four calls cover 0-250, 250-500, 500-750 and
// 750-1000 ms, so the note-off at tick 192 (1000 ms) comes only on the last call, sent as 0x80
// with velocity 0.
TEST(HostMidiPlayer, AStepPlaysAtMostAQuarterSecondAndTheSongFallsBehind) {
  FakeMidiHost host;
  host.ports = {"A"};
  HostMidiPlayer player(host.factory());
  ASSERT_TRUE(player.open(""));
  ASSERT_TRUE(player.load(one_note_a_second()));
  player.step(1000);  // a stall of one second: only its first 250 ms are played
  EXPECT_EQ(host.messages(), (std::vector<Bytes>{{0x90, 60, 100}}));
  player.step(500);  // again at most 250
  player.step(250);
  EXPECT_EQ(host.messages().size(), 1u);
  player.step(250);  // 1000 ms of song: the note-off is due exactly now
  EXPECT_EQ(host.messages().back(), (Bytes{0x80, 60, 0}));
}

// play needs both an open port and bytes that parse as a song before it starts the thread.
TEST(HostMidiPlayer, PlayStartsTheThreadAndStopJoinsIt) {
  FakeMidiHost host;
  HostMidiPlayer closed(host.factory());
  closed.play(one_note_a_second());
  EXPECT_FALSE(closed.playing());  // no port: nothing
  host.ports = {"A"};
  HostMidiPlayer player(host.factory());
  ASSERT_TRUE(player.open(""));
  player.play({1, 2, 3});
  EXPECT_FALSE(player.playing());  // not a song
  player.play(one_note_a_second());
  EXPECT_TRUE(player.playing());
  player.stop();
  EXPECT_FALSE(player.playing());
  // The last message is still channel 15's notes-off from stop, so stepping after stop plays no
  // note of the song.
  player.step(250);
  EXPECT_EQ(host.messages().back(), (Bytes{0xBF, 123, 0}));  // the song is gone
}

}  // namespace
}  // namespace vardoke::presentation
