// What every program that writes files does with hostile places to write: a file-size limit below
// what it writes, a settings file, a save or a game file that is a link to a pipe or a device, and a
// folder for pictures that cannot be made. Each one ends normally with its line (never by SIGXFSZ),
// leaves no temporary, and replaces nothing that is not a regular file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "support/ended_process.h"
#include "support/run_program.h"
#include "support/special_files.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

namespace fs = std::filesystem;
using Env = std::vector<std::pair<std::string, std::string>>;
using testkit::SpecialFile;
using testkit::TempDir;

// Leaves the Options of the title menu with one change staged and answers Apply: play.json is written.
constexpr const char* kMenuApply = "down,down,enter,down,enter,down,left,esc,esc,enter";

// One program and the write it is asked for. Paths in `args` and `env` are relative to the run's own
// folder, which is also its working folder; "@GAME" stands for the shared synthetic game.
struct ProgramWrite {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  Env env;
  std::string written;  // the file the write replaces, relative to the run's folder
};

std::vector<ProgramWrite> program_writes() {
  const Env config{{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "."}, {"VARDOKE_NO_GUI", "1"},
                   {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  return {
      {"vardoke", VARDOKE_BIN, {"--game-dir", std::string(1500, 'g'), "--save-config"}, config, "cfg/vardoke/play.json"},
      {"vardoke-menu", MENU_BIN, {"--keys", kMenuApply}, config, "cfg/vardoke/play.json"},
      {"vardoke-sim", SIM_BIN, {"--game-dir", "@GAME", "--level", "1", "--frames", "20", "--save-at", "10", "--save", "s.sav"},
       {}, "s.sav"},
      {"vardoke-mkgame", MKGAME_BIN, {"game"}, {}, "game/FILESA.CUR"},
      {"vardoke-fuzz-seeds", SEEDS_BIN, {"seeds"}, {}, "seeds/fuzz_parse_cur_archive/two_members"},
  };
}

struct ProgramRun {
  TempDir dir;
  testkit::ProgramResult result;

  void start(const ProgramWrite& w, std::uint64_t file_size_limit) {
    std::vector<std::string> args = w.args;
    for (std::string& a : args) {
      if (a == "@GAME") a = testkit::shared_synthetic_game().string();
    }
    Env env = w.env;
    for (auto& [name, value] : env) {
      if (name == "XDG_CONFIG_HOME" || name == "HOME") value = (dir.path() / value).lexically_normal().string();
    }
    result = testkit::run_program(w.program, args, env, dir.path().string(), file_size_limit);
  }
};

std::string shown(const testkit::ProgramResult& r) { return "stdout:\n" + r.out + "stderr:\n" + r.err; }

// Every program under a file-size limit smaller than its file: a failed write with its line and exit
// code 1, not the end by SIGXFSZ, and neither a temporary nor a cut file left.
TEST(ProgramWrites, AFileSizeLimitIsAFailedWriteInEveryProgram) {
  struct Limit {
    const char* name;
    std::uint64_t bytes;
    std::string said;  // a part of the failure line
  };
  const Limit limits[] = {
      {"vardoke", 1024, "config: could not save "},
      {"vardoke-menu", 8, "config: could not save "},
      {"vardoke-sim", 4096, "save: could not write "},
      {"vardoke-mkgame", 4096, "vardoke-mkgame: cannot write "},
      {"vardoke-fuzz-seeds", 64, "vardoke-fuzz-seeds: cannot write "},
  };
  for (const ProgramWrite& w : program_writes()) {
    SCOPED_TRACE(w.name);
    const Limit* limit = nullptr;
    for (const Limit& l : limits) {
      if (std::string(l.name) == w.name) limit = &l;
    }
    ASSERT_NE(limit, nullptr);
    ProgramRun run;
    run.start(w, limit->bytes);
    EXPECT_EQ(run.result.exit_code, 1) << shown(run.result);
    EXPECT_NE(run.result.err.find(limit->said), std::string::npos) << shown(run.result);
    EXPECT_NE(run.result.err.find("(File too large)"), std::string::npos) << shown(run.result);
    const fs::path written = run.dir.path() / w.written;
    EXPECT_TRUE(testkit::temporaries_beside(written).empty());
    EXPECT_FALSE(fs::exists(written));  // nothing cut short under its own name either
  }
}

// The file each program replaces is a link to a pipe or to a device node of the test's own: the write
// is refused with one line naming both, and the pipe or the device is still what it was.
TEST(ProgramWrites, ALinkToAPipeOrADeviceIsNeverReplaced) {
  for (const SpecialFile kind : {SpecialFile::Pipe, SpecialFile::Device}) {
    for (const ProgramWrite& w : program_writes()) {
      const std::string name = std::string(w.name) + " to a " + testkit::special_file_name(kind);
      SCOPED_TRACE(name);
      ProgramRun run;
      const fs::path node = run.dir.path() / "nodes" / "null";
      fs::create_directories(node.parent_path());
      if (!testkit::make_special_file(node, kind)) {
        std::printf("skipped: %s (no right to make a device node here)\n", name.c_str());
        continue;
      }
      const fs::path written = run.dir.path() / w.written;
      fs::create_directories(written.parent_path());
      fs::create_symlink(node, written);
      run.start(w, 0);
      EXPECT_EQ(run.result.exit_code, 1) << shown(run.result);
      EXPECT_NE(run.result.err.find(w.written), std::string::npos) << shown(run.result);
      EXPECT_NE(run.result.err.find(node.string() + ", " + testkit::special_file_words(kind) + ")"), std::string::npos)
          << shown(run.result);
      EXPECT_TRUE(testkit::is_special_file(node, kind));
      EXPECT_TRUE(fs::is_symlink(written));
      EXPECT_TRUE(testkit::temporaries_beside(node).empty());
    }
  }
}

// A run killed between its write and the rename leaves "NAME.PID.N.tmp" beside the file: the tool's
// next run removes those of a process that has ended, as the game does with its own, and leaves
// those of a process that still runs (its write may be under way).
TEST(ProgramWrites, EachToolRemovesTheTemporariesOfARunThatEnded) {
  const std::string dead = std::to_string(testkit::ended_process());
  const std::string alive = std::to_string(getpid());
  for (const ProgramWrite& w : program_writes()) {
    if (std::string(w.name) != "vardoke-menu" && std::string(w.name) != "vardoke-sim") continue;
    SCOPED_TRACE(w.name);
    ProgramRun run;
    const fs::path written = run.dir.path() / w.written;
    fs::create_directories(written.parent_path());
    const fs::path of_dead = fs::path(written) += "." + dead + ".0.tmp";
    const fs::path of_alive = fs::path(written) += "." + alive + ".0.tmp";
    for (const fs::path& leftover : {of_dead, of_alive}) run.dir.write(fs::relative(leftover, run.dir.path()), "half a file");
    run.start(w, 0);
    EXPECT_EQ(run.result.exit_code, 0) << shown(run.result);
    EXPECT_TRUE(fs::exists(written)) << shown(run.result);
    EXPECT_FALSE(fs::exists(of_dead));
    EXPECT_TRUE(fs::exists(of_alive));
    EXPECT_EQ(testkit::temporaries_beside(written), std::vector<std::string>{of_alive.filename().string()});
  }
}

// A folder for pictures that cannot be made (a file stands where it would go): the switch that
// names it is said once, under the program's own name, and no picture is tried there afterwards, on
// any screen and in any program that reads the switch.
TEST(ProgramWrites, ADumpFolderThatCannotBeMadeIsSaidOnce) {
  struct DumpCase {
    const char* name;
    const char* program;
    const char* variable;
    std::vector<std::string> args;  // "@GAME" stands for the shared synthetic game
    Env env;
  };
  const std::vector<std::string> play{"--game-dir", "@GAME", "--no-config", "--play", "--profile", "dos",
                                      "--window", "320x200", "--music-device", "opl"};
  const auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
  };
  const Env headless{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"VARDOKE_UNTHROTTLED", "1"},
                     {"XDG_CONFIG_HOME", "cfg"}, {"HOME", "."}, {"VARDOKE_NO_GUI", "1"}};
  const auto env_with = [&headless](Env more) {
    more.insert(more.begin(), headless.begin(), headless.end());
    return more;
  };
  const std::vector<DumpCase> cases = {
      {"title shots", VARDOKE_BIN, "VARDOKE_MENU_SCRIPT_DIR", play,
       env_with({{"VARDOKE_MENU_SCRIPT", "shot wait shot wait shot quit"}})},
      {"level shots", VARDOKE_BIN, "VARDOKE_MENU_SCRIPT_DIR", with(play, {"--level", "1"}),
       env_with({{"VARDOKE_MENU_SCRIPT", "wait shot wait shot shot shot shot quit"}})},
      {"arena shots", VARDOKE_BIN, "VARDOKE_MENU_SCRIPT_DIR", with(play, {"--level", "2"}),
       env_with({{"VARDOKE_MENU_SCRIPT", "wait shot wait shot shot quit"}})},
      {"loading screen", VARDOKE_BIN, "VARDOKE_DUMP_LOADING", with(play, {"--level", "1", "--play-frames", "3"}),
       env_with({})},
      {"tally", VARDOKE_BIN, "VARDOKE_DUMP_TALLY", with(play, {"--level", "1", "--play-frames", "9"}),
       env_with({{"VARDOKE_FORCE_LEVEL_COMPLETE", "0"}})},
      {"level fade", VARDOKE_BIN, "VARDOKE_DUMP_LEVEL_FADE", with(play, {"--level", "1", "--play-frames", "9"}),
       env_with({{"VARDOKE_FORCE_LEVEL_COMPLETE", "0"}})},
      {"window", VARDOKE_BIN, "VARDOKE_DUMP_OUTPUT", with(play, {"--level", "1", "--play-frames", "20"}), env_with({})},
      {"sim window", SIM_BIN, "VARDOKE_DUMP_OUTPUT",
       {"--game-dir", "@GAME", "--level", "1", "--frames", "12", "--present", "--window", "320x200"}, env_with({})},
      {"sim transitions", SIM_BIN, "VARDOKE_DUMP_TRANSITION",
       {"--game-dir", "@GAME", "--level", "1", "--frames", "12", "--present", "--window", "320x200"}, env_with({})},
      {"menu tool window", MENU_BIN, "VARDOKE_DUMP_OUTPUT", {"--keys", "esc"}, env_with({})},
  };
  for (const DumpCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " (" + c.variable + ")");
    TempDir dir;
    dir.write("blocked", std::string_view("a file where the folder would be"));
    std::vector<std::string> args = c.args;
    for (std::string& a : args) {
      if (a == "@GAME") a = testkit::shared_synthetic_game().string();
    }
    Env env = c.env;
    for (auto& [name, value] : env) {
      if (name == "XDG_CONFIG_HOME" || name == "HOME") value = (dir.path() / value).lexically_normal().string();
    }
    env.emplace_back(c.variable, "blocked/shots");
    const testkit::ProgramResult r = testkit::run_program(c.program, args, env, dir.path().string(), 0, std::chrono::seconds(120));
    ASSERT_FALSE(r.timed_out) << shown(r);
    EXPECT_EQ(0, r.exit_code) << shown(r);
    const std::string program = fs::path(c.program).filename().string();
    const std::string line = program + ": " + c.variable + ": the folder blocked/shots cannot be created";
    EXPECT_NE(r.err.find(line), std::string::npos) << shown(r);
    std::size_t mentions = 0;
    for (std::size_t at = r.err.find("blocked/shots"); at != std::string::npos; at = r.err.find("blocked/shots", at + 1)) {
      ++mentions;
    }
    EXPECT_EQ(1u, mentions) << "one line, no more:\n" << shown(r);
    EXPECT_EQ("a file where the folder would be", testkit::read_text_file(dir.path() / "blocked"));
  }
}

}  // namespace
}  // namespace vardoke
