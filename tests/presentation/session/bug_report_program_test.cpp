// The bug-report key in a platform level, driven by a menu script under the dummy drivers: F5 opens
// the form over the frozen picture, the description is typed, Ctrl+Return keeps it, Escape asks to
// save and Return writes one report folder; where the chosen folder cannot be made the report goes
// to the fallback, and where neither can, the run says so and goes on. Quick save writes its file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "support/png_io.h"
#include "support/run_program.h"
#include "support/special_files.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

namespace fs = std::filesystem;
using Env = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kReport = "f5,wait,down,down,enter,type:rock_floats,ctrlenter,esc,enter,wait";

const fs::path& game_dir() {
  return testkit::shared_synthetic_game();
}

struct ScriptedRun {
  testkit::TempDir dir;
  testkit::ProgramResult result;
  std::uint64_t file_size_limit = 0;  // RLIMIT_FSIZE of the run, 0 for none

  void play(const std::string& script, std::vector<std::string> more = {}, const Env& extra = {}) {
    Env env{{"SDL_VIDEODRIVER", "dummy"},         {"SDL_AUDIODRIVER", "dummy"},
            {"VARDOKE_UNTHROTTLED", "1"},         {"VARDOKE_NO_GUI", "1"},
            {"VARDOKE_BUG_DIR", "b"},             {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
            {"HOME", dir.path().string()},        {"VARDOKE_MENU_SCRIPT", script}};
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<std::string> args{"--game-dir", game_dir().string(), "--play", "--level", "1"};
    args.insert(args.end(), more.begin(), more.end());
    result = testkit::run_program(VARDOKE_BIN, args, env, dir.path().string(), file_size_limit);
  }

  // The folders the run announced on stdout, as written.
  std::vector<std::string> announced() const {
    std::vector<std::string> folders;
    const std::regex line("bug report: (.*)");
    for (std::sregex_iterator it(result.out.begin(), result.out.end(), line), end; it != end; ++it) {
      folders.push_back((*it)[1]);
    }
    return folders;
  }
  fs::path at(const std::string& folder) const { return fs::path(folder).is_absolute() ? fs::path(folder) : dir.path() / folder; }
};

TEST(BugReportKey, TheScriptedFormWritesOneReportWithItsPictures) {
  ScriptedRun run;
  run.play(std::string(kReport) + ",quit");
  ASSERT_EQ(0, run.result.exit_code) << run.result.err;
  const std::vector<std::string> folders = run.announced();
  ASSERT_EQ(1u, folders.size()) << run.result.out << run.result.err;
  EXPECT_TRUE(std::regex_match(folders[0], std::regex(R"(b/\d{4}-\d\d-\d\d_\d{6}_L1_S\d+)"))) << folders[0];
  const fs::path folder = run.at(folders[0]);
  const std::string report = testkit::read_text_file(folder / "report.md");
  EXPECT_NE(std::string::npos, report.find("**Tag:** collision\n")) << report;
  EXPECT_NE(std::string::npos, report.find("Repro: 1. ...rock floats\n")) << report;
  for (const char* shot : {"screenshot.png", "screenshot_collision.png", "screenshot_entities.png"}) {
    const auto picture = testkit::read_png(folder / shot);
    ASSERT_TRUE(picture.has_value()) << shot;
    EXPECT_EQ(320, picture->width);
    EXPECT_EQ(200, picture->height);
  }
  EXPECT_FALSE(fs::exists(folder / "screenshot_presented.png"));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(run.dir.path() / "b")) ++entries;
  EXPECT_EQ(1u, entries);  // no work folder left behind
}

