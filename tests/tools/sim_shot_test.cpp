// vardoke-sim --shot composes the run's frames and writes one of them as a PNG.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/png_io.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

// Whole file as bytes, empty when it cannot be opened; used to compare PNGs and traces exactly.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SimShot : public ::testing::Test {
 protected:
  // Only --game-dir is put first: no level, replay or video driver, so each test names its own
  // level and --shot composes frames with no window.
  testkit::ProgramResult sim(std::vector<std::string> args, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    args.insert(args.begin(), {"--game-dir", game});
    return testkit::run_program(SIM_BIN, args, env);
  }
  std::string path(const char* name) const { return (dir.path() / name).string(); }

  testkit::TempDir dir;
  std::string game = testkit::write_synthetic_game(dir.path() / "game").string();
};

// --shot 40 needs frames 0..40, hence "frames 41" on stdout. Without a scale the shot is the
// game's 320x200. Only level 1 is shot a second time, to check that the PNG repeats byte for byte.
TEST_F(SimShot, WritesTheFrameOfEveryPlatformLevelTheSameEachTime) {
  for (const char* level : {"1", "3", "5", "7"}) {
    const auto a = sim({"--level", level, "--shot", "40", path("a.png")});
    ASSERT_EQ(0, a.exit_code) << a.err;
    EXPECT_NE(a.out.find("frames 41"), std::string::npos) << a.out;
    const auto picture = testkit::read_png(path("a.png"));
    ASSERT_TRUE(picture.has_value()) << level;
    EXPECT_EQ(320, picture->width);
    EXPECT_EQ(200, picture->height);
    if (std::string(level) != "1") continue;
    ASSERT_EQ(0, sim({"--level", level, "--shot", "40", path("b.png")}).exit_code);
    EXPECT_EQ(file_text(path("a.png")), file_text(path("b.png"))) << level;
  }
}

TEST_F(SimShot, HdScalesAndDebugOverlays) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
  } cases[] = {{{"--scale", "2", "--profile", "xbrz"}, 640, 400}, {{"--scale", "4"}, 1280, 800}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--level", "1", "--shot", "6", path("hd.png")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = sim(args);
    ASSERT_EQ(0, run.exit_code) << run.err;
    const auto picture = testkit::read_png(path("hd.png"));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(c.width, picture->width);
    EXPECT_EQ(c.height, picture->height);
  }
  // Two shots of the same frame, the second with the collision overlay, compared pixel by pixel
  // below.
  ASSERT_EQ(0, sim({"--level", "1", "--shot", "40", path("plain.png")}).exit_code);
  ASSERT_EQ(0, sim({"--level", "1", "--shot", "40", path("mask.png"), "--debug-collision"}).exit_code);
  const auto plain = testkit::read_png(path("plain.png"));
  const auto mask = testkit::read_png(path("mask.png"));
  ASSERT_TRUE(plain && mask);
  // The floor's top edge is blended cyan: green and blue go up, red goes down.
  int cyan_rows = 0;
  for (int y = 0; y < 200; ++y) {
    // RGBA byte offset of pixel (300, y): four bytes per pixel, 320 pixels per row; byte 0 is red,
    // byte 2 blue.
    const std::size_t i = (static_cast<std::size_t>(y) * 320 + 300) * 4;
    // A row counts when the overlay raised blue and did not raise red; column 300 must have at
    // least 4 such rows.
    if (mask->rgba[i + 2] > plain->rgba[i + 2] && mask->rgba[i] <= plain->rgba[i]) ++cyan_rows;
  }
  EXPECT_GE(cyan_rows, 4);
}

