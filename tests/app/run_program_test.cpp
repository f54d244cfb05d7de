// The program as a player or a launcher runs it: exit codes and the exact console lines.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "support/golden_switch.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <sys/stat.h>

namespace vardoke {
namespace {

using testkit::ProgramResult;
using testkit::TempDir;

// A template for the two lines every unrecognized argument gets; unrecognized() swaps the argument
// in where "%s" stands, so no printf formatting is involved.
constexpr const char* kUnrecognized = "vardoke: unrecognized argument '%s'\nTry 'vardoke --help' for usage.\n";

// Fills in the first "%s" only. For example, "--bogus" gives "vardoke: unrecognized argument
// '--bogus'\nTry 'vardoke --help' for usage.\n".
std::string unrecognized(const std::string& arg) {
  std::string s = kUnrecognized;
  return s.replace(s.find("%s"), 2, arg);
}

// Read from disk on each call, so the help test and the folder check both compare against the same
// golden file. That includes a golden just rewritten in update mode.
std::string golden_usage() { return testkit::read_text_file(USAGE_GOLDEN); }

// gtest builds a new fixture for each test, so each test gets its own home folder.
class ProgramTest : public testing::Test {
 protected:
  // Every run points HOME and the XDG config and cache folders into home, so no test reads or
  // leaves settings another test sees. With VARDOKE_NO_GUI set to 1, no first-run screen can wait
  // for an answer.
  ProgramResult run(std::vector<std::string> args, const std::string& cwd = {}) {
    // A private configuration and cache folder, no first-run screens, and the window of a play run
    // on the dummy driver.
    return testkit::run_program(VARDOKE_BIN, args,
                                {{"VARDOKE_NO_GUI", "1"},
                                 {"SDL_VIDEODRIVER", "dummy"},
                                 {"SDL_AUDIODRIVER", "dummy"},
                                 {"HOME", home.path().string()},
                                 {"XDG_CONFIG_HOME", (home.path() / "config").string()},
                                 {"XDG_CACHE_HOME", (home.path() / "cache").string()}},
                                cwd);
  }
  // sub is joined to each name by plain string concatenation, so a subfolder must end in '/'. Each
  // file holds four bytes: enough to pass the folder check, too short to read in a play run.
  void write_game(const TempDir& dir, const std::string& sub, const std::vector<std::string>& names) {
    for (const auto& n : names) dir.write(sub + n, "data");
  }
  TempDir home;
};

TEST_F(ProgramTest, HelpPrintsTheUsageByteForByte) {
  auto r = run({"--help"});
  EXPECT_EQ(r.exit_code, 0);
  // In update mode the output becomes the new golden and the test skips, rather than comparing the
  // file with itself.
  if (testkit::updating_goldens()) {
    std::ofstream(USAGE_GOLDEN, std::ios::binary) << r.out;
    GTEST_SKIP() << "rewrote " << USAGE_GOLDEN;
  }
  EXPECT_EQ(r.out, golden_usage());
  EXPECT_EQ(r.err, "");
  // The first argument decides: "-h --bogus" still prints the usage, while "--bogus --help" in the
  // next test is refused with exit code 2.
  EXPECT_EQ(run({"-h", "--bogus"}).out, golden_usage());
}

TEST_F(ProgramTest, VersionLine) {
  auto r = run({"--version"});
  EXPECT_EQ(r.exit_code, 0);
  const std::string head = "vardoke 0.9.11 (";
  // At least one character must sit between "(" and ")\n", which also keeps both substr calls in
  // range.
  ASSERT_GT(r.out.size(), head.size() + 2);
  EXPECT_EQ(r.out.substr(0, head.size()), head);
  EXPECT_EQ(r.out.substr(r.out.size() - 2), ")\n");
  // The only newline is the last byte, so the version is exactly one line.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
}

TEST_F(ProgramTest, RejectedCommandLinesExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--bogus", "--help"}, unrecognized("--bogus")},
      {{"--game-dir"}, unrecognized("--game-dir")},
      {{"--play", "--level"}, unrecognized("--level")},
      {{"--autofire", "turbo"}, unrecognized("turbo")},
      {{"--game-dir=x"}, unrecognized("--game-dir=x")},
      {{"--level", "9"},
       "vardoke: --level must be 0 (intro/title), 1-7 (play levels, display numbering) or 8 (win ending) (got '9')\n"},
      {{"--audio-buffer", "x"}, "vardoke: --audio-buffer expects a whole number (got 'x')\n"},
      {{"--sound-card", "pc-speaker"},
       "vardoke: --sound-card must be one of auto|sb|adlib|mt32|gm|midi|off (got 'pc-speaker')\n"},
      {{"--window", "big"}, "vardoke: --window expects WxH, e.g. 896x400 (got 'big')\n"},
      {{"--profile", "crt"}, "vardoke: --profile must be one of dos, hd, dos-handheld, hd-handheld (got 'crt')\n"},
      {{"--render-audio-secs", ""}, "vardoke: --render-audio-secs expects a number (got '')\n"},
      {{"--music-device", "zzz"},
       "vardoke: --music-device must be one of auto|mt32-builtin|gm-builtin|opl|none|host-midi|gm-host (got 'zzz')\n"},
      {{"--sfx-backend", "q"},
       "vardoke: --sfx-backend must be one of auto|opl|sb-dac|mt32-sfx|gm-sfx|midi|none (got 'q')\n"},
      {{"--mt32-model", "q"}, "vardoke: --mt32-model must be one of auto|cm32l|mt32 (got 'q')\n"},
      {{"--audio-rate", "-5"}, "vardoke: --audio-rate must be 0 or 8000-192000 (got '-5')\n"},
      {{"--audio-buffer", "3"}, "vardoke: --audio-buffer must be 0 or 64-16384 (got '3')\n"},
  };
  // The cases show that an option given without its value is reported as an unrecognized argument,
  // and so is a stray value such as "turbo" or the "--game-dir=x" form. A value out of range gets
  // a line naming the allowed range.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    auto r = run(c.args);
    // Every refused command line ends with exit code 2, one message on stderr and nothing on
    // stdout.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

// The missing report goes to stdout with exit code 1. It lists the files in a fixed order, and the
// executable's line names FLVL.SQZ as the alternative.
TEST_F(ProgramTest, EmptyFolderGivesTheMissingReport) {
  TempDir game;
  auto r = run({"--game-dir", game.path().string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Vardoke needs your original Flintvale game files.\nMissing in " + game.path().string() +
                       ":\n"
                       "  FILESA.CUR — missing\n"
                       "  FILESB.CUR — missing\n"
                       "  FILESA.VGA — missing\n"
                       "  FILESB.VGA — missing\n"
                       "  FLINTVAL.EXE — missing (FLVL.SQZ also accepted)\n"
                       "Copy them there (or pass --game-dir) and run again.\n");
}

// File names match in any letter case, FLVL.SQZ stands in for FLINTVAL.EXE, and the files may sit
// in a data/flvl/ or Flvl/ subfolder of --game-dir.
TEST_F(ProgramTest, CompleteFolderInAnyCaseAndLayout) {
  struct Case {
    std::string sub;
    std::vector<std::string> names;
  } cases[] = {
      {"", {"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA", "FLINTVAL.EXE"}},
      {"", {"filesa.cur", "FilesB.Cur", "filesa.VGA", "FILESB.vga", "flvl.sqz"}},
      {"data/flvl/", {"filesa.cur", "filesb.cur", "filesa.vga", "filesb.vga", "flintval.exe"}},
      {"Flvl/", {"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA", "FLVL.SQZ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub + c.names[0]);
    TempDir game;
    write_game(game, c.sub, c.names);
    auto r = run({"--game-dir", game.path().string()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::string folder = game.path().string();
    // The subfolder without its trailing slash, joined to the game folder. For example,
    // "data/flvl/" gives <game>/data/flvl, in the letter case it has on disk.
    if (!c.sub.empty()) folder = (game.path() / c.sub.substr(0, c.sub.size() - 1)).string();
    // A found folder is reported with a blank line and the full usage after it, with exit code 0.
    EXPECT_EQ(r.out, "Game files found in " + folder + "\n\n" + golden_usage());
  }
}

TEST_F(ProgramTest, WorkingFolderIsTheDefaultGameFolder) {
  TempDir game;
  write_game(game, "FLVL/", {"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA", "FLINTVAL.EXE"});
  // With no --game-dir, the working folder is searched and the FLVL subfolder in it is found. That
  // folder is reported relatively, as "./FLVL".
  auto r = run({}, game.path().string());
  EXPECT_EQ(r.exit_code, 0);
  // rfind from position 0 is a prefix test.
  EXPECT_EQ(r.out.rfind("Game files found in ./FLVL\n\n", 0), 0u) << r.out;
}

// A file that is there but refused is one line on stderr naming it and why (for a size, the limit);
// the block of missing files is only for files that are not there.
TEST_F(ProgramTest, RefusedFileIsOneLineWithTheReason) {
  // All five files are written, then one is altered per case, so the missing-file block never
  // appears.
  const std::vector<std::string> names = {"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA", "FLINTVAL.EXE"};
  struct Case {
    const char* name;
    std::string file;
    std::function<void(const std::filesystem::path&)> make;
    std::string why;
  } cases[] = {
      {"2 GB sparse", "FILESA.CUR", [](const auto& p) { std::filesystem::resize_file(p, 2147483648ULL); },
       "2147483648 bytes, more than the 16777216-byte limit for a game file"},
      {"16 MB + 1", "FILESB.VGA", [](const auto& p) { std::filesystem::resize_file(p, 16777217); },
       "16777217 bytes, more than the 16777216-byte limit for a game file"},
      {"empty", "FILESB.VGA", [](const auto& p) { std::filesystem::resize_file(p, 0); }, "an empty file"},
      {"folder", "FILESA.VGA",
       [](const auto& p) {
         // The file is removed first so that a folder can take its name.
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
       },
       "a folder, not a file"},
      {"pipe", "FLINTVAL.EXE",
       [](const auto& p) {
         std::filesystem::remove(p);
         // A failing ASSERT inside the lambda returns only from the lambda, and the run below
         // still goes ahead.
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
       },
       "a pipe, not a regular file"},
      {"device", "FILESA.CUR",
       [](const auto& p) {
         std::filesystem::remove(p);
         // The check follows the link, so the file is refused as the device /dev/zero, not as a
         // link.
         std::filesystem::create_symlink("/dev/zero", p);
       },
       "a device, not a regular file"},
      {"link loop", "FILESB.CUR",
       [](const auto& p) {
         std::filesystem::remove(p);
         // The target is the link's own name, relative to its folder, so resolving it never ends.
         std::filesystem::create_symlink(p.filename(), p);
       },
       "a loop of symbolic links"},
      {"empty packed executable", "FLVL.SQZ",
       [](const auto& p) {
         // The executable is removed so that FLVL.SQZ is the file the check takes and refuses.
         std::filesystem::remove(p.parent_path() / "FLINTVAL.EXE");
         std::ofstream(p, std::ios::binary).flush();
       },
       "an empty file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir game;
    write_game(game, "", names);
    const auto path = game.path() / c.file;
    c.make(path);
    auto r = run({"--game-dir", game.path().string()});
    EXPECT_EQ(r.exit_code, 1);
    // Exactly one stderr line in the form "vardoke: <path>: <why>\n". The 2 GB case uses
    // resize_file, which makes a sparse file, and 16777217 is one byte past the 16777216 limit.
    EXPECT_EQ(r.err, "vardoke: " + path.string() + ": " + c.why + "\n");
    EXPECT_EQ(r.out, "");
  }
}

// Files that are there but do not read: the session starts, names the file that does not read and
// ends with a failure code.
TEST_F(ProgramTest, PlayWithUnreadableFilesSaysWhy) {
  TempDir game;
  write_game(game, "", {"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA", "FLINTVAL.EXE"});
  // The four-byte files pass the folder check, and --play then fails while reading the executable.
  auto r = run({"--game-dir", game.path().string(), "--play"});
  EXPECT_EQ(r.exit_code, 1);
  // find rather than equality, since the session may write other lines before it fails.
  EXPECT_NE(r.err.find("vardoke: " + (game.path() / "FLINTVAL.EXE").string() + ": read past end of executable\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace vardoke