TEST(BugReportKey, TwoReportsInOneRunMakeTwoFolders) {
  ScriptedRun run;
  run.play(std::string(kReport) + "," + kReport + ",quit");
  ASSERT_EQ(0, run.result.exit_code) << run.result.err;
  const std::vector<std::string> folders = run.announced();
  ASSERT_EQ(2u, folders.size()) << run.result.out;
  EXPECT_NE(folders[0], folders[1]);
  EXPECT_TRUE(fs::exists(run.at(folders[0]) / "report.md"));
  EXPECT_TRUE(fs::exists(run.at(folders[1]) / "report.md"));
}

TEST(BugReportKey, HdOutputAlsoKeepsWhatTheWindowShows) {
  ScriptedRun run;
  run.play(std::string(kReport) + ",quit", {"--enhanced", "--hd-profile", "xbrz", "--render-scale", "2"});
  ASSERT_EQ(0, run.result.exit_code) << run.result.err;
  const std::vector<std::string> folders = run.announced();
  ASSERT_EQ(1u, folders.size()) << run.result.out << run.result.err;
  const auto presented = testkit::read_png(run.at(folders[0]) / "screenshot_presented.png");
  ASSERT_TRUE(presented.has_value());
  EXPECT_GE(presented->width, 640);
  const std::string report = testkit::read_text_file(run.at(folders[0]) / "report.md");
  EXPECT_NE(std::string::npos, report.find("| HD | yes (scale 2) |")) << report;
  EXPECT_NE(std::string::npos, report.find("(screenshot_presented.png)")) << report;
}

TEST(BugReportKey, ABlockedFolderFallsBackAndABlockedFallbackWritesNothing) {
  ScriptedRun run;
  run.dir.write("b", "not a folder");
  run.play(std::string(kReport) + ",quit");
  ASSERT_EQ(0, run.result.exit_code) << run.result.err;
  std::vector<std::string> folders = run.announced();
  ASSERT_EQ(1u, folders.size()) << run.result.out << run.result.err;
  EXPECT_EQ(0u, folders[0].find((run.dir.path() / "config" / "vardoke" / "bug_reports").string())) << folders[0];
  EXPECT_TRUE(fs::exists(fs::path(folders[0]) / "report.md"));

  fs::remove_all(run.dir.path() / "config");
  run.dir.write("config", "not a folder either");
  run.play(std::string(kReport) + ",quit");
  EXPECT_EQ(0, run.result.exit_code) << run.result.err;
  EXPECT_TRUE(run.announced().empty()) << run.result.out;
  EXPECT_NE(std::string::npos, run.result.err.find("bug capture: could not create ")) << run.result.err;
  EXPECT_EQ("not a folder", testkit::read_text_file(run.dir.path() / "b"));
}

// A chosen folder that is no folder (a file, a pipe, a device) sends the report to the fallback, as a
// folder that cannot be made does, and says so in one line naming both; what stood there stays.
TEST(BugReportKey, AChosenFolderThatIsNoFolderIsSaidWhereTheReportGoes) {
  struct Blocker {
    const char* name;
    std::function<bool(const fs::path&)> make;
    const char* is;
  };
  const Blocker blockers[] = {
      {"file", [](const fs::path& p) { return static_cast<bool>(std::ofstream(p) << "not a folder"); }, "a file"},
      {"pipe", [](const fs::path& p) { return testkit::make_special_file(p, testkit::SpecialFile::Pipe); }, "a pipe"},
      {"device", [](const fs::path& p) { return testkit::make_special_file(p, testkit::SpecialFile::Device); }, "a device"},
  };
  for (const Blocker& b : blockers) {
    SCOPED_TRACE(b.name);
    ScriptedRun run;
    const fs::path node = run.dir.path() / "nodes" / "b";
    fs::create_directories(node.parent_path());
    if (!b.make(node)) {
      std::printf("skipped: a %s (no right to make one here)\n", b.name);
      continue;
    }
    fs::create_symlink(node, run.dir.path() / "b");
    run.play(std::string(kReport) + ",quit");
    ASSERT_EQ(0, run.result.exit_code) << run.result.err;
    const std::vector<std::string> folders = run.announced();
    ASSERT_EQ(1u, folders.size()) << run.result.out << run.result.err;
    const fs::path fallback = run.dir.path() / "config" / "vardoke" / "bug_reports";
    EXPECT_EQ(0u, folders[0].find(fallback.string())) << folders[0];
    const std::string name = fs::path(folders[0]).filename().string();
    const std::string line = "bug capture: could not create b/" + name + ": b is " + b.is + ", not a folder; the report goes to " +
                             fallback.string() + "\n";
    EXPECT_NE(std::string::npos, run.result.err.find(line)) << run.result.err;
    EXPECT_EQ(run.result.err.find("bug capture: "), run.result.err.rfind("bug capture: ")) << "one line:\n" << run.result.err;
    EXPECT_TRUE(fs::is_symlink(run.dir.path() / "b"));
    if (std::string(b.name) != "file") {
      EXPECT_TRUE(testkit::is_special_file(node, std::string(b.name) == "pipe" ? testkit::SpecialFile::Pipe : testkit::SpecialFile::Device));
    }
  }
}

