// The bug report's folder rule, its atomic writing and the exact text of report.md.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string_view>

#include "options/version.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/render/png_file.h"
#include "support/ended_process.h"
#include "support/golden_switch.h"
#include "support/scoped_env.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

namespace fs = std::filesystem;
using testkit::ScopedEnv;
using testkit::TempDir;

// Text goldens live in the source tree beside the picture goldens.
fs::path golden_path(const std::string& name) {
  return fs::path(VARDOKE_TEST_SOURCE_DIR) / "tests/presentation/menu/golden" / name;
}

// The build stamp changes with every build; goldens hold a fixed word in its place.
std::string stable_text(std::string text) {
  // Every occurrence of the build stamp becomes "BUILD". Each search starts again from the
  // beginning of the text.
  const std::string stamp = options::build_id();
  for (std::size_t at; (at = text.find(stamp)) != std::string::npos;) text.replace(at, stamp.size(), "BUILD");
  return text;
}

// When goldens are being updated, the file is rewritten before the comparison, so that run passes
// and leaves the new text on disk. Otherwise the stored text must match exactly.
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
    // For i below 25 the type is 40 - (i*23)%40: i=0 gives 40, i=1 gives 17 and i=2 gives 34. The
    // two inactive entities get type 5.
    e.type = static_cast<std::uint8_t>(i < 25 ? 40 - (i * 23) % 40 : 5);
    // i=3 would give 11. Forced to 17, it gives two active entities of type 17 (i=1 and i=3).
    if (i == 3) e.type = 17;
    // Types 220 to 224 are the highest, so sorting by type puts these five last.
    if (i >= 20 && i < 25) e.type = static_cast<std::uint8_t>(200 + i);  // the five cut off the list
    e.x = 10 * i;
    e.y = 5 + i;
    e.home_x = 300 - i;
    // state cycles through 0 to 6, and visible alternates 0 and 1, so the table shows both values
    // of each.
    e.state = i % 7;
    e.visible = static_cast<std::uint8_t>(i % 2);
    e.active = i < 25 ? 1 : 0;
    s.entities.push_back(e);
  }
  return s;
}

// display_level 3 and busy_state's screen 12 are what give the folder-name part "_L3_S12" checked
// later. The notes are tag, repro and description, in that order.
BugReportInput platform_input(const systems::SystemsState& s, const FrameBuffer& frame) {
  BugReportInput in;
  in.state = &s;
  in.frame = &frame;
  in.display_level = 3;
  in.internal_level = 5;
  in.notes = {"collision", "sometimes", "Fell through\nthe ledge"};
  return in;
}

// Only active entities are listed, ordered by type, then home_x, then x. Here type 3 with home 2
// comes first: x 4 ([4]), then x 9 ([2]), then home 7 ([1]), then type 9 ([0]). The inactive [3]
// is left out.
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
  // A fixed timestamp keeps the golden text the same from run to run.
  const std::string text = report_md_text(in, active_entities(s), "2026-12-15T04:41:00", {true, true, true});
  EXPECT_NE(text.find("| (and 5 more not shown) |\n"), std::string::npos);
  // Types with no known name appear in hex with UNKNOWN. 17 shows as 0x11 and 40 as 0x28.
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
  // With no notes filled in, the description section holds its placeholder sentence. The boss
  // report does not link a collision picture.
  const std::string text = report_md_text(in, {}, "2026-12-15T04:41:00", {true, true, true});
  EXPECT_EQ(text.find("screenshot_collision"), std::string::npos);
  EXPECT_NE(text.find("**Tag:** f5\n"), std::string::npos);
  EXPECT_NE(text.find("(describe the bug - what you expected, what you saw, how to reproduce)"), std::string::npos);
  expect_golden("report_boss.md", stable_text(text));
}

// A golden file name paired with the display facts that should produce it.
struct DisplayCase {
  const char* name;
  DisplayInfo display;
};

