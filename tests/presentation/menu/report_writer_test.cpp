// The bug report's folder rule, its atomic writing and the exact text of report.md.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "options/version.h"
#include "presentation/menu/report/bug_report.h"
#include "support/golden_switch.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

namespace fs = std::filesystem;
using testkit::ScopedEnv;
using testkit::TempDir;

fs::path golden_path(const std::string& name) {
  return fs::path(VARDOKE_TEST_SOURCE_DIR) / "tests/presentation/menu/golden" / name;
}

// The build stamp changes with every build; goldens hold a fixed word in its place.
std::string stable_text(std::string text) {
  const std::string stamp = options::build_id();
  for (std::size_t at; (at = text.find(stamp)) != std::string::npos;) text.replace(at, stamp.size(), "BUILD");
  return text;
}

void expect_golden(const std::string& name, const std::string& text) {
  const fs::path path = golden_path(name);
  if (testkit::updating_goldens()) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  EXPECT_EQ(testkit::read_text_file(path), text) << name;
}

systems::SystemsState busy_state() {
  systems::SystemsState s;
  s.screen = 12;
  s.player_x = 140;
  s.player_y = 96;
  s.cave_flag = 1;
  s.cave_index = 2;
  s.energy = 7;
  s.lives = 4;
  s.food_count = 13;
  s.score = 4520;
  s.timer = 61;
  s.frame_counter = 33;
  s.god_mode = 1;
  // 25 active ones (types from 1 to 40, 17 among them, and five above 200) and two inactive ones that never show.
  for (int i = 0; i < 27; ++i) {
    core::Entity e;
    e.type = static_cast<std::uint8_t>(i < 25 ? 40 - (i * 23) % 40 : 5);
    if (i == 3) e.type = 17;
    if (i >= 20 && i < 25) e.type = static_cast<std::uint8_t>(200 + i);  // the five cut off the list
    e.x = 10 * i;
    e.y = 5 + i;
    e.home_x = 300 - i;
    e.state = i % 7;
    e.visible = static_cast<std::uint8_t>(i % 2);
    e.active = i < 25 ? 1 : 0;
    s.entities.push_back(e);
  }
  return s;
}

BugReportInput platform_input(const systems::SystemsState& s, const FrameBuffer& frame) {
  BugReportInput in;
  in.state = &s;
  in.frame = &frame;
  in.display_level = 3;
  in.internal_level = 5;
  in.notes = {"collision", "sometimes", "Fell through\nthe ledge"};
  return in;
}

TEST(ActiveEntities, SortsActiveOnesByTypeHomeAndPosition) {
  systems::SystemsState s;
  auto add = [&](int type, int hx, int x, std::uint8_t active) {
    core::Entity e;
    e.type = static_cast<std::uint8_t>(type);
    e.home_x = hx;
    e.x = x;
    e.active = active;
    s.entities.push_back(e);
  };
  add(9, 5, 1, 1);
  add(3, 7, 0, 1);
  add(3, 2, 9, 1);
  add(1, 0, 0, 0);
  add(3, 2, 4, 1);
  const auto list = active_entities(s);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], &s.entities[4]);
  EXPECT_EQ(list[1], &s.entities[2]);
  EXPECT_EQ(list[2], &s.entities[1]);
  EXPECT_EQ(list[3], &s.entities[0]);
}

TEST(ReportText, PlatformLevelWithTwentyFiveEntities) {
  const systems::SystemsState s = busy_state();
  const FrameBuffer frame;
  BugReportInput in = platform_input(s, frame);
  in.display = {true, 1280, 800, 320, 200, true, true, 4, "widescreen", true, 40, 400, 6};
  in.presented_shot = true;
  const std::string text = report_md_text(in, active_entities(s), "2026-12-15T04:41:00", {true, true, true});
  EXPECT_NE(text.find("| (and 5 more not shown) |\n"), std::string::npos);
  EXPECT_NE(text.find("| 0x11 | UNKNOWN |"), std::string::npos);
  EXPECT_NE(text.find("| 0x28 | UNKNOWN |"), std::string::npos);
  expect_golden("report_platform.md", stable_text(text));
}

TEST(ReportText, BossFight) {
  systems::SystemsState s;
  s.player_x = 60;
  s.player_y = 150;
  s.lives = 2;
  s.score = 900;
  const FrameBuffer frame;
  BugReportInput in;
  in.state = &s;
  in.frame = &frame;
  in.display_level = 2;
  in.internal_level = 2;
  in.is_boss = true;
  in.boss_health = 130;
  in.fight_frame = 777;
  const std::string text = report_md_text(in, {}, "2026-12-15T04:41:00", {true, true, true});
  EXPECT_EQ(text.find("screenshot_collision"), std::string::npos);
  EXPECT_NE(text.find("**Tag:** f5\n"), std::string::npos);
  EXPECT_NE(text.find("(describe the bug - what you expected, what you saw, how to reproduce)"), std::string::npos);
  expect_golden("report_boss.md", stable_text(text));
}

struct DisplayCase {
  const char* name;
  DisplayInfo display;
};

TEST(ReportText, EachDisplayCase) {
  const DisplayCase cases[] = {
      {"report_display_window.md", {true, 640, 0, 0, 0, false, false, 1, "", false, 0, 320, 1}},
      {"report_display_keep.md", {true, 1920, 1080, 320, 200, true, true, 3, "keep", false, 0, 320, 4}},
      {"report_display_classic_wide.md", {true, 1280, 720, 0, 0, false, false, 1, "widescreen", false, 0, 320, 2}},
      {"report_display_narrow.md", {true, 1280, 800, 0, 0, false, true, 4, "widescreen", false, 0, 320, 8}},
  };
  systems::SystemsState s;
  const FrameBuffer frame;
  for (const DisplayCase& c : cases) {
    BugReportInput in = platform_input(s, frame);
    in.display = c.display;
    expect_golden(c.name, stable_text(report_md_text(in, active_entities(s), "2026-12-15T04:41:00", {})));
  }
}

