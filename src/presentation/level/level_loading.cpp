/*
 * Loads one platform level into a `Loaded` in a fixed order: the graphics (font, background, tile
 * sheets, cave sheets, sprite sheet, status band), then the layout (tile table, collision, object
 * lists, monster tables, ending picture), then the start state and the start screen.
 * `load_level_from` drives that order, checks for a stop request between the steps and turns every
 * exception into a `LevelLoadReport` failure. One `SheetPixelCount` runs across all the sheets of
 * one `load_level_graphics` call, so the pixel budget covers the level as a whole. The optional
 * members that are not found are gathered in the report's `absent` list, and the describe
 * functions turn a report into the lines a runner prints.
 */
#include "presentation/level/level_loading.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "core/failure_line.h"
#include "core/number_text.h"
#include "core/stop_request.h"
#include "formats/mat.h"
#include "formats/pc1.h"
#include "prepare/exe_install.h"
#include "prepare/exe_layout_tables.h"
#include "prepare/game_exe.h"
#include "systems/entity_spawning.h"
#include "presentation/level/screen_entry.h"

namespace vardoke::presentation {
namespace {

// Rows of the status band; with `kBandWidth` the cut band holds 320 × 9 × 4 = 11520 RGBA bytes.
constexpr std::int32_t kBandRows = 9;

// Adds a sheet's declared pixels to the level's count.
void count_sheet_pixels(SheetPixelCount& pixels, std::string_view name, const std::vector<formats::Sprite>& sheet) {
  // Passes "a level" as the place, so a budget failure reads "sprite sheets too large for a
  // level".
  presentation::count_sheet_pixels(pixels, name, sheet, "a level");
}
constexpr std::int32_t kBandWidth = 320;
// A background is drawn as the whole screen, rows of 320 pixels; a taller picture's rows past the
// screen are never drawn.
constexpr std::int32_t kBackgroundWidth = 320;
constexpr std::int32_t kBackgroundRows = 200;

// A picture the level can do without is still damaged when it is there without the pixels it is
// drawn from: a background or a status band of a few pixels would leave the level on black.
void require_picture_size(std::string_view name, const formats::Pc1Image& picture, std::int32_t width,
                          std::int32_t min_rows, std::string_view use) {
  // The width must match exactly, while extra rows are accepted: a 320x240 background passes and a
  // 319x200 one throws.
  if (picture.width == width && picture.height >= min_rows) return;
  throw DamagedMemberError(name, "a " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                                     " picture; " + std::string(use) + " needs one " + std::to_string(width) +
                                     " wide and at least " + std::to_string(min_rows) + " high");
}

// Records a member the level does without, once however many steps read it.
void note_absent(std::vector<std::string>* absent, std::string_view name) {
  // A null list means the caller collects nothing. A name already listed is skipped, so a member
  // looked for by more than one step appears once.
  if (absent == nullptr || std::find(absent->begin(), absent->end(), name) != absent->end()) return;
  absent->emplace_back(name);
}

// A cave sheet the level can do without, counted in the level's sprite pixels.
std::vector<formats::Sprite> read_cave_sheet(const MemberLookup& lookup, std::string_view name, SheetPixelCount& pixels,
                                             std::vector<std::string>* absent) {
  // An absent sheet comes back empty and adds no pixels to the count.
  std::vector<formats::Sprite> sheet = read_optional_sheet(lookup, name, absent);
  count_sheet_pixels(pixels, name, sheet);
  return sheet;
}

// Keys the lists by kind: plain lists from 0, cave lists from `kCaveKeyBase`, secret lists from
// `kSecretKeyBase`. Each kind keeps at most `kMaxListsPerKind` lists, and later ones are ignored.
void build_entity_lists(Loaded& level) {
  // Cleared so that keys from an earlier load do not outlive it.
  level.screen_entities.clear();
  const auto add = [&level](const std::vector<prepare::ObjectList>& lists, std::int32_t base, bool caves) {
    const auto count = std::min<std::size_t>(lists.size(), static_cast<std::size_t>(kMaxListsPerKind));
    for (std::size_t i = 0; i < count; ++i) {
      const auto index = static_cast<std::int32_t>(i);
      // Only cave lists pass their own index to the builder; plain and secret lists pass -1.
      level.screen_entities[base + index] =
          systems::build_screen_entities(lists[i], level.monster_tables, caves ? index : -1);
    }
  };
  add(level.objects, 0, false);
  add(level.cave_objects, kCaveKeyBase, true);
  add(level.secret_objects, kSecretKeyBase, false);
}

// Resets every player field the level start depends on, with the respawn point at the level's own
// start. `place_level_start` may later move the player and clear the intro countdown.
void set_start_state(Loaded& level, int internal_level) {
  systems::SystemsState& s = level.state;
  s.level = internal_level;
  s.intro_countdown = 17;
  s.player_x = level.row.start_x;
  s.player_y = level.row.start_y;
  s.player_y_vel = 20;
  s.facing_left = s.walk_frame = s.sprite_dx = s.sprite_dy = 0;
  s.club_flag = s.attack_held = s.axe_flag = s.climbing = 0;
  s.cave_warp_freeze = 0;
  s.freeze_blink = 0;
  s.hurt_timer = 40;
  s.hurt_blink = 0;
  s.energy = 10;
  s.on_platform = s.death_flag = s.ghost_frames = s.death_x = s.death_y = 0;
  s.saved_jump_power = 0;
  s.respawn_x = level.row.start_x;
  s.respawn_y = level.row.start_y;
  s.respawn_screen = 0;
  s.respawn_cave = -1;
  s.respawn_secret = -1;
  s.respawn_carried = 0;
  // The frame counter starts at 1, not 0.
  s.frame_counter = 1;
}

}  // namespace

std::vector<formats::Sprite> read_optional_sheet(const MemberLookup& lookup, std::string_view name,
                                                 std::vector<std::string>* absent) {
  // A null result from the lookup means the member is in no archive; it is noted as absent and
  // does not count as a failure.
  const std::vector<std::uint8_t>* bytes = lookup(name);
  if (bytes == nullptr) {
    note_absent(absent, name);
    return {};
  }
  // A parse failure becomes a `DamagedMemberError` named after the sheet.
  std::vector<formats::Sprite> sheet = read_member(name, [&] { return formats::parse_mat(*bytes, name); });
  require_visible_sprites(name, sheet);
  return sheet;
}

void count_sheet_pixels(SheetPixelCount& count, std::string_view name, const std::vector<formats::Sprite>& sheet,
                        std::string_view place) {
  // Counted in 64 bits, so width × height sums over large sheets cannot overflow.
  std::uint64_t pixels = 0;
  for (const formats::Sprite& sprite : sheet) pixels += static_cast<std::uint64_t>(sprite.width) * sprite.height;
  count.total += pixels;
  // The first sheet counted always takes the name, even at 0 pixels. Because the test is strictly
  // greater, the earlier of two equal sheets keeps the blame.
  if (count.largest_name.empty() || pixels > count.largest) {
    count.largest = pixels;
    count.largest_name = std::string(name);
  }
  // The budget is 4 × 1024 × 1024 = 4194304 pixels. A sheet that takes the total past it throws,
  // naming the largest sheet counted so far rather than this one.
  if (count.total > kSheetPixelBudget) {
    throw DamagedMemberError(count.largest_name, "sprite sheets too large for " + std::string(place));
  }
}

std::vector<std::uint8_t> cut_status_band(const formats::Pc1Image& picture) {
  // `load_level_graphics` checks the size first, so on that path this early return is not reached.
  if (picture.width != kBandWidth || picture.height < kBandRows) return {};
  std::vector<std::uint8_t> band(static_cast<std::size_t>(kBandWidth * kBandRows * 4), 0);
  // A pixel array shorter than 320 × 9 reads as index 0 past its end.
  const auto index_at = [&picture](std::size_t i) -> std::uint8_t {
    return i < picture.pixels.size() ? picture.pixels[i] : 0;
  };
  // The top-left pixel's index is the transparent key; pixels with it stay all zero, alpha
  // included.
  const std::uint8_t key = index_at(0);
  for (std::size_t i = 0; i < static_cast<std::size_t>(kBandWidth * kBandRows); ++i) {
    const std::uint8_t index = index_at(i);
    if (index == key) continue;
    // An index past the palette is drawn as the default colour, still opaque.
    const formats::Rgb colour = index < picture.palette.size() ? picture.palette[index] : formats::Rgb{};
    band[i * 4 + 0] = colour.r;
    band[i * 4 + 1] = colour.g;
    band[i * 4 + 2] = colour.b;
    band[i * 4 + 3] = 255;
  }
  return band;
}

std::string load_level_graphics(Loaded& level, const prepare::ExeImage& exe, const MemberLookup& lookup,
                                int internal_level, std::vector<std::string>* absent) {
  const LevelRow& row = level.row;
  const std::vector<std::uint8_t>* font = lookup(kFontSheetName);
  const std::vector<std::uint8_t>* sprites = lookup(row.sprites);
  // Both required sheets are looked up before anything is parsed. The font is reported first when
  // both are missing.
  if (!font) return std::string(kFontSheetName);
  if (!sprites) return std::string(row.sprites);
  level.font = read_member(kFontSheetName, [&] { return formats::parse_mat(*font, kFontSheetName); });
  require_visible_sprites(kFontSheetName, level.font);
  SheetPixelCount pixels;
  count_sheet_pixels(pixels, kFontSheetName, level.font);

  // Reset first, so an absent background leaves an empty picture instead of one kept from an
  // earlier load.
  level.assets.background = formats::Pc1Image{};
  if (!row.background.empty()) {
    if (const auto* bytes = lookup(row.background)) {
      level.assets.background = read_member(row.background, [&] { return formats::parse_pc1(*bytes); });
      // Level 7 draws no background (its picture gives the palette and the status band, checked below).
      if (row.background_flag) {
        // A background picture is size-checked only when the row's background flag is set.
        require_picture_size(row.background, level.assets.background, kBackgroundWidth, kBackgroundRows,
                             "the level's background");
      }
    } else {
      note_absent(absent, row.background);
    }
  }

  level.tiles.clear();
  // The tile sheet and the extra sheet are joined into one list, so extra tiles are indexed after
  // all of the main sheet's tiles.
  for (std::string_view name : {row.tiles, row.extra_tiles}) {
    if (name.empty()) continue;
    const std::vector<std::uint8_t>* bytes = lookup(name);
    // A tile sheet is required. Returning here leaves `level.tiles` holding only the sheets read
    // before it.
    if (!bytes) return std::string(name);
    std::vector<formats::Sprite> sheet = read_member(name, [&] { return formats::parse_mat(*bytes, name); });
    require_visible_sprites(name, sheet);
    count_sheet_pixels(pixels, name, sheet);
    level.tiles.insert(level.tiles.end(), std::make_move_iterator(sheet.begin()), std::make_move_iterator(sheet.end()));
  }

  level.cave_tiles.clear();
  if (!row.cave_tiles.empty()) level.cave_tiles = read_cave_sheet(lookup, row.cave_tiles, pixels, absent);

  // Reset for every level, so only internal level 3 carries these tables and sheets.
  level.level3_tables = prepare::Level3TileTables{};
  level.level3_cave_tiles.clear();
  if (internal_level == 3) {
    level.level3_tables = prepare::read_level3_tile_tables(exe);
    level.level3_cave_tiles = read_cave_sheet(lookup, kLevel3CaveTilesName, pixels, absent);
  }

  // The sprite sheet is counted last, after the font, tiles and cave sheets, so the budget check
  // here sees the whole level.
  level.assets.sprites = read_member(row.sprites, [&] { return formats::parse_mat(*sprites, row.sprites); });
  require_visible_sprites(row.sprites, level.assets.sprites);
  count_sheet_pixels(pixels, row.sprites, level.assets.sprites);

  level.assets.status_band.clear();
  if (const auto* bytes = lookup(kBandPictureName)) {
    const formats::Pc1Image band = read_member(kBandPictureName, [&] { return formats::parse_pc1(*bytes); });
    // A band picture that is there but too small throws; it is not treated as absent.
    require_picture_size(kBandPictureName, band, kBandWidth, kBandRows, "the status band");
    level.assets.status_band = cut_status_band(band);
  } else {
    note_absent(absent, kBandPictureName);
  }
  return {};
}

std::string load_level_layout(Loaded& level, const prepare::ExeImage& exe, const MemberLookup& lookup,
                              int internal_level) {
  // An empty lookup throws here, before any table is read.
  if (!lookup) throw std::bad_function_call();
  level.tile_table = prepare::read_screen_tile_table(exe, internal_level);
  const std::vector<std::uint8_t>* collision = lookup(level.row.collision);
  if (!collision) return std::string(level.row.collision);
  level.collision = read_member(level.row.collision, [&] { return formats::parse_dur(*collision); });
  // A collision table that parses but marks nothing solid stops the load as a damaged member.
  require_solid_runs(level.row.collision, level.collision);
  level.objects = prepare::read_object_lists(exe, level.row.objects);
  level.cave_objects = prepare::read_object_lists(exe, prepare::kCaveObjectLists);
  level.secret_objects = prepare::read_object_lists(exe, prepare::kSecretObjectLists);
  level.monster_tables = prepare::build_monster_tables(exe);
  // The ending picture is optional. It stays empty when not found and is not added to `absent`.
  level.ending.reset();
  if (const auto* bytes = lookup(kEndingPictureName)) {
    level.ending = read_member(kEndingPictureName, [&] { return formats::parse_pc1(*bytes); });
  }
  return {};
}

std::int32_t place_level_start(Loaded& level, int internal_level, int start_screen,
                               std::optional<StartPosition> start_xy) {
  level.bubbles.spawned = 0;
  level.hd_cache.clear();
  // Lists are rebuilt from scratch: a live list left from an earlier run must not be stored back
  // over them at the first screen entry.
  level.state.entities.clear();
  level.current_key = -1;
  build_entity_lists(level);
  set_start_state(level, internal_level);

  std::int32_t screen = 0;
  if (start_screen > 0) {
    // The requested screen is clamped to the last screen: with 20 screens a request for 25 gives
    // 19, and with no screens it gives 0.
    screen = std::min(start_screen, std::max(level.screen_count() - 1, 0));
    // The intro countdown is skipped only when the clamped screen is past 0.
    if (screen > 0) level.state.intro_countdown = 0;
  }
  // Only the player moves: the respawn point set by `set_start_state` stays at the level's own
  // start.
  if (start_xy) {
    level.state.player_x = start_xy->x;
    level.state.player_y = start_xy->y;
  }
  return screen;
}

std::optional<StartPosition> parse_start_position(const char* text) {
  if (!text) return std::nullopt;
  const std::string_view value{text};
  // The split is at the first comma, so "12,34" gives {12, 34} and "12" gives nothing. Any text
  // after that comma goes whole to `parse_int32`.
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = core::parse_int32(value.substr(0, comma));
  const auto y = core::parse_int32(value.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return StartPosition{*x, *y};
}

std::string describe_level_load_failure(const LevelLoadReport& report, const std::filesystem::path& game_folder) {
  // The report's own folder wins, and `game_folder` fills in only when the report has none.
  const std::filesystem::path folder = report.folder.empty() ? game_folder : report.folder;
  const auto file_or_folder = [&]() -> std::string { return (report.file.empty() ? folder : report.file).string(); };
  std::string lines;
  // Lists only the problems whose damaged flag matches, so one report can give either the damaged
  // archives or the missing ones.
  const auto archive_lines = [&](bool damaged) {
    for (const formats::ArchiveProblem& problem : report.archive_problems) {
      if (problem.damaged == damaged) lines += core::failure_line(problem.file.string(), problem.member, problem.reason);
    }
  };
  switch (report.failure) {
    case LevelLoadFailure::None:
    // A success and a level that is not a platform level both print nothing.
    case LevelLoadFailure::NoSuchLevel: return {};
    case LevelLoadFailure::Stopped: return "game: loading stopped\n";
    case LevelLoadFailure::MissingGame: return report.detail.empty() ? std::string() : core::failure_line(report.detail);
    case LevelLoadFailure::DamagedArchive:
      archive_lines(true);
      // When no problem is flagged as damaged, one line carries the joined archive errors for the
      // folder.
      if (lines.empty()) lines = core::failure_line(folder.string(), "", report.archive_errors);
      return lines;
    case LevelLoadFailure::MissingMember:
      lines = core::failure_line(folder.string(), report.member, "not in any of the game's archives");
      archive_lines(false);  // an archive that is not there, where the member may have been
      return lines;
    // The damaged member's archive is named when the report has it, else the executable, else the
    // folder.
    case LevelLoadFailure::DamagedMember: return core::failure_line(file_or_folder(), report.member, report.detail);
    case LevelLoadFailure::BadTable: return core::failure_line(file_or_folder(), "", report.detail);
  }
  // Reached only for a value outside the enum.
  return {};
}

// A single run with a positive `c` anywhere is enough. An empty table, or one whose runs all have
// `c` of 0 or less, throws.
void require_solid_runs(std::string_view name, const std::vector<formats::DurRecord>& table) {
  for (const formats::DurRecord& record : table) {
    for (const formats::DurTriple& run : record.triples) {
      if (run.c > 0) return;
    }
  }
  throw DamagedMemberError(name, "no tile in it is solid");
}

std::string describe_absent_members(const LevelLoadReport& report, const std::filesystem::path& game_folder,
                                    std::int32_t display_level) {
  const std::filesystem::path folder = report.folder.empty() ? game_folder : report.folder;
  const std::string reason =
      "not in any of the game's archives; level " + std::to_string(display_level) + " is drawn without it";
  std::string lines;
  // One line per absent member, in the order they were first looked for.
  for (const std::string& member : report.absent) lines += core::failure_line(folder.string(), member, reason);
  return lines;
}

void require_visible_sprites(std::string_view name, const std::vector<formats::Sprite>& sheet) {
  // An empty sheet and a sheet whose sprite data are all zero bytes both throw; any nonzero byte
  // in any sprite passes.
  if (sheet.empty()) throw DamagedMemberError(name, "holds no sprites");
  for (const formats::Sprite& sprite : sheet) {
    for (const std::uint8_t byte : sprite.data) {
      if (byte != 0) return;
    }
  }
  throw DamagedMemberError(name, "no sprite in it has a visible pixel");
}

namespace {

// Loads from the executable the caller holds (`held`), or reads, probes and installs the folder's own.
LevelLoadReport load_level_from(const std::filesystem::path& game_folder, const formats::ArchiveSet& archives,
                                const prepare::GameExe* held, Loaded& level, int internal_level, int start_screen,
                                std::optional<StartPosition> start_xy) {
  LevelLoadReport report;
  report.folder = game_folder;
  // Sets the failure fields and returns a copy of the report, so every early exit hands back what
  // was gathered so far.
  const auto fail = [&report](LevelLoadFailure failure, std::string member, std::string detail) {
    report.failure = failure;
    report.member = std::move(member);
    report.detail = std::move(detail);
    return report;
  };
  // The steps below read and decode a few megabytes at most, so checking between them is prompt.
  const core::StopWatch watch;
  // Checks the archive set's own stop flag as well as a process stop request.
  const auto stopping = [&archives] { return archives.stopped || core::stop_requested(); };
  try {
    if (stopping()) return fail(LevelLoadFailure::Stopped, {}, {});
    const std::optional<LevelRow> row = find_level_row(internal_level);
    if (!row) return fail(LevelLoadFailure::NoSuchLevel, {}, {});
    level.row = *row;
    prepare::GameExe read;
    // The folder's executable is read only when the caller holds none.
    if (held == nullptr) read.file = prepare::read_game_exe_file(game_folder);
    const prepare::GameExeFile& exe_file = held != nullptr ? held->file : read.file;
    report.file = exe_file.file;
    if (exe_file.bytes.empty()) return fail(LevelLoadFailure::MissingGame, {}, exe_file.problem);
    const prepare::ExeImage exe = held != nullptr ? held->image() : prepare::ExeImage(exe_file.bytes);
    if (stopping()) return fail(LevelLoadFailure::Stopped, {}, {});
    // Only an executable read here has its tables installed; a held one had them installed by its
    // session.
    if (held == nullptr) prepare::install_exe_tables(exe);
    // An archive that is there but does not read leaves its members out; the optional ones would go
    // missing without a word, so a damaged archive stops the level.
    if (archives.damaged) {
      report.archive_errors = archives.errors;
      report.archive_problems = archives.problems;
      return fail(LevelLoadFailure::DamagedArchive, {}, archives.errors);
    }
    const MemberLookup lookup = [&archives](std::string_view name) { return archives.find(name); };
    // The graphics load first, and the layout loads only when no graphics member was missing. This
    // order decides which missing member is reported.
    std::string missing = load_level_graphics(level, exe, lookup, internal_level, &report.absent);
    if (stopping()) return fail(LevelLoadFailure::Stopped, {}, {});
    if (missing.empty()) missing = load_level_layout(level, exe, lookup, internal_level);
    if (!missing.empty()) {
      // The archive errors go with a missing member, since an archive that did not read may be
      // where it was.
      report.archive_errors = archives.errors;
      report.archive_problems = archives.problems;
      return fail(LevelLoadFailure::MissingMember, std::move(missing), {});
    }
    if (stopping()) return fail(LevelLoadFailure::Stopped, {}, {});
    // `place_level_start` builds the lists and the state before `enter_screen` runs on the screen
    // it returns.
    enter_screen(level, place_level_start(level, internal_level, start_screen, start_xy));
  } catch (const DamagedMemberError& e) {
    // Looks up the archive that holds the damaged member, for the report's file.
    report.file = archives.file_of(e.member);
    return fail(LevelLoadFailure::DamagedMember, e.member, e.what());
  } catch (const std::exception& e) {
    return fail(LevelLoadFailure::BadTable, {}, e.what());
  } catch (...) {
    return fail(LevelLoadFailure::BadTable, {}, "unknown error");
  }
  return report;
}

}  // namespace

LevelLoadReport load_level(const std::filesystem::path& game_folder, const formats::ArchiveSet& archives,
                           Loaded& level, int internal_level, int start_screen, std::optional<StartPosition> start_xy) {
  // The same load with no held executable: the folder's own executable is read and its tables
  // installed.
  return load_level_from(game_folder, archives, nullptr, level, internal_level, start_screen, start_xy);
}

LevelLoadReport load_level(const std::filesystem::path& game_folder, const formats::ArchiveSet& archives,
                           const prepare::GameExe& exe, Loaded& level, int internal_level, int start_screen,
                           std::optional<StartPosition> start_xy) {
  return load_level_from(game_folder, archives, &exe, level, internal_level, start_screen, start_xy);
}

}  // namespace vardoke::presentation
