// Damaged synthetic game folders through the programs: every failure is one line
// "PROGRAM: FILE[: MEMBER]: reason" on stderr naming the file (and the member) at fault, with exit
// code 1, and damage the readers can see never plays silently.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/cur_writer.h"
#include "support/mat_writer.h"
#include "support/pc1_writer.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The ofstream is a temporary that truncates the file, so the file ends up holding exactly these
// bytes.
void write_bytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the whole file; a file that cannot be opened gives an empty vector.
Bytes read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The archive file of the synthetic game that holds the member.
std::string archive_of(const std::string& member) {
  for (const auto& archive : testkit::synthetic_archives()) {
    for (const auto& m : archive.members) {
      if (m.name == member) return archive.file_name;
    }
  }
  // No archive holds the member, so the name is empty.
  return {};
}

// Rewrites the member's archive with the member changed (or left out when `change` clears the name).
void change_member(const fs::path& game, const std::string& member, const std::function<void(testkit::CurMember&)>& change) {
  // Each archive is taken by value, so the synthetic list stays as it was. Only archives that hold
  // the member are rewritten, and every one of them is.
  for (auto archive : testkit::synthetic_archives()) {
    auto it = std::find_if(archive.members.begin(), archive.members.end(), [&](const auto& m) { return m.name == member; });
    if (it == archive.members.end()) continue;
    change(*it);
    // A name cleared by `change` removes the member, so the rewritten archive lacks it.
    if (it->name.empty()) archive.members.erase(it);
    write_bytes(game / archive.file_name, testkit::write_cur_archive(archive.members));
  }
}

void set_member(const fs::path& game, const std::string& member, Bytes data) {
  change_member(game, member, [&](testkit::CurMember& m) {
    m.data = std::move(data);
    // raw is reset so that only the new data describes the member's content.
    m.raw.reset();
  });
}

// Rewrites an archive with one member more, stored as given.
void add_member(const fs::path& game, const std::string& file_name, testkit::CurMember member) {
  // When no archive has this file name, nothing is written.
  for (auto archive : testkit::synthetic_archives()) {
    if (archive.file_name != file_name) continue;
    archive.members.push_back(std::move(member));
    write_bytes(game / archive.file_name, testkit::write_cur_archive(archive.members));
  }
}

// A sheet with the member's sprite sizes and not one opaque pixel.
Bytes blank_sheet(int sprites) {
  std::vector<testkit::MatSprite> sheet;
  // 256 pixels is 16 x 16, all zero, so every sprite has the right size but nothing to show.
  for (int i = 0; i < sprites; ++i) sheet.push_back({16, 16, std::vector<std::uint16_t>(256, 0), false});
  return testkit::write_mat(sheet);
}

// Two packed 2048 x 2048 records: run-length records that decode past the sheet's budget.
Bytes oversized_sheet() {
  std::vector<testkit::MatRecord> records;
  for (int r = 0; r < 2; ++r) {
    testkit::MatRecord record;
    record.width = 2048;
    record.height = 2048;
    // Each record has 20480 runs of two bytes, 40960 packed bytes. At 128 bytes a run, that
    // decodes to 2,621,440 bytes per record.
    for (int run = 0; run < 20480; ++run) {
      record.data.push_back(0x81);  // 128 copies of the next byte
      record.data.push_back(0xFF);
    }
    // 40960 fits in the 16-bit packed size, so the size is honest and only the decoded size is at
    // fault.
    record.packed_size = static_cast<std::uint16_t>(record.data.size());
    records.push_back(record);
  }
  return testkit::write_mat_records(records);
}

// One way to damage a game folder, and the one error line a program must print for it.
struct Case {
  const char* name;
  std::function<void(const fs::path&)> damage;
  const char* level;  // as the sim takes it
  std::string file;   // relative to the game folder; empty for the folder itself
  // Empty when the error line names no member.
  std::string member;
  // The text after the last ": " of the expected line.
  std::string reason;
};