TEST(ReportText, DescriptionIsCappedAtTheEditorsLimits) {
  systems::SystemsState s;
  const FrameBuffer frame;
  BugReportInput in = platform_input(s, frame);
  in.notes.description = std::string(100, '\n') + "end";
  std::string text = report_md_text(in, {}, "t", {});
  EXPECT_EQ(text.find("end"), std::string::npos);
  in.notes.description = std::string(5000, 'a');
  text = report_md_text(in, {}, "t", {});
  EXPECT_NE(text.find(std::string(2000, 'a') + "\n"), std::string::npos);
  EXPECT_EQ(text.find(std::string(2001, 'a')), std::string::npos);
}

TEST(ReportFolder, ExpandsOnlyALeadingTilde) {
  ScopedEnv home("HOME", "/home/p");
  EXPECT_EQ(expand_home_path("~"), "/home/p");
  EXPECT_EQ(expand_home_path("~/bugs"), "/home/p/bugs");
  EXPECT_EQ(expand_home_path("~\\bugs"), "/home/p\\bugs");
  EXPECT_EQ(expand_home_path("~other/bugs"), "~other/bugs");
  EXPECT_EQ(expand_home_path("/abs/~"), "/abs/~");
  EXPECT_EQ(expand_home_path(""), "");
  ScopedEnv no_home("HOME", nullptr);
  ScopedEnv profile("USERPROFILE", "/users/p");
  EXPECT_EQ(expand_home_path("~/bugs"), "/users/p/bugs");
}

TEST(ReportFolder, HomeExpansionAndTheOrderOfChoices) {
  TempDir home;
  ScopedEnv h("HOME", home.path().string().c_str());
  ScopedEnv up("USERPROFILE", nullptr);
  configured_bug_report_dir().clear();
  {
    ScopedEnv bug("VARDOKE_BUG_DIR", "~/mine");
    EXPECT_EQ(resolve_bug_report_dir(), home.path().string() + "/mine");
  }
  EXPECT_EQ(expand_home_path("~x"), "~x");
  EXPECT_EQ(expand_home_path("~"), home.path().string());
  {
    ScopedEnv bug("VARDOKE_BUG_DIR", "");
    configured_bug_report_dir() = "/set/here";
    EXPECT_EQ(resolve_bug_report_dir(), "/set/here");
    configured_bug_report_dir().clear();
    EXPECT_EQ(resolve_bug_report_dir(), (home.path() / "vardoke" / "bug_reports").string());
  }
  ScopedEnv no_home("HOME", nullptr);
  ScopedEnv bug("VARDOKE_BUG_DIR", "~/mine");
  EXPECT_EQ(resolve_bug_report_dir(), "~/mine");
  ScopedEnv none("VARDOKE_BUG_DIR", nullptr);
  EXPECT_EQ(resolve_bug_report_dir(), "bug_reports");
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(BugCapture, WritesAFolderAndNeverReplacesAnEarlierOne) {
  TempDir dir;
  ScopedEnv bug("VARDOKE_BUG_DIR", (dir.path() / "b").string().c_str());
  systems::SystemsState s = busy_state();
  const FrameBuffer frame;
  const std::vector<formats::Sprite> sprites;
  BugReportInput in = platform_input(s, frame);
  in.sprites = &sprites;
  const std::string first = capture_bug_report(in);
  const std::string second = capture_bug_report(in);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(names_in(first), (std::vector<std::string>{"report.md", "screenshot.png", "screenshot_collision.png",
                                                        "screenshot_entities.png"}));
  EXPECT_NE(fs::path(first).filename().string().find("_L3_S12"), std::string::npos);
  const auto all = names_in(dir.path() / "b");
  ASSERT_EQ(all.size(), 2u);  // no work folder left behind
  EXPECT_NE(testkit::read_text_file(fs::path(first) / "report.md").find("Fell through\nthe ledge"), std::string::npos);
}

TEST(BugCapture, BlockedFolderFallsBackThenFailsWithNothingWritten) {
  TempDir dir;
  dir.write("blocked", std::string_view("file"));
  ScopedEnv bug("VARDOKE_BUG_DIR", (dir.path() / "blocked" / "b").string().c_str());
  ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "cfg").string().c_str());
  const systems::SystemsState s;
  const FrameBuffer frame;
  const BugReportInput in = platform_input(s, frame);
  const std::string folder = capture_bug_report(in);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(fs::path(folder).parent_path(), dir.path() / "cfg" / "vardoke" / "bug_reports");

  ScopedEnv xdg_blocked("XDG_CONFIG_HOME", (dir.path() / "blocked" / "cfg").string().c_str());
  EXPECT_EQ(capture_bug_report(in), "");
}

// A child whose files may not grow past a few KB: the first picture fails, the folder goes.
TEST(BugCapture, FullDiskLeavesNoFolder) {
  TempDir dir;
  const fs::path base = dir.path() / "b";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    setenv("VARDOKE_BUG_DIR", base.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir.path() / "cfg").c_str(), 1);
    systems::SystemsState s;
    FrameBuffer frame;
    for (std::size_t i = 0; i < frame.rgba.size(); ++i) frame.rgba[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
    BugReportInput in = platform_input(s, frame);
    _exit(capture_bug_report(in).empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(names_in(base).empty());
}

}  // namespace
}  // namespace vardoke::presentation
