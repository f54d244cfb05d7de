#include "presentation/arena/boss_assets.h"

#include <string_view>

#include "formats/mat.h"
#include "formats/palette_rgba.h"
#include "formats/pc1.h"
#include "systems/arena_tables.h"

namespace vardoke::presentation {
namespace {

std::vector<formats::Sprite> sheet(const formats::ArchiveSet& archives, const char* name) {
  const std::vector<std::uint8_t>* bytes = archives.find(name);
  if (bytes == nullptr) return {};
  return read_member(name, [&] { return formats::parse_mat(*bytes, name); });
}

// A sheet the arena can do without: when it is not there the arena is drawn without it, and said to
// be; when it is there it must hold a sprite to draw.
std::vector<formats::Sprite> optional_sheet(const formats::ArchiveSet& archives, const char* name,
                                            std::vector<std::string>& absent) {
  return read_optional_sheet([&archives](std::string_view member) { return archives.find(member); }, name, &absent);
}

formats::Pc1Image picture(const std::vector<std::uint8_t>& bytes, const char* name) {
  return read_member(name, [&] { return formats::parse_pc1(bytes); });
}

const char* boss_sheet_name(std::int32_t level) {
  if (level == 2) return "L2SPR.MAT";
  if (level == 4) return "L4SPR.MAT";
  return "L6SPR.MAT";
}

// The arena's own sheets hold no more sprite pixels than a level's may: every sprite they hold may be
// drawn, upscaled and cached. The player's sheet is not counted: it is level 1's, and an arena draws
// two of its sprites.
constexpr std::string_view kArenaPlace = "an arena";

void load(const formats::ArchiveSet& archives, std::int32_t level, const std::vector<std::uint8_t>& ring,
          const std::vector<std::uint8_t>& charset, BossAssets& out, std::vector<std::string>& absent) {
  out.font = read_member("CHARSET1.MAT", [&] { return formats::parse_mat(charset, "CHARSET1.MAT"); });
  require_visible_sprites("CHARSET1.MAT", out.font);
  SheetPixelCount pixels;
  count_sheet_pixels(pixels, "CHARSET1.MAT", out.font, kArenaPlace);
  out.player_sheet = optional_sheet(archives, "L1SPR.MAT", absent);
  out.player_palette.clear();
  if (const std::vector<std::uint8_t>* fond = archives.find("FOND1.PC1")) {
    out.player_palette = picture(*fond, "FOND1.PC1").palette;
  } else {
    absent.emplace_back("FOND1.PC1");
  }
  const formats::Pc1Image arena = picture(ring, "RING.PC1");
  out.arena_palette = arena.palette;
  if ((level == 2 || level == 4) && out.arena_palette.size() > 5) out.arena_palette[5] = kArenaPatchedColour5;

  out.arena_picture.assign(kArenaRgbaBytes, 0);
  static_cast<void>(formats::indexed_to_rgba(arena.pixels, out.arena_palette, out.arena_picture));
  out.arena_frame = out.arena_picture;
  out.frame_version += 1;

  out.boss_sheet = sheet(archives, boss_sheet_name(level));
  if (archives.find(boss_sheet_name(level)) != nullptr) require_visible_sprites(boss_sheet_name(level), out.boss_sheet);
  count_sheet_pixels(pixels, boss_sheet_name(level), out.boss_sheet, kArenaPlace);
  out.l2_elements.clear();
  for (auto& giant : out.giant_sheets) giant.clear();
  if (level == 2) {
    out.l2_elements = optional_sheet(archives, "ELEML2.MAT", absent);
    count_sheet_pixels(pixels, "ELEML2.MAT", out.l2_elements, kArenaPlace);
  } else if (level == 6) {
    static constexpr const char* kGiantSheets[4] = {"H1.MAT", "H2.MAT", "H3.MAT", "H4.MAT"};
    for (std::size_t i = 0; i < out.giant_sheets.size(); ++i) {
      out.giant_sheets[i] = optional_sheet(archives, kGiantSheets[i], absent);
      count_sheet_pixels(pixels, kGiantSheets[i], out.giant_sheets[i], kArenaPlace);
    }
  }
}

}  // namespace

void BossAssets::darken_column(std::int32_t column) {
  if (column < 0 || column >= kArenaWidth || arena_frame.size() < kArenaRgbaBytes) return;
  for (std::int32_t row = systems::kHealthBarTop; row < systems::kHealthBarTop + systems::kHealthBarRows; ++row) {
    std::uint8_t* px = arena_frame.data() + (static_cast<std::size_t>(row) * kArenaWidth + column) * 4;
    px[0] = 0;
    px[1] = 0;
    px[2] = 0;
    px[3] = 255;
  }
  frame_version += 1;
}

void BossAssets::reset_frame(const std::vector<std::int32_t>& dark_columns) {
  arena_frame = arena_picture;
  frame_version += 1;
  for (const std::int32_t column : dark_columns) darken_column(column);
}

LevelLoadReport load_boss_assets(const formats::ArchiveSet& archives, std::int32_t level, BossAssets& out) {
  LevelLoadReport report;
  report.folder = archives.folder;
  const auto missing = [&](const char* member) {
    report.failure = LevelLoadFailure::MissingMember;
    report.member = member;
    report.archive_errors = archives.errors;
    report.archive_problems = archives.problems;
    return report;
  };
  // As for a platform level: an archive that is there but does not read is a damaged game, even when
  // the arena's own members came from another archive.
  if (archives.damaged) {
    report.failure = LevelLoadFailure::DamagedArchive;
    report.archive_errors = archives.errors;
    report.archive_problems = archives.problems;
    return report;
  }
  const std::vector<std::uint8_t>* ring = archives.find("RING.PC1");
  if (ring == nullptr) return missing("RING.PC1");
  const std::vector<std::uint8_t>* charset = archives.find("CHARSET1.MAT");
  if (charset == nullptr) return missing("CHARSET1.MAT");
  try {
    load(archives, level, *ring, *charset, out, report.absent);
  } catch (const DamagedMemberError& e) {
    report.failure = LevelLoadFailure::DamagedMember;
    report.member = e.member;
    report.detail = e.what();
    report.file = archives.file_of(e.member);
    return report;
  }
  if (out.boss_sheet.empty()) return missing(boss_sheet_name(level));
  return report;
}

std::string describe_arena_load_failure(const LevelLoadReport& report) {
  return describe_level_load_failure(report, report.folder);
}

}  // namespace vardoke::presentation
