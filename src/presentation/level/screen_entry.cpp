/*
 * Makes one screen of the loaded level current, and builds views of screens that are not current.
 * enter_screen picks the secret area, a surface screen or a cave from the screen number and
 * `secret_flag`, and rebuilds the collision mask and render assets. It then calls
 * swap_screen_entities and finally sets `state.screen`. The live entity list and the stored lists
 * share `level.screen_entities` under keys from screen_key, and `level.current_key` names the list
 * that is live. build_screen_view and collect_screen_entities only read the stored lists.
 */
#include "presentation/level/screen_entry.h"

#include <algorithm>
#include <iterator>

#include "systems/cave_width.h"
#include "systems/collision_mask.h"
#include "systems/monster_frame.h"
#include "systems/screen_palettes.h"

namespace vardoke::presentation {
namespace {

// The secret area's only solid ground: enter_secret_area fills this row across 320 columns.
constexpr std::int32_t kSecretFloorRow = 168;
constexpr std::int32_t kSecretFillColour = 4;

// Palettes and tile sheets are copied over what the screen before left in the assets: the buffers
// are reused, so entering a screen allocates nothing for them once a level has shown each kind.
void assign_palette(const systems::FixedPalette& fixed, std::vector<formats::Rgb>& out) {
  out.assign(fixed.begin(), fixed.end());
}

// Surface palette: the background picture's on levels 1, 5 and 7, a fixed one on level 3. A level
// whose picture is not in the archives plays on without it, and takes its caves' palette, so that its
// tiles and sprites keep colours instead of every pixel showing as past the end of an empty palette.
void assign_surface_palette(const Loaded& level, std::int32_t screen, std::vector<formats::Rgb>& out) {
  // Level 3 uses fixed palettes; its surface screens 10 and 11 take the cave palette.
  if (level.row.level == 3) {
    assign_palette(screen == 10 || screen == 11 ? systems::kLevel3CavePalette : systems::kLevel3SurfacePalette, out);
    return;
  }
  if (level.assets.background.palette.empty()) {
    assign_palette(systems::cave_palette(level.row.level), out);
    return;
  }
  out = level.assets.background.palette;
}

// The level's tile sheet, with level 3's cave tiles appended on level 3.
void assign_surface_tiles(const Loaded& level, std::vector<formats::Sprite>& tiles) {
  const bool caves = level.row.level == 3;
  // Level 3's cave tiles go after the level tiles, so they start at index `level.tiles.size()`,
  // the `extra_tile_base` that screen_tile_source sets.
  tiles.reserve(level.tiles.size() + (caves ? level.level3_cave_tiles.size() : 0));
  tiles.assign(level.tiles.begin(), level.tiles.end());
  if (caves) tiles.insert(tiles.end(), level.level3_cave_tiles.begin(), level.level3_cave_tiles.end());
}

void stamp_record(Loaded& level, std::int64_t record, std::int32_t x, std::int32_t y) {
  // A negative or too-large record stamps nothing. For example, a level 3 cave tile 0 becomes
  // record -1.
  if (record < 0 || static_cast<std::uint64_t>(record) >= level.collision.size()) return;
  systems::stamp_collision_runs(level.state.collision_mask, level.collision[static_cast<std::size_t>(record)].triples, x, y);
}

void rearm_monster_frames(systems::SystemsState& state) {
  for (core::Entity& e : state.entities) {
    // Only active, visible roaming monsters are re-armed, and each frame is rebuilt from its
    // state. State 5 alternates between `stun_frame` and `stun_frame + 1` by the parity of
    // `state_count`.
    if (!e.active || !e.visible || !core::is_roaming_monster(e.type)) continue;
    switch (e.state) {
      case 1: e.frame = e.wake_frame + e.anim; break;
      case 3: systems::pick_monster_frame(e, state.entity_clock); break;
      case 4: e.frame = (e.alt_run_frame >= 0 && state.entity_clock <= 16) ? e.alt_run_frame : e.run_frame; break;
      case 5: e.frame = e.stun_frame + (e.state_count & 1); break;
      default: break;
    }
  }
}

void enter_secret_area(Loaded& level) {
  systems::SystemsState& s = level.state;
  // The mask is cleared first so that no solid cell from the screen before remains.
  s.collision_mask.fill(0);
  systems::fill_mask_row(s.collision_mask, kSecretFloorRow, 320);
  secret_area_assets(level, level.assets);
  // `spawned` lives on `level.bubbles`, so the bubbles keep their state when the area is entered
  // again.
  if (!level.bubbles.spawned) systems::spawn_bubble_set(level.bubbles);
}

void enter_surface(Loaded& level, std::int32_t screen) {
  LevelRenderAssets& a = level.assets;
  systems::SystemsState& s = level.state;
  a.fill_colour = -1;
  a.has_background = level.row.background_flag;
  assign_surface_palette(level, screen, a.palette);
  assign_surface_tiles(level, a.tiles);

  // Level 1's screen 11 takes its collision from screen 10's tiles; the tile draws below still use
  // screen 11.
  const std::int32_t layout = (level.row.level == 1 && screen == 11) ? 10 : screen;
  s.collision_mask.fill(0);
  // On level 7, screens 10 to 12 stamp record 29 at x = 0, 64, …, 320 (six stamps) and y 79. The
  // size check makes sure record 29 exists.
  if (level.row.level == 7 && screen >= 10 && screen <= 12 && level.collision.size() >= 30) {
    for (std::int32_t x = 0; x <= 320; x += 64) stamp_record(level, 29, x, 79);
  }
  if (layout >= 0 && layout < level.screen_count()) {
    for (const prepare::TilePlacement& p : level.tile_table.screens[static_cast<std::size_t>(layout)].tiles) {
      std::int32_t tile = p.tile;
      if (tile < 0) continue;
      if (level.row.level == 3) {
        // On level 3, tile 28 adds no collision, and the other tiles are remapped before stamping.
        if (tile == 28) continue;
        tile = map_level3_tile(tile);
      }
      stamp_record(level, tile, p.x, p.y);
    }
  }
  a.extra_draw_count = build_screen_tile_draws(screen_tile_source(level, a.tiles), screen, a.tile_draws);
}

void enter_cave(Loaded& level, std::int32_t screen) {
  systems::SystemsState& s = level.state;
  cave_assets(level, screen, level.assets);
  if (level.row.level != 3) {
    // Caves outside level 3 get a built floor. Level 3 caves use the placement table chosen by
    // whether the screen is odd or even.
    systems::build_cave_floor(s);
    return;
  }
  s.collision_mask.fill(0);
  const auto& placements = (screen % 2 != 0) ? level.level3_tables.first : level.level3_tables.second;
  for (const prepare::TilePlacement& p : placements) {
    // Only tiles below 30 collide, stamped as record `tile - 1`, which matches the draw index that
    // cave_assets gives them.
    if (p.tile < 30) stamp_record(level, static_cast<std::int64_t>(p.tile) - 1, p.x, p.y);
  }
}

}  // namespace

void secret_area_assets(const Loaded& level, LevelRenderAssets& a) {
  a.has_background = false;
  a.fill_colour = kSecretFillColour;
  assign_palette(systems::kSecretAreaPalette, a.palette);
  a.tiles = level.tiles;
}

void cave_assets(const Loaded& level, std::int32_t screen, LevelRenderAssets& a) {
  // Cave screens start at 100, so screen 105 is cave 5.
  const std::int32_t cave = screen - 100;
  const std::int32_t width = systems::cave_width(cave);  // 0 outside 0..52
  a.has_background = false;
  assign_palette(systems::cave_palette(level.row.level), a.palette);
  a.tile_draws.clear();
  a.extra_draw_count = 0;

  switch (level.row.level) {
    case 3: {
      assign_surface_tiles(level, a.tiles);
      const auto& placements = (screen % 2 != 0) ? level.level3_tables.first : level.level3_tables.second;
      for (const prepare::TilePlacement& p : placements) {
        if (p.tile < 30) {
          a.tile_draws.push_back({p.tile - 1, p.x, p.y});
        } else if (static_cast<std::size_t>(p.tile) + 3 < a.tiles.size()) {
          a.tile_draws.push_back({p.tile + 3, p.x, p.y});
        }
      }
      break;
    }
    case 1: case 5: {
      a.tiles = level.cave_tiles;
      if (a.tiles.size() < 2) break;
      // Tile 1 repeats every 64 px from -32 until x reaches the width, and then tile 0 closes the
      // row. With a width of 100, tile 1 is drawn at -32, 32 and 96, and tile 0 at 160.
      std::int32_t x = -32;
      do {
        a.tile_draws.push_back({1, x, 50});
        x += 64;
      } while (x < width);
      a.tile_draws.push_back({0, x, 50});
      break;
    }
    case 7: {
      a.tiles = level.tiles;
      if (a.tiles.size() < 32) break;
      std::int32_t x = -16;
      // Only a numbered cave gets the 64 px pairs of tiles 29 and 31. Otherwise only tile 30 is
      // drawn, at -16.
      if (systems::is_cave_number(cave)) {
        for (; x <= width - 32; x += 64) {
          a.tile_draws.push_back({29, x, 87});
          a.tile_draws.push_back({31, x + 16, 50});
        }
      }
      a.tile_draws.push_back({30, x, 87});
      break;
    }
    default:
      break;
  }
}

std::int32_t screen_key(std::int32_t screen, bool secret) {
  if (screen < 100) return screen;
  // Caves and secret areas are kept apart: screen 105 is key 1005 in a cave and 2005 in a secret
  // area.
  return screen + (secret ? 1900 : 900);
}

void swap_screen_entities(Loaded& level, std::int32_t screen) {
  systems::SystemsState& s = level.state;
  const std::int32_t key = screen_key(screen, s.secret_flag != 0);
  // A negative key means no list is live yet, so nothing is stored.
  if (level.current_key >= 0) level.screen_entities[level.current_key] = std::move(s.entities);
  s.entities.clear();
  if (const auto it = level.screen_entities.find(key); it != level.screen_entities.end()) {
    s.entities = std::move(it->second);
    // The map entry stays in place, emptied, after its entities become live.
    it->second.clear();
  }
  level.current_key = key;
  rearm_monster_frames(s);
}

void enter_screen(Loaded& level, std::int32_t screen) {
  // `secret_flag` matters only for screens from 100 up. It must be set before this call, because
  // swap_screen_entities chooses the key from it.
  if (screen >= 100 && level.state.secret_flag) {
    enter_secret_area(level);
  } else if (screen < 100) {
    enter_surface(level, screen);
  } else {
    enter_cave(level, screen);
  }
  swap_screen_entities(level, screen);
  level.state.screen = screen;
}

ScreenTileSource screen_tile_source(const Loaded& level, const std::vector<formats::Sprite>& tiles) {
  ScreenTileSource source;
  source.level = level.row.level;
  source.mirror_top_band = level.assets.mirror_top_band;
  source.level_has_background = level.row.background_flag;
  source.surface_row = level.surface_row;
  source.extra_tile_base = static_cast<std::int32_t>(level.tiles.size());
  source.table = &level.tile_table;
  source.tiles = &tiles;
  return source;
}

void build_screen_view(const Loaded& level, std::int32_t screen, LevelRenderAssets& assets, systems::SystemsState& state) {
  assets.background = level.assets.background;
  assets.hd_hud = level.assets.hd_hud;
  assets.mirror_top_band = level.assets.mirror_top_band;
  assets.has_background = level.row.background_flag;
  assign_surface_palette(level, screen, assets.palette);
  assign_surface_tiles(level, assets.tiles);
  assets.sprites = level.assets.sprites;
  assets.fill_colour = level.assets.fill_colour;
  assets.extra_draw_count = build_screen_tile_draws(screen_tile_source(level, assets.tiles), screen, assets.tile_draws);

  // The view state starts from defaults, and only the fields drawing needs are copied in.
  state = systems::SystemsState{};
  state.level = level.state.level;
  state.screen = screen;
  state.food_count = level.state.food_count;
  state.player_sprite = -1;  // no player drawn
  // Views are only of surface screens, so the key is taken with no secret flag.
  const auto it = level.screen_entities.find(screen_key(screen, false));
  if (it == level.screen_entities.end()) return;
  for (const core::Entity& e : it->second) {
    if (e.active && core::is_placed_object(e.type)) state.entities.push_back(e);
  }
}

std::vector<core::Entity> collect_screen_entities(const Loaded& level, std::int32_t key) {
  std::vector<core::Entity> out;
  const auto it = level.screen_entities.find(key);
  if (it == level.screen_entities.end()) return out;
  for (const core::Entity& e : it->second) {
    if (!e.active || !core::is_monster_type(e.type)) continue;
    // State 6 with no respawns left counts as dead for good.
    if (e.state == 6 && e.respawns <= 0) continue;  // dead for good
    core::Entity copy = e;
    // Each copy is reset to its home position with its first walk frame.
    copy.x = copy.home_x;
    copy.y = copy.home_y;
    copy.visible = 1;
    copy.anim = 0;
    copy.frame = copy.base_frame + (copy.walk_frames.empty() ? 0 : copy.walk_frames.front());
    out.push_back(std::move(copy));
  }
  return out;
}

}  // namespace vardoke::presentation