// The state is empty, so these goldens differ only in their display sections.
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
  // 100 newlines come before "end", so the line cap cuts the description before "end" is reached.
  in.notes.description = std::string(100, '\n') + "end";
  std::string text = report_md_text(in, {}, "t", {});
  EXPECT_EQ(text.find("end"), std::string::npos);
  // 5000 characters on one line are cut to 2000, followed by the newline that ends the
  // description.
  in.notes.description = std::string(5000, 'a');
  text = report_md_text(in, {}, "t", {});
  EXPECT_NE(text.find(std::string(2000, 'a') + "\n"), std::string::npos);
  EXPECT_EQ(text.find(std::string(2001, 'a')), std::string::npos);
}

// What the player typed shows as text: it can neither add sections nor pull in a picture or HTML,
// whatever backticks it holds; the form's other values stay plain text in their line.
TEST(ReportText, ThePlayersTextIsShownAsText) {
  systems::SystemsState s;
  const FrameBuffer frame;
  BugReportInput in = platform_input(s, frame);
  in.notes.tag = "**big** <img src=x>\n## Forged";
  in.notes.repro = "once|twice";
  in.notes.description =
      "## Resolution\n![x](http://example.invalid/x.png)\n<img src=\"http://example.invalid/y.png\">\n"
      "```\nclosed?\n````\n~~~\n    indented";
  in.display.valid = true;
  in.display.aspect = "<b>wide</b>";
  const std::string text = report_md_text(in, {}, "t", {});
  // The fence is five backticks long, so the four-backtick line inside the description cannot
  // close it.
  const std::string fence(5, '`');
  EXPECT_NE(text.find("## What happened\n\n" + fence + "text\n" + in.notes.description + "\n" + fence + "\n\n"),
            std::string::npos)
      << text;
  // Markdown and HTML characters outside the fence are escaped with backslashes. The tag's newline
  // becomes a space, so "## Forged" stays on the tag's line.
  EXPECT_NE(text.find("**Tag:** \\*\\*big\\*\\* \\<img src=x\\> \\#\\# Forged\n"), std::string::npos) << text;
  EXPECT_NE(text.find("**Reproducibility:** once\\|twice\n"), std::string::npos) << text;
  EXPECT_NE(text.find("| Aspect setting | \\<b\\>wide\\</b\\> |"), std::string::npos) << text;
  // Outside the fence, the only headings are the report's own.
  const auto headings_outside_fences = [](const std::string& report) {
    std::vector<std::string> headings;
    std::string fence_open;
    for (std::size_t at = 0; at < report.size();) {
      // The last line may have no newline, and find then returns npos. Taking the min with the
      // size keeps end in range and ends the loop.
      const std::size_t end = std::min(report.find('\n', at), report.size());
      const std::string line = report.substr(at, end - at);
      at = end + 1;
      if (fence_open.empty() && line.starts_with("```")) {
        fence_open = line.substr(0, line.find_first_not_of('`'));
      } else if (!fence_open.empty() && line.size() >= fence_open.size() &&
                 line.find_first_not_of('`') == std::string::npos) {  // a closing fence
        fence_open.clear();
      } else if (fence_open.empty() && line.starts_with("#")) {
        headings.push_back(line);
      }
    }
    // Every fence the report opens is also closed.
    EXPECT_TRUE(fence_open.empty());
    return headings;
  };
  BugReportInput plain = in;
  plain.notes = {};
  // The same headings as a report with empty notes means the player's text added none.
  EXPECT_EQ(headings_outside_fences(text), headings_outside_fences(report_md_text(plain, {}, "t", {})));
}

// The count is one block, plus each file rounded up to whole blocks. For 1, 4096 and 4097 bytes
// that is 4096 + 4096 + 4096 + 8192. 12000 bytes in 512-byte blocks take 24 blocks, 12288 bytes.
TEST(ReportSpace, EachFileTakesWholeBlocks) {
  struct Case {
    std::vector<std::uint64_t> sizes;
    std::uint64_t block;
    std::uint64_t need;
  } cases[] = {
      {{}, 4096, 4096},
      {{0}, 4096, 4096},
      {{1, 4096, 4097}, 4096, 4096 + 4096 + 4096 + 8192},
      {{12000}, 512, 512 + 12288},
      {{100}, 0, 8192},  // no block size known: 4 KB
  };
  for (const Case& c : cases) EXPECT_EQ(report_bytes_needed(c.sizes, c.block), c.need);
}