std::vector<Case> cases() {
  return {
      {"a cave sheet without a sprite", [](const fs::path& g) { set_member(g, "GROT1.MAT", Bytes{0, 0}); }, "1",
       archive_of("GROT1.MAT"), "GROT1.MAT", "holds no sprites"},
      {"a cave sheet that is empty", [](const fs::path& g) { set_member(g, "GROT1.MAT", Bytes{}); }, "1",
       archive_of("GROT1.MAT"), "GROT1.MAT", "holds no sprites"},
      {"level 5's cave sheet without a visible pixel", [](const fs::path& g) { set_member(g, "GROT3.MAT", blank_sheet(4)); },
       "5", archive_of("GROT3.MAT"), "GROT3.MAT", "no sprite in it has a visible pixel"},
      {"a collision table without a solid run", [](const fs::path& g) { set_member(g, "LEVEL1.DUR", Bytes(960, 0)); }, "1",
       archive_of("LEVEL1.DUR"), "LEVEL1.DUR", "no tile in it is solid"},
      {"an arena's extra sheet of zeros", [](const fs::path& g) { set_member(g, "ELEML2.MAT", Bytes(300, 0)); }, "2",
       archive_of("ELEML2.MAT"), "ELEML2.MAT", "holds no sprites"},
      {"a giant's sheet without a visible pixel", [](const fs::path& g) { set_member(g, "H3.MAT", blank_sheet(4)); }, "6",
       archive_of("H3.MAT"), "H3.MAT", "no sprite in it has a visible pixel"},
      {"the player's sheet of an arena without a sprite", [](const fs::path& g) { set_member(g, "L1SPR.MAT", Bytes{0, 0}); },
       "4", archive_of("L1SPR.MAT"), "L1SPR.MAT", "holds no sprites"},
      {"a member whose name holds terminal controls",
       [](const fs::path& g) { add_member(g, "FILESB.VGA", {"\x1b]0;owned\x07\x1b[2J\xC5.MAT", {}, Bytes{0, 0}}); }, "1",
       "FILESB.VGA", "\\x1B]0;owned\\x07\\x1B[2J\\xC5.MAT", "data too short to contain LZSS size header"},
      {"a member that is not there", [](const fs::path& g) { change_member(g, "L1SPR.MAT", [](auto& m) { m.name.clear(); }); },
       "1", "", "L1SPR.MAT", "not in any of the game's archives"},
      {"a sprite sheet of zeros", [](const fs::path& g) { set_member(g, "L1SPR.MAT", Bytes(4000, 0)); }, "1",
       archive_of("L1SPR.MAT"), "L1SPR.MAT", "holds no sprites"},
      {"a tile sheet without a visible pixel", [](const fs::path& g) { set_member(g, "ELEML1.MAT", blank_sheet(8)); },
       "1", archive_of("ELEML1.MAT"), "ELEML1.MAT", "no sprite in it has a visible pixel"},
      {"a font cut short", [](const fs::path& g) { set_member(g, "CHARSET1.MAT", Bytes{0, 40, 0, 8, 0}); }, "1",
       archive_of("CHARSET1.MAT"), "CHARSET1.MAT", "holds no sprites"},
      {"a sprite sheet too large", [](const fs::path& g) { set_member(g, "L1SPR.MAT", oversized_sheet()); }, "1",
       archive_of("L1SPR.MAT"), "L1SPR.MAT", "sprite sheet too large"},
      {"a collision table cut short", [](const fs::path& g) { set_member(g, "LEVEL1.DUR", Bytes(100, 1)); }, "1",
       archive_of("LEVEL1.DUR"), "LEVEL1.DUR", "DUR table must be exactly 960 bytes"},
      {"a picture of junk", [](const fs::path& g) { set_member(g, "FOND1.PC1", Bytes(500, 0x5A)); }, "1",
       archive_of("FOND1.PC1"), "FOND1.PC1", "not an IFF file"},
      {"a background picture of 16x4 pixels",
       [](const fs::path& g) {
         // 64 pixels is 16 x 4. The reason expects the picture to be read and only then judged too
         // small for a background.
         testkit::Pc1Picture small;
         small.width = 16;
         small.height = 4;
         small.cmap.assign(48, 0x80);
         small.pixels.assign(64, 3);
         set_member(g, "FOND1.PC1", testkit::write_pc1(small));
       },
       "1", archive_of("FOND1.PC1"), "FOND1.PC1",
       "a 16x4 picture; the level's background needs one 320 wide and at least 200 high"},
      {"a picture too large",
       [](const fs::path& g) {
         // The BMHD gives a 1025 x 1024 image, and the expected reason concerns those dimensions,
         // not the two-byte BODY.
         set_member(g, "FOND1.PC1",
                    testkit::write_iff({{"BMHD", testkit::pc1_bmhd(1025, 1024, 1, 0)}, {"CMAP", Bytes(6, 0x40)}, {"BODY", Bytes(2, 0xFF)}}));
       },
       "1", archive_of("FOND1.PC1"), "FOND1.PC1", "image dimensions too large"},
      {"a packed member that does not unpack",
       [](const fs::path& g) { change_member(g, "L1SPR.MAT", [](auto& m) { m.raw = Bytes{0, 0}; }); }, "1",
       archive_of("L1SPR.MAT"), "L1SPR.MAT", "data too short to contain LZSS size header"},
      {"an archive of junk", [](const fs::path& g) { write_bytes(g / "FILESB.VGA", Bytes(64, 0)); }, "1", "FILESB.VGA", "",
       "no members in its directory"},
      {"an archive cut short",
       [](const fs::path& g) {
         // Dropping one byte cuts the last member's data. The expected member is the last member
         // of synthetic archive 2, so the case relies on that archive being FILESA.VGA.
         Bytes bytes = read_bytes(g / "FILESA.VGA");
         bytes.pop_back();
         write_bytes(g / "FILESA.VGA", bytes);
       },
       "1", "FILESA.VGA", testkit::synthetic_archives()[2].members.back().name,
       "cut short: its data runs past the end of the archive"},
      {"an executable cut in half",
       [](const fs::path& g) {
         Bytes exe = testkit::synthetic_exe();
         // Half the executable keeps its start, so reading fails only partway through.
         exe.resize(exe.size() / 2);
         write_bytes(g / "FLINTVAL.EXE", exe);
       },
       "1", "FLINTVAL.EXE", "", "read past end of executable"},
      {"an executable whose body is all zeros",
       [](const fs::path& g) {
         Bytes exe = testkit::synthetic_exe();
         // The first 64 bytes are kept, so the failure comes from the zeroed tables rather than
         // from the start of the file.
         std::fill(exe.begin() + 64, exe.end(), 0);
         write_bytes(g / "FLINTVAL.EXE", exe);
       },
       "1", "FLINTVAL.EXE", "", "every cave width is zero: not the game's tables"},
      {"a packed executable with a bad header",
       [](const fs::path& g) {
         // With FLINTVAL.EXE gone, the expected line names FLVL.SQZ, whose 100 bytes of 7 fail at
         // its header.
         fs::remove(g / "FLINTVAL.EXE");
         write_bytes(g / "FLVL.SQZ", Bytes(100, 7));
       },
       "1", "FLVL.SQZ", "", "not a packed executable (bad header)"},
      {"an arena's boss sheet of zeros", [](const fs::path& g) { set_member(g, "L2SPR.MAT", Bytes(300, 0)); }, "2",
       archive_of("L2SPR.MAT"), "L2SPR.MAT", "holds no sprites"},
      {"an arena picture of junk", [](const fs::path& g) { set_member(g, "RING.PC1", Bytes(300, 0x33)); }, "2",
       archive_of("RING.PC1"), "RING.PC1", "not an IFF file"},
  };
}

