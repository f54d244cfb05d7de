// The render and port-list tools as a person runs them: exact lines, exit codes and the WAV files.
#include <gtest/gtest.h>

#include "app/tool_modes.h"
#include "support/mdi_writer.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using testkit::ProgramResult;
using testkit::TempDir;

// Each test gets its own temporary folder; run points the program's home, config and cache there,
// and adlib_song writes its song into it.
class ToolModes : public testing::Test {
 protected:
  // Runs the built program with the GUI switched off and with HOME and the XDG folders inside dir,
  // so its home, config and cache folders lie in the test's own folder.
  ProgramResult run(std::vector<std::string> args) {
    return testkit::run_program(VARDOKE_BIN, args,
                                {{"VARDOKE_NO_GUI", "1"},
                                 {"HOME", dir.path().string()},
                                 {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
                                 {"XDG_CACHE_HOME", (dir.path() / "cache").string()}});
  }
  // A two-note AdLib song: an instrument on channel 0 that attacks at once.
  std::string adlib_song() {
    testkit::MdiInstrument piano;
    piano.modulator = {0, 1, 0, 15, 2, 0, 4, 4, 20, 0, 0, 0, 1};
    piano.carrier = {0, 1, 0, 15, 2, 0, 4, 5, 0, 0, 0, 0, 0};
    testkit::MdiTrackWriter w;
    // Two notes on channel 0, one after the other, 60 then 64, each ended by its note-off.
    w.instrument(0, piano).note_on(0, 60, 100).at(96).note_off(0, 60).note_on(0, 64, 100).at(192).note_off(0, 64);
    return dir.write("song.mdi", testkit::write_mdi(96, {w.bytes()})).string();
  }
  TempDir dir;
};

TEST_F(ToolModes, RenderAudioPrintsAStableDigestAndHonoursRateAndLength) {
  const std::string song = adlib_song();
  const ProgramResult first = run({"--render-audio", song, "--music-device", "opl"});
  EXPECT_EQ(first.exit_code, 0) << first.err;
  // The line is a 16-character digest, two spaces, the frame count, two spaces, the device and a
  // newline: 16 + 2 + 5 + 2 + 3 + 1 = 29. With no rate or length given, the 88200 frames are two
  // seconds at 44100 Hz.
  ASSERT_EQ(first.out.size(), 16u + 2 + 5 + 2 + 3 + 1);
  EXPECT_EQ(first.out.substr(16), "  88200  opl\n");
  // A second run of the same song must give the same line, byte for byte.
  EXPECT_EQ(run({"--render-audio", song, "--music-device", "opl"}).out, first.out);
  const ProgramResult half = run({"--render-audio", song, "--music-device", "opl", "--audio-rate", "48000",
                                  "--render-audio-secs", "0.5"});
  // 48000 Hz for 0.5 seconds gives 24000 frames.
  EXPECT_EQ(half.out.substr(16), "  24000  opl\n");
}

TEST_F(ToolModes, RenderAudioWritesTheWav) {
  const std::string song = adlib_song();
  const std::string out = (dir.path() / "song.wav").string();
  const ProgramResult r = run({"--render-audio", song, "--music-device", "opl", "--render-audio-out", out});
  EXPECT_EQ(r.out, "render-audio: 88200 frames @ 44100 Hz (opl) -> " + out + "\n");
  // A 44-byte header plus four bytes per frame: 44 + 88200 × 4 = 352844 bytes.
  EXPECT_EQ(testkit::read_text_file(out).size(), 44u + 88200u * 4);
}

TEST_F(ToolModes, RenderAudioRefusesWhatItCannotRender) {
  const std::string song = adlib_song();
  const std::string empty = dir.write("empty.mid", "").string();
  const std::string text = dir.write("text.mid", "not a song").string();
  // The %s is replaced by the device name in each row. Exit code 77 marks a skip, while 1 is for a
  // file that cannot be read, played or written and 2 is for a bad switch value.
  const std::string skip = "render-audio: no synth backend for '%s' — SKIP (MT-32 needs ROMs; GM needs a SoundFont)\n";
  const auto skip_line = [&](const std::string& device) {
    std::string s = skip;
    return s.replace(s.find("%s"), 2, device);
  };
  const struct {
    std::vector<std::string> args;
    int code;
    std::string err_end;
  } rows[] = {
      {{"--render-audio", song, "--music-device", "none"}, 77, skip_line("none")},
      {{"--render-audio", song, "--music-device", "mt32-builtin"}, 77, skip_line("mt32-builtin")},
      {{"--render-audio", empty, "--music-device", "opl"}, 1, "render-audio: cannot read " + empty + ": empty\n"},
      {{"--render-audio", text, "--music-device", "opl"}, 1,
       "render-audio: " + text + " is not a song the opl backend can play\n"},
      {{"--render-audio", song, "--music-device", "opl", "--render-audio-out", "/nonexistent/a.wav"}, 1,
       "render-audio: could not write /nonexistent/a.wav\n"},
      {{"--render-audio", song, "--render-audio-secs", "700"}, 2,
       "render-audio: --render-audio-secs must be between 0 and 600 (got 700)\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args.back());
    const ProgramResult r = run(row.args);
    EXPECT_EQ(r.exit_code, row.code);
    // Only the end of stderr is compared, so any lines the program writes before the refusal do
    // not matter.
    EXPECT_TRUE(r.err.ends_with(row.err_end)) << r.err;
  }
}

TEST_F(ToolModes, RenderSfxRendersTheCatalogToDigestsOrFiles) {
  const std::string game = testkit::write_synthetic_game(dir.path() / "game").string();
  const ProgramResult all = run({"--render-sfx", "all", "--game-dir", game});
  EXPECT_EQ(all.exit_code, 0);
  // Three lines of a 16-digit digest, the sample count and the name.
  ASSERT_EQ(all.out.size(), 3 * 27 + 7 + 13 + 11);
  // Each line is 27 bytes plus the name, so the lines are 34, 40 and 38 bytes long, and the second
  // and third start at offsets 34 and 74.
  EXPECT_EQ(all.out.substr(16, 18), "  105840  SFX_HIT\n");
  EXPECT_EQ(all.out.substr(34 + 16, 24), "  238140  SFX_JUMP_APEX\n");
  EXPECT_EQ(all.out.substr(74 + 16, 22), "  202860  SFX_GENERIC\n");
  // Here --render-audio-out is a prefix: each effect's file is the prefix with _ and the effect's
  // name appended, so its folder must exist first.
  std::filesystem::create_directories(dir.path() / "fx.d");
  const std::string out = (dir.path() / "fx.d" / "sfx").string();
  const ProgramResult files = run({"--render-sfx", "all", "--game-dir", game, "--render-audio-out", out});
  EXPECT_EQ(files.out, "render-sfx: SFX_HIT -> " + out + "_SFX_HIT\nrender-sfx: SFX_JUMP_APEX -> " + out +
                           "_SFX_JUMP_APEX\nrender-sfx: SFX_GENERIC -> " + out + "_SFX_GENERIC\n");
  // Effects are written at two bytes per sample: 44 + 105840 × 2 = 211724 bytes.
  EXPECT_EQ(testkit::read_text_file(out + "_SFX_HIT").size(), 44u + 105840u * 2);
  // An effect name the game does not have exits with 77, as a missing game folder does below, and
  // not as an error.
  const ProgramResult unknown = run({"--render-sfx", "SFX_NOPE", "--game-dir", game});
  EXPECT_EQ(unknown.exit_code, 77);
  EXPECT_EQ(unknown.err, "render-sfx: 'SFX_NOPE' produced nothing\n");
  const ProgramResult no_game = run({"--render-sfx", "all", "--game-dir", (dir.path() / "none").string()});
  EXPECT_EQ(no_game.exit_code, 77);
}

TEST_F(ToolModes, ListMidiPortsAlwaysSucceeds) {
  const ProgramResult r = run({"--list-midi-ports"});
  EXPECT_EQ(r.exit_code, 0);
  // Only some output is required, so the test passes whatever ports the machine has.
  EXPECT_FALSE(r.out.empty());
}

TEST(ToolHelpers, DigestAndEffectPaths) {
  // The digest of no samples is a fixed value, so any change to how the digest is made shows up
  // here.
  EXPECT_EQ(app::sample_digest({}), "14650fb0739d0383");
  // The effect name goes before the extension of the last path part. A dot in a folder name is not
  // an extension, and only the last extension of fx.tar.wav is split off.
  EXPECT_EQ(app::effect_output_path("out/sfx.wav", "SFX_HIT"), "out/sfx_SFX_HIT.wav");
  EXPECT_EQ(app::effect_output_path("out.d/fx", "SFX_HIT"), "out.d/fx_SFX_HIT");
  EXPECT_EQ(app::effect_output_path("a.b/fx.tar.wav", "X"), "a.b/fx.tar_X.wav");
}

}  // namespace
}  // namespace vardoke
