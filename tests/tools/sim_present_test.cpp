// vardoke-sim --present shows the run in a window through the game's presenters (SDL's dummy driver)
// and must leave the run itself untouched.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "support/png_io.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

// Reads the file whole as bytes, so traces and PNGs compare exactly; a file that cannot be opened
// gives an empty string.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// getline splits on '\n': a last line without a newline still counts, and a closing newline adds
// no empty entry, so a 12-line draw log gives 12 entries.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

using Env = std::vector<std::pair<std::string, std::string>>;

class SimPresent : public ::testing::Test {
 protected:
  // Puts the game folder, level 1 and the walk replay ahead of the caller's arguments, and always
  // adds SDL_VIDEODRIVER=dummy, after any caller entries, so --present opens no real window.
  testkit::ProgramResult sim(std::vector<std::string> args, Env env = {}) {
    args.insert(args.begin(), {"--game-dir", game, "--level", "1", "--replay", replay});
    env.emplace_back("SDL_VIDEODRIVER", "dummy");
    return testkit::run_program(SIM_BIN, args, env);
  }
  std::string path(const char* name) const { return (dir.path() / name).string(); }

  // dir is declared before game and replay; members initialise in declaration order, so the temp
  // folder exists before write_synthetic_game fills its "game" subfolder.
  testkit::TempDir dir;
  std::string game = testkit::write_synthetic_game(dir.path() / "game").string();
  std::string replay = std::string(VARDOKE_SCENARIO_DIR) + "/walk_jump_edge.replay.jsonl";
};

// plain is a mode's run without presenting, present the same rule options plus --present and its
// window settings; the test appends the same trace and frame count to both.
struct TraceCase {
  const char* name;
  std::vector<std::string> plain;
  std::vector<std::string> present;
};

class SimPresentTrace : public SimPresent, public ::testing::WithParamInterface<TraceCase> {};

// Each mode's presented 60-frame trace must equal, byte for byte, the plain run's: presenting may
// change nothing the rules see.
TEST_P(SimPresentTrace, EqualsThePlainRun) {
  const TraceCase& c = GetParam();
  std::vector<std::string> plain = c.plain;
  plain.insert(plain.end(), {"--trace", path("plain.jsonl"), "--frames", "60"});
  ASSERT_EQ(0, sim(plain).exit_code);
  std::vector<std::string> shown = c.present;
  shown.insert(shown.end(), {"--trace", path("shown.jsonl"), "--frames", "60"});
  const auto run = sim(shown);
  ASSERT_EQ(0, run.exit_code) << run.err;
  // The dummy driver named on stdout shows video was opened for the presented run.
  EXPECT_NE(std::string::npos, run.out.find("video: driver dummy"));
  EXPECT_EQ(file_text(path("plain.jsonl")), file_text(path("shown.jsonl")));
}