TEST(QuickSaveKey, WritesTheSaveGameOrSaysItCouldNot) {
  ScriptedRun run;
  run.play("key:F6,wait,quit");
  ASSERT_EQ(0, run.result.exit_code) << run.result.err;
  const fs::path save = run.dir.path() / "config" / "vardoke" / "saves" / "quicksave.sav";
  EXPECT_NE(std::string::npos, run.result.err.find("save: game written to " + save.string())) << run.result.err;
  EXPECT_EQ(0u, testkit::read_text_file(save).find("VASV"));

  fs::remove_all(save.parent_path());
  run.dir.write(save.parent_path().lexically_relative(run.dir.path()), "blocked");
  run.play("key:F6,wait,quit");
  EXPECT_EQ(0, run.result.exit_code) << run.result.err;
  EXPECT_NE(std::string::npos, run.result.err.find("save: FAILED to write " + save.string())) << run.result.err;
}

// Under a file-size limit smaller than a save or a picture, F6 and a bug report fail with their
// reason instead of ending the run with SIGXFSZ: the earlier save stays byte for byte, and neither a
// temporary nor a work folder is left.
TEST(QuickSaveKey, AFileSizeLimitIsAFailedWriteNotTheEnd) {
  ScriptedRun run;
  run.play("key:F6,wait,quit");
  ASSERT_EQ(0, run.result.exit_code) << run.result.err;
  const fs::path save = run.dir.path() / "config" / "vardoke" / "saves" / "quicksave.sav";
  const std::string earlier = testkit::read_text_file(save);
  ASSERT_EQ(0u, earlier.find("VASV"));

  run.file_size_limit = 2048;
  run.play(std::string("key:F6,wait,") + kReport + ",quit");
  EXPECT_EQ(0, run.result.exit_code) << run.result.err;
  EXPECT_NE(std::string::npos, run.result.err.find("save: FAILED to write " + save.string() + ": could not write "))
      << run.result.err;
  EXPECT_NE(std::string::npos, run.result.err.find(".tmp (File too large)\n")) << run.result.err;
  EXPECT_NE(std::string::npos, run.result.err.find("bug capture: could not write ")) << run.result.err;
  EXPECT_TRUE(run.announced().empty()) << run.result.out;
  EXPECT_EQ(earlier, testkit::read_text_file(save));
  EXPECT_TRUE(testkit::temporaries_beside(save).empty());
  std::vector<std::string> left;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(run.dir.path() / "b", ec)) left.push_back(e.path().string());
  EXPECT_TRUE(left.empty()) << left.front();
}