TEST_F(SimShot, TheTraceIsTheSameWithAShotOfASwingingRun) {
  // Two presses and releases of attack, at millisecond times.
  const auto replay = dir.write("r.jsonl",
                                "{\"time_ms\":605,\"key\":\"attack\",\"action\":\"press\"}\n"
                                "{\"time_ms\":660,\"key\":\"attack\",\"action\":\"release\"}\n"
                                "{\"time_ms\":825,\"key\":\"attack\",\"action\":\"press\"}\n"
                                "{\"time_ms\":880,\"key\":\"attack\",\"action\":\"release\"}\n");
  // The plain run stops after 31 frames (0..30); the shot run has no --frames and a shot at 30, so
  // it stops after the same 31 frames and the traces are comparable.
  const auto plain = sim({"--level", "1", "--start-screen", "17", "--replay", replay.string(), "--frames", "31", "--trace", path("a.jsonl")});
  ASSERT_EQ(0, plain.exit_code) << plain.err;
  const auto shot = sim({"--level", "1", "--start-screen", "17", "--replay", replay.string(), "--trace", path("b.jsonl"), "--shot", "30",
                         path("s.png")});
  ASSERT_EQ(0, shot.exit_code) << shot.err;
  const std::string trace = file_text(path("a.jsonl"));
  // club_flag 1 shows a swing falls inside the traced frames, so the comparison covers a swinging
  // state.
  EXPECT_NE(trace.find("\"club_flag\":1"), std::string::npos);
  EXPECT_EQ(trace, file_text(path("b.jsonl")));
}

TEST_F(SimShot, ARunEndingBeforeTheFrameWritesNothing) {
  // --frames 40 ends after frame 39, so frame 40 is never composed: exit 1, no PNG left behind,
  // and the message names the frame.
  const auto run = sim({"--level", "1", "--frames", "40", "--shot", "40", path("none.png")});
  EXPECT_EQ(1, run.exit_code);
  EXPECT_FALSE(std::filesystem::exists(path("none.png")));
  EXPECT_NE(run.err.find("before frame 40"), std::string::npos) << run.err;
}

TEST_F(SimShot, AProfileWithoutA3xFormSaysSoOnce) {
  // mmpx at scale 3, over a 12-frame run.
  const auto run = sim({"--level", "1", "--scale", "3", "--profile", "mmpx", "--shot", "12", path("m.png")});
  ASSERT_EQ(0, run.exit_code) << run.err;
  // Said under the tool's own name, as its other lines are.
  const std::string notice = "vardoke-sim: hd-profile 'mmpx' has no 3x form; x3 uses Scale3x.\n";
  const std::size_t at = run.err.find(notice);
  ASSERT_NE(at, std::string::npos) << run.err;
  // A search from at + 1 finds nothing, so the notice is said once, not once per frame.
  EXPECT_EQ(run.err.find(notice, at + 1), std::string::npos) << run.err;
}

TEST_F(SimShot, BadScaleOrProfileListsTheProfiles) {
  // An unsupported scale and an unknown profile both exit 2 and print the same list of profiles.
  for (const auto& args : {std::vector<std::string>{"--scale", "7"}, std::vector<std::string>{"--profile", "blur"}}) {
    std::vector<std::string> all = {"--level", "1", "--shot", "3", path("x.png")};
    all.insert(all.end(), args.begin(), args.end());
    const auto run = sim(all);
    EXPECT_EQ(2, run.exit_code);
    EXPECT_NE(run.err.find("native, retro, smooth, eagle, xbrz, mmpx, omniscale"), std::string::npos) << run.err;
  }
}

TEST_F(SimShot, BackgroundCacheVerifyReportsTheFirstReuseOnce) {
  // The check line must appear, and only once, for screen 0 at scale 2 within 21 frames.
  const auto run = sim({"--level", "1", "--scale", "2", "--shot", "20", path("v.png")}, {{"VARDOKE_BG_CACHE_VERIFY", "1"}});
  ASSERT_EQ(0, run.exit_code) << run.err;
  const std::string line = "bg-cache-verify: 320 screen 0 ok\n";
  const auto first = run.err.find(line);
  ASSERT_NE(first, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(line, first + 1), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vardoke