// For example, vardoke-sim, game /t/game, file FILESA.VGA, member X.MAT and reason R give
// "vardoke-sim: /t/game/FILESA.VGA: X.MAT: R\n". An empty file names the folder itself, and an
// empty member drops its part.
std::string expected_line(const std::string& program, const fs::path& game, const Case& c) {
  std::string line = program + ": " + (c.file.empty() ? game : game / c.file).string();
  if (!c.member.empty()) line += ": " + c.member;
  return line + ": " + c.reason + "\n";
}

TEST(DamagedGame, TheSimSaysOneLineNamingTheFileAndMember) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh directory and synthetic game, so no damage carries over into the next
    // case.
    testkit::TempDir dir;
    const fs::path game = testkit::write_synthetic_game(dir.path() / "game");
    c.damage(game);
    const auto run = testkit::run_program(SIM_BIN, {"--game-dir", game.string(), "--level", c.level, "--frames", "3"});
    EXPECT_EQ(run.exit_code, 1);
    // Equality means stderr holds this one line and nothing else.
    EXPECT_EQ(run.err, expected_line("vardoke-sim", game, c));
  }
}

// The game says the same, once, among its other lines: the executable's checks when the session
// opens, the rest when the level loads (one case of each kind of line; the lines are the loader's).
TEST(DamagedGame, TheGameSaysTheSameLine) {
  // One case of each kind of error line, by case name, so the slower full program runs only these.
  const std::vector<std::string> through_game = {"a sprite sheet of zeros", "a member that is not there",
                                                 "a cave sheet without a sprite", "a collision table without a solid run",
                                                 "a member whose name holds terminal controls",
                                                 "an archive of junk", "an executable whose body is all zeros",
                                                 "a packed executable with a bad header",
                                                 "a background picture of 16x4 pixels"};
  for (const Case& c : cases()) {
    if (std::find(through_game.begin(), through_game.end(), c.name) == through_game.end()) continue;
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    const fs::path game = testkit::write_synthetic_game(dir.path() / "game");
    c.damage(game);
    // No GUI and dummy SDL drivers let the game run headless. HOME and the XDG folders point into
    // the temp directory, so no user configuration or cache is read or written.
    const auto run = testkit::run_program(
        VARDOKE_BIN, {"--game-dir", game.string(), "--no-config", "--play", "--level", "1", "--play-frames", "3"},
        {{"VARDOKE_NO_GUI", "1"}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"},
         {"HOME", dir.path().string()}, {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
         {"XDG_CACHE_HOME", (dir.path() / "cache").string()}});
    EXPECT_EQ(run.exit_code, 1);
    const std::string line = expected_line("vardoke", game, c);
    const auto at = run.err.find(line);
    EXPECT_NE(at, std::string::npos) << run.err;
    // A second search from just past the first match must fail, so the line appears exactly once.
    EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << run.err;
  }
}

// A member a level or an arena can do without, when it is in none of the archives: the level plays on
// without it and says so in one line, once, counting the level as the player does.
struct AbsentCase {
  const char* member;
  const char* level;  // as the programs take it
};

// FOND1.PC1 appears twice, on level 1 and on level 4.
const AbsentCase kAbsentCases[] = {
    {"FOND1.PC1", "1"}, {"GROT1.MAT", "1"}, {"GROT3.MAT", "5"}, {"FOND5.PC1", "3"}, {"FOND7.PC1", "7"},
    {"ELEML2.MAT", "2"}, {"H2.MAT", "6"}, {"FOND1.PC1", "4"},
};

// Unlike expected_line, this always names the game folder, because the member is in no archive.
std::string absent_line(const std::string& program, const fs::path& game, const AbsentCase& c) {
  return program + ": " + game.string() + ": " + c.member + ": not in any of the game's archives; level " + c.level +
         " is drawn without it\n";
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // Searching again from one past each match counts occurrences that overlap.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(AbsentMember, TheSimSaysItOnceAndPlaysOn) {
  for (const AbsentCase& c : kAbsentCases) {
    SCOPED_TRACE(std::string(c.member) + " on level " + c.level);
    testkit::TempDir dir;
    // The third argument lists members the synthetic game leaves out of every archive.
    const fs::path game = testkit::write_synthetic_game(dir.path() / "game", {}, {c.member});
    const auto run = testkit::run_program(SIM_BIN, {"--game-dir", game.string(), "--level", c.level, "--frames", "3"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(count_of(run.err, absent_line("vardoke-sim", game, c)), 1u) << run.err;
    // Only one absence line of any kind may appear, so no other member is reported missing.
    EXPECT_EQ(count_of(run.err, "not in any of the game's archives"), 1u) << run.err;
  }
}

TEST(AbsentMember, TheGameSaysItOnceAndPlaysOn) {
  // The game runs only FOND1.PC1 and GROT1.MAT on level 1 and ELEML2.MAT on level 2, each for 30
  // frames.
  for (const AbsentCase& c : {kAbsentCases[0], kAbsentCases[1], kAbsentCases[5]}) {
    SCOPED_TRACE(std::string(c.member) + " on level " + c.level);
    testkit::TempDir dir;
    const fs::path game = testkit::write_synthetic_game(dir.path() / "game", {}, {c.member});
    const auto run = testkit::run_program(
        VARDOKE_BIN, {"--game-dir", game.string(), "--no-config", "--play", "--level", c.level, "--play-frames", "30"},
        {{"VARDOKE_NO_GUI", "1"}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"},
         {"HOME", dir.path().string()}, {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
         {"XDG_CACHE_HOME", (dir.path() / "cache").string()}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(count_of(run.err, absent_line("vardoke", game, c)), 1u) << run.err;
  }
}

}  // namespace
}  // namespace vardoke
