#pragma once
// A complete, small, deterministic game folder written from code: the four archives with every
// member the program reads by name, and the DOS executable (or its packed form FLVL.SQZ) with all
// rule tables. Tests of every subsystem and `vardoke-mkgame` use it in place of the original files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/cur_writer.h"
#include "support/exe_writer.h"

namespace vardoke::testkit {

enum class GameLayout {
  Plain,     // the files directly in the folder
  DataFlvl,  // in <folder>/DATA/FLVL
  Flvl,      // in <folder>/FLVL
};

struct SyntheticGameOptions {
  bool sqz = false;        // FLVL.SQZ in place of FLINTVAL.EXE
  bool lowercase = false;  // file and folder names in lower case (member names stay as they are)
  GameLayout layout = GameLayout::Plain;
  // Above 0: every archive is filled up to about this many bytes with packed members the game never
  // reads, as the original's archives of about a megabyte each are, for measuring what reading costs.
  std::size_t archive_bytes = 0;
  // Level 1's sprite sheet is synthetic_large_sprites(): the most sprite pixels a level may hold.
  bool large_sprites = false;
  // Above 0: level 2's boss sheet (L2SPR.MAT) is synthetic_large_sprites() of this many sprites, every
  // sprite the arena draws a whole screen; up to 64 fit within an arena's sprite budget.
  int large_arena_sprites = 0;
};

// One archive of the game: its file name and members (member names in their usual upper case).
struct SyntheticArchive {
  std::string file_name;
  std::vector<CurMember> members;
};

// FILESA.CUR, FILESB.CUR, FILESA.VGA, FILESB.VGA in that order.
std::vector<SyntheticArchive> synthetic_archives();
// Every member name the game reads, in archive order.
std::vector<std::string> synthetic_member_names();
// The executable (MZ header, every table of `synthetic_exe_model`).
std::vector<std::uint8_t> synthetic_exe();

// Writes the folder (created when missing) and returns the folder that holds the files.
std::filesystem::path write_synthetic_game(const std::filesystem::path& folder, const SyntheticGameOptions& options = {});
// The same without the named archive members (exact names), to try a game that lacks them.
std::filesystem::path write_synthetic_game(const std::filesystem::path& folder, const SyntheticGameOptions& options,
                                           const std::vector<std::string>& omit);

// The default synthetic game, written once per test program on first use and removed when it ends;
// tests that only read the game share it.
const std::filesystem::path& shared_synthetic_game();

}  // namespace vardoke::testkit
