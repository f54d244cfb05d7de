/*
 * Loads a boss level's graphics from the archive set into a BossAssets record. load_boss_assets
 * needs RING.PC1 and CHARSET1.MAT, converts the ring picture to RGBA through its palette, copies
 * it to arena_frame, then fetches the level's boss sheet and extra sheets, any of which may come
 * back empty. darken_column paints only arena_frame, so arena_picture keeps the unmarked arena.
 */
#include "systems/boss_assets.h"

#include "formats/mat.h"
#include "formats/palette_rgba.h"
#include "formats/pc1.h"
#include "systems/arena_tables.h"

namespace vardoke::systems {
namespace {

// A name the archives lack gives an empty sheet rather than a failure.
std::vector<formats::Sprite> sheet(const formats::ArchiveSet& archives, const char* name) {
  const std::vector<std::uint8_t>* bytes = archives.find(name);
  if (bytes == nullptr) return {};
  return formats::parse_mat(*bytes, name);
}

// Any level but 2 or 4 takes the level-6 sheet.
const char* boss_sheet_name(std::int32_t level) {
  if (level == 2) return "L2SPR.MAT";
  if (level == 4) return "L4SPR.MAT";
  return "L6SPR.MAT";
}

}  // namespace

void BossAssets::darken_column(std::int32_t column) {
  // Also a no-op before the frame is filled, which keeps the writes below inside the buffer.
  if (column < 0 || column >= kArenaWidth || arena_frame.size() < kArenaRgbaBytes) return;
  for (std::int32_t row = kHealthBarTop; row < kHealthBarTop + kHealthBarRows; ++row) {
    std::uint8_t* px = arena_frame.data() + (static_cast<std::size_t>(row) * kArenaWidth + column) * 4;
    px[0] = 0;
    px[1] = 0;
    px[2] = 0;
    px[3] = 255;
  }
}

bool load_boss_assets(const formats::ArchiveSet& archives, std::int32_t level, BossAssets& out) {
  const std::vector<std::uint8_t>* ring = archives.find("RING.PC1");
  const std::vector<std::uint8_t>* charset = archives.find("CHARSET1.MAT");
  if (ring == nullptr || charset == nullptr) return false;

  out.font = formats::parse_mat(*charset, "CHARSET1.MAT");
  out.player_sheet = sheet(archives, "L1SPR.MAT");
  out.player_palette.clear();
  if (const std::vector<std::uint8_t>* fond = archives.find("FOND1.PC1")) {
    out.player_palette = formats::parse_pc1(*fond).palette;
  }
  const formats::Pc1Image picture = formats::parse_pc1(*ring);
  out.arena_palette = picture.palette;
  // The size check keeps a short palette from being written past.
  if ((level == 2 || level == 4) && out.arena_palette.size() > 5) out.arena_palette[5] = kArenaPatchedColour5;

  out.arena_picture.assign(kArenaRgbaBytes, 0);
  static_cast<void>(formats::indexed_to_rgba(picture.pixels, out.arena_palette, out.arena_picture));
  out.arena_frame = out.arena_picture;

  out.boss_sheet = sheet(archives, boss_sheet_name(level));
  out.l2_elements.clear();
  // Cleared first so a reused record keeps no sheets of an earlier level.
  for (auto& giant : out.giant_sheets) giant.clear();
  if (level == 2) {
    out.l2_elements = sheet(archives, "ELEML2.MAT");
  } else if (level == 6) {
    static constexpr const char* kGiantSheets[4] = {"H1.MAT", "H2.MAT", "H3.MAT", "H4.MAT"};
    for (std::size_t i = 0; i < out.giant_sheets.size(); ++i) out.giant_sheets[i] = sheet(archives, kGiantSheets[i]);
  }
  return !out.boss_sheet.empty();
}

}  // namespace vardoke::systems