// An environment of HOME and USERPROFILE alone (null: unset).
core::EnvLookup homes(const char* home, const char* profile) {
  return [home, profile](const char* name) -> const char* {
    if (std::string_view(name) == "HOME") return home;
    if (std::string_view(name) == "USERPROFILE") return profile;
    return nullptr;
  };
}

TEST(ReportFolder, ExpandsOnlyALeadingTilde) {
  const core::EnvLookup home = homes("/home/p", "/users/p");
  EXPECT_EQ(expand_home_path("~", home), "/home/p");
  EXPECT_EQ(expand_home_path("~/bugs", home), "/home/p/bugs");
  EXPECT_EQ(expand_home_path("~\\bugs", home), "/home/p\\bugs");
  EXPECT_EQ(expand_home_path("~other/bugs", home), "~other/bugs");
  EXPECT_EQ(expand_home_path("/abs/~", home), "/abs/~");
  EXPECT_EQ(expand_home_path("", home), "");
  // An unset or empty HOME falls through to USERPROFILE. With neither set, the path stays
  // unexpanded and home_folder is empty.
  EXPECT_EQ(expand_home_path("~/bugs", homes(nullptr, "/users/p")), "/users/p/bugs");
  EXPECT_EQ(expand_home_path("~/bugs", homes("", "/users/p")), "/users/p/bugs");
  EXPECT_EQ(expand_home_path("~/bugs", homes(nullptr, nullptr)), "~/bugs");
  EXPECT_EQ(home_folder(homes(nullptr, nullptr)), "");
}

// The folders as the program works them out where it starts, from the environment the test sets.
BugReportFolders folders_now(const std::string& setting = "") {
  // Reads the real environment through getenv, so the ScopedEnv values set by each test are seen.
  return bug_report_folders([](const char* name) -> const char* { return std::getenv(name); }, setting);
}

TEST(ReportFolder, HomeExpansionAndTheOrderOfChoices) {
  TempDir home;
  ScopedEnv h("HOME", home.path().string().c_str());
  ScopedEnv up("USERPROFILE", nullptr);
  {
    ScopedEnv bug("VARDOKE_BUG_DIR", "~/mine");
    // A non-empty VARDOKE_BUG_DIR wins over the setting, and its tilde is expanded too.
    EXPECT_EQ(folders_now("/set/here").chosen.string(), home.path().string() + "/mine");
  }
  {
    // The folders and the expansion read the same home.
    ScopedEnv profile("USERPROFILE", "/users/p");
    ScopedEnv bug("VARDOKE_BUG_DIR", nullptr);
    // With both set, "~" still expands to HOME, not to USERPROFILE.
    EXPECT_EQ(folders_now("~").chosen.string(), home.path().string());
    EXPECT_EQ(folders_now("~x").chosen.string(), "~x");
  }
  {
    // An empty VARDOKE_BUG_DIR counts as unset: the setting is used, and without a setting the
    // default is HOME/vardoke/bug_reports.
    ScopedEnv bug("VARDOKE_BUG_DIR", "");
    EXPECT_EQ(folders_now("/set/here").chosen.string(), "/set/here");
    EXPECT_EQ(folders_now("~/set").chosen.string(), home.path().string() + "/set");
    EXPECT_EQ(folders_now().chosen.string(), (home.path() / "vardoke" / "bug_reports").string());
  }
  ScopedEnv no_home("HOME", nullptr);
  ScopedEnv bug("VARDOKE_BUG_DIR", "~/mine");
  // With no home, "~/mine" is used as written. With nothing set at all, the folder is the relative
  // "bug_reports".
  EXPECT_EQ(folders_now().chosen.string(), "~/mine");
  ScopedEnv none("VARDOKE_BUG_DIR", nullptr);
  EXPECT_EQ(folders_now().chosen.string(), "bug_reports");
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code overload means a missing or unreadable folder gives an empty list instead of
  // throwing.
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
  in.folders = folders_now();
  // Two captures in a row, often in the same second, still get different folders.
  const std::string first = capture_bug_report(in);
  const std::string second = capture_bug_report(in);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(names_in(first), (std::vector<std::string>{"report.md", "screenshot.png", "screenshot_collision.png",
                                                        "screenshot_entities.png"}));
  EXPECT_NE(fs::path(first).filename().string().find("_L3_S12"), std::string::npos);
  const auto all = names_in(dir.path() / "b");
  // Exactly the two report folders: the work folder each report was built in is gone.
  ASSERT_EQ(all.size(), 2u);  // no work folder left behind
  // The description's newline reaches report.md as it was typed.
  EXPECT_NE(testkit::read_text_file(fs::path(first) / "report.md").find("Fell through\nthe ledge"), std::string::npos);
}