// The name lambda gives each case's suffix, e.g.
// Modes/SimPresentTrace.EqualsThePlainRun/hd_smooth. The HD plain lists carry only --enhanced, so
// scale, profile, window and smoothing must all leave the trace alone.
INSTANTIATE_TEST_SUITE_P(
    Modes, SimPresentTrace,
    ::testing::Values(
        TraceCase{"classic", {}, {"--present", "--window", "320x200"}},
        TraceCase{"hd", {"--enhanced"}, {"--enhanced", "--scale", "2", "--profile", "eagle", "--window", "640x400", "--present"}},
        TraceCase{"hd_smooth",
                  {"--enhanced"},
                  {"--enhanced", "--scale", "2", "--profile", "eagle", "--window", "640x400", "--present", "--smooth", "4"}}),
    [](const ::testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

TEST_F(SimPresent, DirtyUploadsVerifyAndTheDrawLogCountsSubframes) {
  const std::vector<std::string> hd = {"--enhanced", "--scale", "2", "--profile", "eagle", "--window", "640x400",
                                       "--present", "--frames", "12"};
  // Once with no smoothing, once with four subframes. Both passes write the same draw.jsonl, and
  // the second expects exactly 48 lines, so nothing from the first pass may remain.
  for (const char* smooth : {"0", "4"}) {
    std::vector<std::string> args = hd;
    args.insert(args.end(), {"--smooth", smooth});
    // The three switches ask for the dirty-upload check report, the frame-stats line and a draw
    // log of one JSON line per drawn frame or subframe.
    const auto run = sim(args, {{"VARDOKE_DIRTY_VERIFY", "1"}, {"VARDOKE_FRAME_STATS", "1"},
                                {"VARDOKE_DRAW_LOG", path("draw.jsonl")}});
    ASSERT_EQ(0, run.exit_code) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("dirty-verify: checked=")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(" mismatches=0\n")) << run.err;
    // These are absence checks: a count printed as zero fails them, so in 12 frames partial
    // uploads, partial dirty frames and overlay skips must each occur at least once.
    EXPECT_EQ(std::string::npos, run.err.find(" partial=0 ")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("frame-stats L1:")) << run.err;
    EXPECT_EQ(std::string::npos, run.err.find(" dirty_partial=0 ")) << run.err;
    EXPECT_EQ(std::string::npos, run.err.find(" ov_skipped=0 ")) << run.err;
    const auto lines = lines_of(file_text(path("draw.jsonl")));
    if (std::string(smooth) == "0") {
      ASSERT_EQ(12u, lines.size());
      EXPECT_EQ(0u, lines[5].find("{\"f\":5,\"sub\":0,"));
    } else {
      ASSERT_EQ(48u, lines.size());
      for (int sub = 1; sub <= 4; ++sub) {
        EXPECT_EQ(0u, lines[static_cast<std::size_t>(20 + sub - 1)].find("{\"f\":5,\"sub\":" + std::to_string(sub) + ","));
      }
    }
  }
}

// 41 frames run (0..40), so frame 40 is presented. The second run differs only by VARDOKE_DIRTY=0,
// and the two PNGs must match byte for byte.
TEST_F(SimPresent, ShotIsTheSameWithoutDirtyUploads) {
  const std::vector<std::string> hd = {"--enhanced", "--scale", "2", "--profile", "eagle", "--window", "640x400",
                                       "--present", "--smooth", "4", "--frames", "41"};
  std::vector<std::string> a = hd;
  a.insert(a.end(), {"--present-shot", "40", path("a.png")});
  ASSERT_EQ(0, sim(a).exit_code);
  std::vector<std::string> b = hd;
  b.insert(b.end(), {"--present-shot", "40", path("b.png")});
  ASSERT_EQ(0, sim(b, {{"VARDOKE_DIRTY", "0"}}).exit_code);
  const auto picture = testkit::read_png(path("a.png"));
  ASSERT_TRUE(picture.has_value());
  // The shot has the window's size, 640x400, not the game's 320x200.
  EXPECT_EQ(640, picture->width);
  EXPECT_EQ(400, picture->height);
  EXPECT_EQ(file_text(path("a.png")), file_text(path("b.png")));
}

TEST_F(SimPresent, ShotOfAFrameNeverPresentedFails) {
  // With --frames 5 only frames 0..4 are presented, so frame 9 fails with exit 1, a run failure,
  // not the 2 of a refused argument.
  const auto run = sim({"--present", "--window", "320x200", "--frames", "5", "--present-shot", "9", path("c.png")});
  EXPECT_EQ(1, run.exit_code);
  EXPECT_NE(std::string::npos, run.err.find("frame 9 was not presented")) << run.err;
}

TEST_F(SimPresent, BadValuesAreRejected) {
  // Exit 2 for a window size with no height, a negative smoothing count and an aspect name the
  // tool does not take.
  EXPECT_EQ(2, sim({"--present", "--window", "320"}).exit_code);
  EXPECT_EQ(2, sim({"--present", "--smooth", "-1"}).exit_code);
  EXPECT_EQ(2, sim({"--present", "--aspect", "wide"}).exit_code);
}

// The shared widescreen options; the window given decides margin and canvas, and callers append
// frames, trace and shot.
std::vector<std::string> widescreen(const char* window) {
  return {"--enhanced", "--scale", "2", "--profile", "eagle", "--present", "--aspect", "widescreen", "--window", window};
}

// The walk crosses from screen 0 into screen 1 at frame 50.
TEST_F(SimPresent, WidescreenShowsTheNeighboursWithVerifiedCachesAndTheSameTrace) {
  // The reference trace: the same 56 frames with --enhanced only, covering the crossing at frame
  // 50.
  ASSERT_EQ(0, sim({"--enhanced", "--trace", path("plain.jsonl"), "--frames", "56"}).exit_code);
  // Created before the run; the steady-frame dumps are written into it.
  std::filesystem::create_directories(path("steady"));
  std::vector<std::string> args = widescreen("2560x1080");
  args.insert(args.end(), {"--frames", "56", "--trace", path("wide.jsonl"), "--present-shot", "55",
                           path("wide.png")});
  const auto run = sim(args, {{"VARDOKE_WS_DEBUG", "1"}, {"VARDOKE_BG_CACHE_VERIFY", "1"}, {"VARDOKE_DIRTY_VERIFY", "1"},
                              {"VARDOKE_DUMP_STEADY", path("steady")}});
  ASSERT_EQ(0, run.exit_code) << run.err;
  // 2560 / 1080 = 2.3704; a 200-row canvas with 77 columns of margin on each side is 320 + 2 × 77
  // = 474 wide, and 474 / 200 = 2.3700.
  EXPECT_NE(std::string::npos, run.err.find("[WS] out=2560x1080 (2.3704) -> margin=77 canvas=474x200 (2.3700)\n"));
  // Screen 1 is only reached after the crossing at frame 50, so its cache check needs all 56
  // frames.
  EXPECT_NE(std::string::npos, run.err.find("bg-cache-verify: screen 1 ok\n")) << run.err;
  EXPECT_EQ(std::string::npos, run.err.find("MISMATCH")) << run.err;
  EXPECT_NE(std::string::npos, run.err.find(" mismatches=0\n")) << run.err;
  EXPECT_EQ(std::string::npos, run.err.find(" partial=0 ")) << run.err;
  EXPECT_EQ(file_text(path("plain.jsonl")), file_text(path("wide.jsonl")));
  const auto shot = testkit::read_png(path("wide.png"));
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(2560, shot->width);
  EXPECT_EQ(1080, shot->height);
  // A steady frame is the HD wide canvas: a BMP of 948 x 400.
  const std::string bmp = file_text(path("steady") + "/steady_ws_0000.bmp");
  ASSERT_GE(bmp.size(), 26u);
  // le32 assembles a little-endian 32-bit value from four bytes; the 26-byte check above covers
  // offsets 18..25.
  const auto le32 = [&](std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint8_t>(bmp[at]) | static_cast<std::uint8_t>(bmp[at + 1]) << 8 |
                                     static_cast<std::uint8_t>(bmp[at + 2]) << 16 | static_cast<std::uint8_t>(bmp[at + 3]) << 24);
  };
  // A BMP header holds the width at offset 18 and the signed height at 22, negative for top-down
  // rows, hence abs; 948 x 400 is the 474 x 200 canvas at scale 2.
  EXPECT_EQ(948, le32(18));
  EXPECT_EQ(400, std::abs(le32(22)));
}

