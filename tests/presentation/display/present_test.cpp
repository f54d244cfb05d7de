/*
 * Tests present_renderer under the options given to configure_present: frame dumps to a directory
 * with a rate limit and a frames.txt log, swap time summed into swap_ms_total, and a gap trace
 * that reports long gaps between presents with the upscale jobs recorded between them.
 * parse_gap_trace_ms is checked on its own. The fixture installs a fake process clock and a 16x10
 * software renderer, and TearDown resets the options before removing the clock.
 */
#include "presentation/display/present.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "enhance/upscale_stats.h"
#include "presentation/display/fake_clock.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

// A software renderer drawing into a small surface, the fake clock as the process clock, and the
// present options put back afterwards.
class PresentTest : public testing::Test {
 protected:
  void SetUp() override {
    set_process_clock(&clock);
    target = SDL_CreateRGBSurfaceWithFormat(0, 16, 10, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    // An empty configuration also switches the gap trace off, as the gap trace test checks.
    configure_present({});
    set_process_clock(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }

  int dumps() const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      // Counts only .bmp files, so frames.txt is not counted.
      n += entry.path().extension() == ".bmp" ? 1 : 0;
    }
    return n;
  }

  FakeClock clock;
  testkit::TempDir dir;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(PresentTest, DumpsAtMostSixtyFramesASecond) {
  // Dumps into the temp directory, with a gap threshold of 0.
  configure_present({dir.path().string(), 0});
  present_renderer(renderer);
  clock.advance_ms(10);
  // Only 10 ms after the first dump, so this frame is not dumped.
  present_renderer(renderer);
  EXPECT_EQ(dumps(), 1);
  clock.advance_ms(7);  // 17 ms after the first dump
  present_renderer(renderer);
  EXPECT_EQ(dumps(), 2);
  const std::string log = testkit::read_text_file(dir.path() / "frames.txt");
  const std::string first = log.substr(0, log.find('\n'));
  EXPECT_EQ(first.substr(0, 4), "out_");
  // Each log line starts with a 13-character file name, "out_", five more characters and ".bmp",
  // then a space.
  EXPECT_EQ(first.substr(9, 5), ".bmp ");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / first.substr(0, 13)));
}

TEST_F(PresentTest, FailedDumpIsNotLogged) {
  // The directory does not exist, so the dump fails and nothing is logged.
  configure_present({(dir.path() / "missing").string(), 0});
  present_renderer(renderer);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing" / "frames.txt"));
}

TEST_F(PresentTest, SwapTimeIsSummed) {
  clock.set_step_per_read(20'000);  // 2 ms between the two readings around the present
  const double before = swap_ms_total;
  present_renderer(renderer);
  EXPECT_DOUBLE_EQ(swap_ms_total - before, 2.0);
}

TEST_F(PresentTest, GapTraceListsLongGapsAndTheirBigUpscales) {
  // No dump directory and a 16.7 ms gap threshold; this turns on enhance::gap_trace_on.
  configure_present({"", 16.7});
  EXPECT_TRUE(enhance::gap_trace_on.load());
  testing::internal::CaptureStderr();
  // Presents take the recorded jobs, so this one does not show in the later gap line.
  enhance::record_upscale_job(320, 200, 2, 0.5);
  present_renderer(renderer);  // the first present prints only when it came, counted from the start
  clock.advance_ms(10);
  present_renderer(renderer);  // short gap: nothing
  clock.advance_ms(20);
  enhance::record_upscale_job(320, 200, 2, 0.5);  // listed for its size
  enhance::record_upscale_job(10, 10, 2, 0.25);   // small and quick: counted, not listed
  enhance::record_upscale_job(8, 8, 3, 1.5);      // listed for its time
  present_renderer(renderer);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::size_t first_line = err.find('\n') + 1;
  EXPECT_EQ(err.rfind("gap-trace: first present ", 0), 0u) << err;
  // The first line ends with " ms after start\n", which is 16 characters.
  EXPECT_EQ(err.substr(0, first_line).find(" ms after start\n"), first_line - 16) << err;
  // The 20 ms gap beats 16.7. The upscale time sums all three jobs, 0.5 + 0.25 + 1.5 = 2.25,
  // printed as 2.2.
  EXPECT_EQ(err.substr(first_line), "gap-trace: present 3 gap 20.0 ms upscale 2.2 ms [320x200 x2 0.5] [8x8 x3 1.5]\n");
  EXPECT_TRUE(enhance::take_upscale_jobs().empty());
  configure_present({});
  EXPECT_FALSE(enhance::gap_trace_on.load());
}

TEST(GapTraceSwitch, OnlyWholeDecimalNumbersAboveZero) {
  // Only plain digits with an optional point give a value above zero; a sign, exponent, unit,
  // leading space, bare "." or zero all give 0.
  const std::pair<const char*, double> cases[] = {{"16.7", 16.7}, {"20", 20.0}, {"abc", 0}, {"5ms", 0},
                                                  {"", 0},        {"0", 0},     {"-5", 0},  {"1e3", 0},
                                                  {" 5", 0},      {".", 0},     {"0.5", 0.5}};
  for (const auto& [text, want] : cases) EXPECT_DOUBLE_EQ(parse_gap_trace_ms(text), want) << text;
  EXPECT_EQ(parse_gap_trace_ms(nullptr), 0);
}

}  // namespace
}  // namespace vardoke::presentation