// The name a report is about to take (for this second and the next two, so that the capture falls in
// one of them) is held by a pipe, or by a link to a pipe or a device: the report takes the next free
// name and everything under the taken one stays as it was. The work folder's name held so: the work
// folder cannot be made there, and the report goes to the fallback folder.
TEST(BugCapture, ANameHeldByAPipeOrALinkIsLeftAsItIs) {
  using testkit::SpecialFile;
  struct Case {
    const char* name;
    bool work_folder;
    bool link;
    SpecialFile kind;
  };
  const Case cases[] = {
      {"a pipe", false, false, SpecialFile::Pipe},
      {"a link to a pipe", false, true, SpecialFile::Pipe},
      {"a link to a device", false, true, SpecialFile::Device},
      {"a pipe as the work folder", true, false, SpecialFile::Pipe},
      {"a link to a device as the work folder", true, true, SpecialFile::Device},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedEnv bug("VARDOKE_BUG_DIR", (dir.path() / "b").string().c_str());
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "cfg").string().c_str());
    fs::create_directories(dir.path() / "b");
    fs::create_directories(dir.path() / "nodes");
    std::vector<fs::path> held;
    std::vector<fs::path> nodes;
    bool made = true;
    const std::time_t now = std::time(nullptr);
    // Three consecutive seconds are held, so the capture's stamp falls in one of them. The loop
    // stops at the first node that cannot be made.
    for (int second = 0; second < 3 && made; ++second) {
      const std::time_t t = now + second;
      std::tm tm{};
      localtime_r(&t, &tm);
      char stamp[64];
      // The same stamp format as report folder names, followed by the level and screen part.
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &tm);
      const std::string name = std::string(stamp) + "_L3_S12";
      // In the work-folder cases, the held name is the partial_report_name form, not the final
      // name.
      held.push_back(dir.path() / "b" / (c.work_folder ? partial_report_name(name) : name));
      // For links, the special file is made in a separate folder and a symlink to it takes the
      // held name.
      nodes.push_back(c.link ? dir.path() / "nodes" / std::to_string(second) : held.back());
      made = testkit::make_special_file(nodes.back(), c.kind);
      if (made && c.link) fs::create_symlink(nodes.back(), held.back());
    }
    // Making a device node needs rights the test may lack. The case is skipped with a printed line
    // rather than failed.
    if (!made) {
      std::printf("skipped: %s (no right to make a device node here)\n", c.name);
      continue;
    }
    systems::SystemsState s = busy_state();
    const FrameBuffer frame;
    BugReportInput in = platform_input(s, frame);
    in.folders = folders_now();
    const fs::path folder = capture_bug_report(in);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(folder / "report.md"));
    if (c.work_folder) {
      // When the work folder cannot be made, the report goes under
      // XDG_CONFIG_HOME/vardoke/bug_reports.
      EXPECT_EQ(folder.parent_path(), dir.path() / "cfg" / "vardoke" / "bug_reports");
    } else {
      EXPECT_EQ(folder.parent_path(), dir.path() / "b");
      // The held name is skipped, and "-2" marks the next free one.
      EXPECT_TRUE(folder.filename().string().ends_with("_L3_S12-2")) << folder;
    }
    // Every held name is untouched: the nodes are still special files of the same kind, and the
    // links are still links.
    for (std::size_t i = 0; i < held.size(); ++i) {
      EXPECT_TRUE(testkit::is_special_file(nodes[i], c.kind)) << nodes[i];
      EXPECT_TRUE(!c.link || fs::is_symlink(held[i])) << held[i];
    }
  }
}