// The save game and the report folder are links to a pipe or a device node of the test's own: F6
// says it could not save and why, the report goes to the fallback folder, and the pipe or the device
// is still what it was (a rename over it would have put a plain file in its place).
TEST(QuickSaveKey, ALinkToAPipeOrADeviceIsNeverReplaced) {
  for (const testkit::SpecialFile kind : {testkit::SpecialFile::Pipe, testkit::SpecialFile::Device}) {
    SCOPED_TRACE(testkit::special_file_name(kind));
    ScriptedRun run;
    const fs::path node = run.dir.path() / "nodes" / "null";
    fs::create_directories(node.parent_path());
    if (!testkit::make_special_file(node, kind)) {
      std::printf("skipped: a link to a device (no right to make a device node here)\n");
      continue;
    }
    const fs::path save = run.dir.path() / "config" / "vardoke" / "saves" / "quicksave.sav";
    fs::create_directories(save.parent_path());
    fs::create_symlink(node, save);
    fs::create_symlink(node, run.dir.path() / "b");
    run.play(std::string("key:F6,wait,") + kReport + ",quit");
    EXPECT_EQ(0, run.result.exit_code) << run.result.err;
    EXPECT_NE(std::string::npos, run.result.err.find("save: FAILED to write " + save.string() + ": could not replace " +
                                                     save.string() + " (it leads to " + node.string() + ", " +
                                                     testkit::special_file_words(kind) + ")\n"))
        << run.result.err;
    const std::vector<std::string> folders = run.announced();
    ASSERT_EQ(1u, folders.size()) << run.result.out << run.result.err;
    EXPECT_EQ(0u, folders[0].find((run.dir.path() / "config" / "vardoke" / "bug_reports").string())) << folders[0];
    EXPECT_TRUE(testkit::is_special_file(node, kind));
    EXPECT_TRUE(fs::is_symlink(save));
    EXPECT_TRUE(fs::is_symlink(run.dir.path() / "b"));
    EXPECT_TRUE(testkit::temporaries_beside(node).empty());
  }
}

// What a killed run left is dealt with at the next start: its temporaries go, its complete report is
// shown under its name, its incomplete one goes.
TEST(BugReportKey, LeftoversOfAKilledRunAreDealtWithAtStart) {
  ScriptedRun run;
  const fs::path saves = run.dir.path() / "config" / "vardoke" / "saves";
  run.dir.write("config/vardoke/saves/quicksave.sav.tmp", "half");
  run.dir.write("config/vardoke/saves/quicksave.sav.999999999.4.tmp", "half");
  run.dir.write("config/vardoke/play.json.tmp", "{");
  run.dir.write("config/vardoke/notes.tmp", "the player's");
  run.dir.write("b/.2026-12-15_101500_L1_S4.999999999.partial/screenshot.png", "png");
  run.dir.write("b/.2026-12-15_101500_L1_S4.999999999.partial/report.md", "# Bug report");
  run.dir.write("b/.2026-12-15_101501_L1_S4.partial/screenshot.png", "png");
  run.play("quit");
  ASSERT_EQ(0, run.result.exit_code) << run.result.err;
  EXPECT_NE(std::string::npos, run.result.out.find("bug report kept from an earlier run: b/2026-12-15_101500_L1_S4\n"))
      << run.result.out;
  EXPECT_EQ("# Bug report", testkit::read_text_file(run.dir.path() / "b" / "2026-12-15_101500_L1_S4" / "report.md"));
  std::vector<std::string> reports;
  for (const auto& e : fs::directory_iterator(run.dir.path() / "b")) reports.push_back(e.path().filename().string());
  EXPECT_EQ(std::vector<std::string>{"2026-12-15_101500_L1_S4"}, reports);
  EXPECT_TRUE(testkit::temporaries_beside(saves / "quicksave.sav").empty());
  EXPECT_TRUE(testkit::temporaries_beside(run.dir.path() / "config" / "vardoke" / "play.json").empty());
  EXPECT_EQ("the player's", testkit::read_text_file(run.dir.path() / "config" / "vardoke" / "notes.tmp"));
}

}  // namespace
}  // namespace vardoke