// The margins of the other sizes are the margin rule's own cases.
TEST_F(SimPresent, WidescreenSaysWhenTheWindowIsTooNarrowOrTooWide) {
  // 1920x1200 has aspect 1.60, narrower than 16:9. The first find equalling the last rfind means
  // the notice is printed once in the run, not per frame.
  std::vector<std::string> narrow = widescreen("1920x1200");
  narrow.insert(narrow.end(), {"--frames", "3"});
  const auto a = sim(narrow, {{"VARDOKE_WS_DEBUG", "1"}});
  ASSERT_EQ(0, a.exit_code) << a.err;
  const auto first = a.err.find("widescreen: this window is 1920x1200 (aspect 1.60)");
  EXPECT_NE(std::string::npos, first) << a.err;
  EXPECT_EQ(first, a.err.rfind("widescreen: this window"));
  std::vector<std::string> wide = widescreen("3840x1080");
  wide.insert(wide.end(), {"--frames", "3"});
  const auto b = sim(wide, {{"VARDOKE_WS_DEBUG", "1"}});
  ASSERT_EQ(0, b.exit_code) << b.err;
  // 3840x1080 is 3.56; margin 120 gives a canvas of 320 + 2 × 120 = 560 columns, 560 / 200 = 2.8,
  // well short of the window's aspect.
  EXPECT_NE(std::string::npos, b.err.find("widescreen: display aspect wider than the tuned 16:9..21:9 range"));
  EXPECT_NE(std::string::npos, b.err.find("-> margin=120 canvas=560x200"));
}

}  // namespace
}  // namespace vardoke