TEST(BugCapture, BlockedFolderFallsBackThenFailsWithNothingWritten) {
  TempDir dir;
  // "blocked" is a plain file, so no folder can be made under it.
  dir.write("blocked", std::string_view("file"));
  ScopedEnv bug("VARDOKE_BUG_DIR", (dir.path() / "blocked" / "b").string().c_str());
  ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "cfg").string().c_str());
  const systems::SystemsState s;
  const FrameBuffer frame;
  BugReportInput in = platform_input(s, frame);
  in.folders = folders_now();
  const std::string folder = capture_bug_report(in);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(fs::path(folder).parent_path(), dir.path() / "cfg" / "vardoke" / "bug_reports");

  // The fallback now also points under the file, so both folders fail and capture returns an empty
  // path.
  ScopedEnv xdg_blocked("XDG_CONFIG_HOME", (dir.path() / "blocked" / "cfg").string().c_str());
  in.folders = folders_now();
  EXPECT_EQ(capture_bug_report(in), "");
}

// A child whose files may not grow past a few KB: the first picture fails, the folder goes.
TEST(BugCapture, FullDiskLeavesNoFolder) {
  TempDir dir;
  const fs::path base = dir.path() / "b";
  // The file-size limit is set in a forked child, so it never applies to the test runner itself.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // child.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    setenv("VARDOKE_BUG_DIR", base.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir.path() / "cfg").c_str(), 1);
    systems::SystemsState s;
    FrameBuffer frame;
    // A varied pixel pattern, so the PNG cannot compress below the 4096-byte limit.
    for (std::size_t i = 0; i < frame.rgba.size(); ++i) frame.rgba[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
    BugReportInput in = platform_input(s, frame);
    in.folders = folders_now();
    // _exit leaves without running the copied test framework's exit handlers. Code 0 means the
    // capture failed, as expected.
    _exit(capture_bug_report(in).empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Nothing is left under base: neither the report folder nor its work folder.
  EXPECT_TRUE(names_in(base).empty());
}

// Returns the text after "**When:** " up to the end of its line, or an empty string when the key
// is absent.
std::string when_of(const std::string& report) {
  const std::string key = "**When:** ";
  const std::size_t at = report.find(key);
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size();
  return report.substr(from, report.find('\n', from) - from);
}

// The writer's report.md is write_report_md's text, which links the pictures in its folder and no
// others: one the writer could not keep is not named.
TEST(BugCapture, ReportMdIsWhatWriteReportMdWrites) {
  TempDir dir;
  ScopedEnv bug("VARDOKE_BUG_DIR", (dir.path() / "b").string().c_str());
  const systems::SystemsState s = busy_state();
  const FrameBuffer frame;
  const std::vector<formats::Sprite> sprites;
  BugReportInput in = platform_input(s, frame);
  in.sprites = &sprites;
  in.folders = folders_now();
  const fs::path folder = capture_bug_report(in);
  ASSERT_FALSE(folder.empty());
  const std::string written = testkit::read_text_file(folder / "report.md");
  const std::string when = when_of(written);
  ASSERT_FALSE(when.empty());

  EXPECT_EQ(write_report_md(folder / "again.md", in, active_entities(s), when), "");
  EXPECT_EQ(testkit::read_text_file(folder / "again.md"), written);
  // For the capture's folder the flags are {false, true, true}. With screenshot_entities.png
  // removed, the next write takes {false, true, false}.
  EXPECT_EQ(written, report_md_text(in, active_entities(s), when, {false, true, true}));

  fs::remove(folder / "screenshot_entities.png");
  EXPECT_EQ(write_report_md(folder / "again.md", in, active_entities(s), when), "");
  const std::string without = testkit::read_text_file(folder / "again.md");
  EXPECT_EQ(without, report_md_text(in, active_entities(s), when, {false, true, false}));
  EXPECT_EQ(without.find("screenshot_entities.png"), std::string::npos);
  EXPECT_NE(without.find("screenshot_collision.png"), std::string::npos);

  // A write into a folder that does not exist returns a reason and creates nothing.
  EXPECT_NE(write_report_md(dir.path() / "missing" / "report.md", in, {}, when), "");
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

// A child whose files may hold the pictures but not report.md: the writer reports the reason
// write_report_md gives, as it reports any failed write, and leaves no folder.
TEST(BugCapture, AReportMdThatCannotBeWrittenFailsTheReport) {
  TempDir dir;
  const fs::path base = dir.path() / "b";
  const systems::SystemsState s = busy_state();
  const FrameBuffer frame;
  const std::vector<formats::Sprite> sprites;
  BugReportInput in = platform_input(s, frame);
  in.sprites = &sprites;
  // With a 2000-character description, report.md is larger than the PNG, so a limit can fall
  // between the two.
  in.is_boss = true;  // one picture, of a blank frame: far smaller than the report
  in.notes.description = std::string(2000, 'x');
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(encode_png_rgb(frame.rgba.data(), frame.width, frame.height, png));
  const std::size_t report_size = report_md_text(in, active_entities(s), "t", {}).size();
  ASSERT_LT(png.size(), report_size);
  const fs::path err = dir.path() / "stderr.txt";
  const fs::path direct = dir.path() / "direct.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit is one byte short of report.md: the pictures still fit, but the report cannot.
    const rlim_t cap = report_size - 1;
    rlimit limit{cap, cap};
    setrlimit(RLIMIT_FSIZE, &limit);
    setenv("VARDOKE_BUG_DIR", base.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir.path() / "cfg").c_str(), 1);
    in.folders = folders_now();
    // stderr goes to a file so the parent can read what the capture said. Exit code 3 marks a
    // failed redirect.
    if (!std::freopen(err.c_str(), "w", stderr)) _exit(3);
    // The reason write_report_md gives on its own is saved for comparison with what the capture
    // reports.
    const std::string reason = write_report_md(dir.path() / "alone.md", in, active_entities(s), "t");
    std::ofstream(direct) << reason;
    const bool failed = capture_bug_report(in).empty();
    std::fflush(stderr);
    _exit(failed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(names_in(base).empty());
  const std::string reason = testkit::read_text_file(direct);
  EXPECT_EQ(reason.rfind("could not write ", 0), 0u) << reason;
  EXPECT_NE(reason.find("(File too large)"), std::string::npos) << reason;
  EXPECT_FALSE(fs::exists(dir.path() / "alone.md"));
  const std::string said = testkit::read_text_file(err);
  // The message names the report's folder, then the reason from write_report_md, which names a
  // temporary file whose name starts with report.md.
  EXPECT_EQ(said.rfind("bug capture: could not write " + base.string() + "/", 0), 0u) << said;
  EXPECT_NE(said.find("_L3_S12: could not write "), std::string::npos) << said;
  EXPECT_NE(said.find("/report.md."), std::string::npos) << said;
  EXPECT_NE(said.find("(File too large)\n"), std::string::npos) << said;
}

using testkit::ended_process;

// Work folders that killed runs left: a complete one is shown under its name (the next free one when
// it is taken), an incomplete one goes; a report still being written elsewhere, and whatever is not a
// report's work folder, stay.
TEST(BugCapture, WorkFoldersOfKilledRunsAreFinishedOrRemoved) {
  enum class Content { Complete, PicturesOnly, Empty, FileNotFolder };
  enum class Outcome { Shown, Removed, Kept };
  struct Case {
    std::string folder;
    Content content;
    bool aged;
    Outcome outcome;
    std::string shown_as;
  };
  // dead is a process that has ended, self is this test's own process, and alive is its parent,
  // which is still running.
  const std::string dead = std::to_string(ended_process());
  const std::string self = std::to_string(getpid());
  const std::string alive = std::to_string(getppid());
  // Work folders marked with no pid, an ended pid or this process's own pid are finished.
  // Incomplete ones go, unless a live process owns them and they are less than two hours old.
  // Anything not shaped like a work folder stays.
  const Case cases[] = {
      {".2026-12-15_101500_L1_S4.partial", Content::Complete, false, Outcome::Shown, "2026-12-15_101500_L1_S4"},
      {".2026-12-15_101501_L2_S0." + dead + ".partial", Content::Complete, false, Outcome::Shown,
       "2026-12-15_101501_L2_S0"},
      {".2026-12-15_101502_L3_S7." + self + ".partial", Content::Complete, false, Outcome::Shown,
       "2026-12-15_101502_L3_S7-2"},  // the name is taken: the next free one
      {".2026-12-15_101503_L1_S4." + dead + ".partial", Content::PicturesOnly, false, Outcome::Removed, ""},
      {".2026-12-15_101504_L1_S4.partial", Content::Empty, false, Outcome::Removed, ""},
      {".2026-12-15_101505_L1_S4." + alive + ".partial", Content::PicturesOnly, false, Outcome::Kept, ""},
      {".2026-12-15_101506_L1_S4." + alive + ".partial", Content::PicturesOnly, true, Outcome::Removed, ""},
      {".2026-12-15_101507_L1_S4." + dead + ".partial", Content::FileNotFolder, false, Outcome::Kept, ""},
      {".photos.partial", Content::Complete, false, Outcome::Kept, ""},
      {".2026-12-15_101508_L1_S4.x1.partial", Content::Complete, false, Outcome::Kept, ""},
      {"2026-12-15_101509_L1_S4.partial", Content::Complete, false, Outcome::Kept, ""},
  };
  TempDir dir;
  const fs::path base = dir.path() / "b";
  // An earlier report already holds this name, so the self-pid work folder must take "-2".
  dir.write("b/2026-12-15_101502_L3_S7/report.md", "an earlier report");
  for (const Case& c : cases) {
    const fs::path folder = base / c.folder;
    if (c.content == Content::FileNotFolder) {
      dir.write("b/" + c.folder, "x");
      continue;
    }
    fs::create_directories(folder);
    if (c.content != Content::Empty) dir.write("b/" + c.folder + "/screenshot.png", "png");
    // A leftover temporary file and no report.md mark a work folder as incomplete.
    if (c.content == Content::PicturesOnly) dir.write("b/" + c.folder + "/report.md.1.2.tmp", "half");
    // report.md holds the work folder's own name, so the test can tell which folder ended up under
    // which name.
    if (c.content == Content::Complete) dir.write("b/" + c.folder + "/report.md", c.folder);
    // The folder's time is set two hours back, which makes even a live owner's work folder
    // removable.
    if (c.aged) fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(2));
  }
  testing::internal::CaptureStdout();
  const std::vector<fs::path> shown = finish_stale_reports(base);
  const std::string out = testing::internal::GetCapturedStdout();
  std::string said;
  std::size_t count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // symlink_status does not follow links. Only kept entries should still exist under their
    // work-folder name.
    EXPECT_EQ(fs::exists(fs::symlink_status(base / c.folder)), c.outcome == Outcome::Kept);
    if (c.outcome != Outcome::Shown) continue;
    ++count;
    EXPECT_EQ(testkit::read_text_file(base / c.shown_as / "report.md"), c.folder);
    EXPECT_NE(std::find(shown.begin(), shown.end(), base / c.shown_as), shown.end());
    EXPECT_NE(out.find("bug report kept from an earlier run: " + (base / c.shown_as).string() + "\n"),
              std::string::npos)
        << out;
  }
  EXPECT_EQ(shown.size(), count);
  EXPECT_EQ(testkit::read_text_file(base / "2026-12-15_101502_L3_S7" / "report.md"), "an earlier report");
  // A base folder that does not exist gives an empty list.
  EXPECT_TRUE(finish_stale_reports(dir.path() / "missing").empty());
}

}  // namespace
}  // namespace vardoke::presentation
