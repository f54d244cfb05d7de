/*
 * Builds the synthetic game's four archives from the art and level generators, then writes them
 * and the executable to disk. synthetic_archives gives the unchanged member lists.
 * write_synthetic_game then drops omitted members, swaps in large sprite sheets, pads archives
 * with unread filler as the options ask, and writes each archive and the executable (plain or
 * SQZ-packed) into the chosen layout. shared_synthetic_game writes the default game once into a
 * temporary folder that lives until the program ends.
 */
#include "support/synthetic_game.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "support/dur_writer.h"
#include "support/file_out.h"
#include "support/game_songs.h"
#include "support/lzss_writer.h"
#include "support/mat_writer.h"
#include "support/temp_dir.h"
#include "support/pc1_writer.h"
#include "support/sqz_writer.h"
#include "support/synthetic_arena.h"
#include "support/synthetic_art.h"
#include "support/synthetic_levels.h"

namespace vardoke::testkit {
namespace {

// Every member built here leaves its third field empty.
CurMember member(std::string name, std::vector<std::uint8_t> data) { return {std::move(name), std::move(data), std::nullopt}; }
CurMember picture(const std::string& name) { return member(name, write_pc1(synthetic_picture(name))); }
CurMember tiles(const std::string& name) { return member(name, write_mat(synthetic_tile_sheet(name))); }
// Odd levels get their level sheet under this name. The even boss levels reuse the same pattern
// through boss_sheet, so names never clash.
CurMember sprites(int level) { return member("L" + std::to_string(level) + "SPR.MAT", write_mat(synthetic_level_sprites(level))); }
CurMember collision(int level) {
  return member("LEVEL" + std::to_string(level) + ".DUR", write_dur(synthetic_collision_records(level)));
}
CurMember numbered(const std::string& name, const std::string& label, int count, int w, int h) {
  return member(name, write_mat(synthetic_numbered_sheet(label, count, w, h)));
}

CurMember boss_sheet(int level) {
  return member("L" + std::to_string(level) + "SPR.MAT", write_mat(synthetic_boss_sheet(level)));
}
CurMember giant_sheet(int n) { return member("H" + std::to_string(n) + ".MAT", write_mat(synthetic_giant_sheet(n))); }

std::string lower(std::string s) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A picture-sized member that packs about as well as the game's pictures: runs of a colour broken by
// noise, different for every seed.
std::vector<std::uint8_t> filler_bytes(std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(64000);
  // The seed is scrambled so that neighbouring seeds start far apart. Seed 0 starts at state 1.
  std::uint32_t state = seed * 2654435761u + 1u;
  std::uint8_t colour = 0;
  for (std::uint8_t& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top two bits are zero about one step in four, so a new colour in 0..31 comes on average
    // every four bytes and each colour repeats in short runs.
    if ((state >> 30) == 0) colour = static_cast<std::uint8_t>((state >> 16) & 0x1f);
    byte = colour;
  }
  return bytes;
}

// Adds unread packed members until the archive would take about `target` bytes.
void fill_archive(std::vector<CurMember>& members, std::size_t target, std::uint32_t& seed) {
  // The loop starts from the real written size, then grows an estimate instead of rewriting the
  // archive for every added member.
  std::size_t size = write_cur_archive(members).size();
  while (size < target) {
    const std::string name = "PAD" + std::to_string(seed) + ".PC1";
    std::vector<std::uint8_t> data = filler_bytes(seed++);
    // Each member adds its packed size plus 4 + name length + 1 bytes. An archive already at or
    // above `target` gets no filler.
    size += pack_lzss(data).size() + 4 + name.size() + 1;
    members.push_back(member(name, std::move(data)));
  }
}

}  // namespace

// Each call builds every member from scratch, so callers can edit the returned lists freely.
std::vector<SyntheticArchive> synthetic_archives() {
  std::vector<SyntheticArchive> archives(4);
  archives[0].file_name = "FILESA.CUR";
  archives[0].members = {
      member("CHARSET1.MAT", write_font_mat(synthetic_font())),
      tiles("ELEML1.MAT"), sprites(1), tiles("GROT1.MAT"), collision(1),
      tiles("ELEML3.MAT"), tiles("ELEML3B.MAT"), sprites(3), tiles("GROT3.MAT"), collision(3),
      member("MASSUE2.VOC", synthetic_voc("MASSUE2.VOC")),
      member("RESSORT.VOC", synthetic_voc("RESSORT.VOC")),
      member("BONUS.VOC", synthetic_voc("BONUS.VOC")),
  };
  // The nine songs: the title, game-over and ending screens read theirs from FILESA.CUR.
  for (CurMember& song : game_song_members()) archives[0].members.push_back(std::move(song));
  // Level 5 and 7 data, level 2's elements, the three boss sheets (L2SPR, L4SPR, L6SPR) and the
  // four H sheets.
  archives[1].file_name = "FILESB.CUR";
  archives[1].members = {
      tiles("ELEML5.MAT"), sprites(5), tiles("GROT5.MAT"), collision(5),
      tiles("ELEML7.MAT"), sprites(7), collision(7),
      member("ELEML2.MAT", write_mat(synthetic_l2_elements())),
      boss_sheet(2), boss_sheet(4), boss_sheet(6),
      giant_sheet(1), giant_sheet(2), giant_sheet(3), giant_sheet(4),
  };
  // The pictures, and the two-sprite COOL2 sheet of 64×48 sprites.
  archives[2].file_name = "FILESA.VGA";
  archives[2].members = {
      picture("KORVA.PC1"), picture("TITRE1.PC1"), picture("TITRE2.PC1"), picture("BULLE.PC1"),
      picture("FOND1.PC1"), picture("THEEND.PC1"), picture("COOL3.PC1"),
      numbered("COOL2.MAT", "COOL", 2, 64, 48), picture("RING.PC1"),
  };
  archives[3].file_name = "FILESB.VGA";
  archives[3].members = {picture("FOND5.PC1"), picture("FOND7.PC1")};
  return archives;
}

// Builds all archives only to collect their names, so the cost is that of generating every member.
std::vector<std::string> synthetic_member_names() {
  std::vector<std::string> names;
  for (const SyntheticArchive& archive : synthetic_archives())
    for (const CurMember& m : archive.members) names.push_back(m.name);
  return names;
}

std::vector<std::uint8_t> synthetic_exe() { return write_exe(synthetic_exe_model()); }

std::filesystem::path write_synthetic_game(const std::filesystem::path& folder, const SyntheticGameOptions& options) {
  return write_synthetic_game(folder, options, {});
}

std::filesystem::path write_synthetic_game(const std::filesystem::path& folder, const SyntheticGameOptions& options,
                                           const std::vector<std::string>& omit) {
  // Only file and folder names pass through this lambda; member names stay upper case.
  const auto name = [&](const std::string& upper) { return options.lowercase ? lower(upper) : upper; };
  std::filesystem::path target = folder;
  // Plain leaves `target` equal to `folder`.
  if (options.layout == GameLayout::DataFlvl) target = folder / name("DATA") / name("FLVL");
  if (options.layout == GameLayout::Flvl) target = folder / name("FLVL");
  std::filesystem::create_directories(target);

  // Member names stay upper case: the program looks members up by their exact names.
  std::uint32_t filler_seed = 0;
  for (SyntheticArchive& archive : synthetic_archives()) {
    // Names in `omit` match exactly; names that no archive holds are ignored.
    std::erase_if(archive.members, [&](const CurMember& m) {
      return std::find(omit.begin(), omit.end(), m.name) != omit.end();
    });
    for (CurMember& m : archive.members) {
      // The swap happens after omission, so omitting L1SPR.MAT or L2SPR.MAT means no large sheet
      // is written either.
      if (options.large_sprites && m.name == "L1SPR.MAT") m.data = write_mat(synthetic_large_sprites());
      if (options.large_arena_sprites > 0 && m.name == "L2SPR.MAT") {
        m.data = write_mat(synthetic_large_sprites(options.large_arena_sprites));
      }
    }
    // Padding comes after the swaps so the size target counts the large sheets. `filler_seed`
    // carries across archives, so every PAD member has its own name and bytes.
    if (options.archive_bytes > 0) fill_archive(archive.members, options.archive_bytes, filler_seed);
    write_file_bytes(target / name(archive.file_name), write_cur_archive(archive.members));
  }
  const std::vector<std::uint8_t> exe = synthetic_exe();
  // The same executable bytes go out either packed as FLVL.SQZ or plain as FLINTVAL.EXE, never
  // both.
  if (options.sqz) {
    write_file_bytes(target / name("FLVL.SQZ"), pack_sqz(exe));
  } else {
    write_file_bytes(target / name("FLINTVAL.EXE"), exe);
  }
  return target;
}

const std::filesystem::path& shared_synthetic_game() {
  // `dir` is built before `folder`, so it is destroyed after it, and the folder is removed at
  // program end. Static initialisation makes the first call write the game once, even across
  // threads.
  static TempDir dir;
  static const std::filesystem::path folder = write_synthetic_game(dir.path() / "game");
  return folder;
}

}  // namespace vardoke::testkit
