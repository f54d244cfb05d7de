#pragma once
// One loaded platform level: everything the rules, the renderer and the save code need while it runs.
// The platform-level runner owns it; level loading fills it and screen entry keeps it current.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/entity.h"
#include "systems/systems_state.h"
#include "enhance/hd_asset_cache.h"
#include "formats/dur.h"
#include "formats/pc1.h"
#include "formats/sprite.h"
#include "systems/bubbles.h"
#include "prepare/exe_tables.h"
#include "prepare/monster_tables.h"
#include "presentation/level/level_render_assets.h"
#include "presentation/level/level_table.h"
#include "presentation/level/save_toast.h"

namespace vardoke::presentation {

// Keys of the per-screen entity lists: the screen number for surface screens, 1000 + cave index for
// caves, 2000 + secret-area index for secret areas.
inline constexpr std::int32_t kCaveKeyBase = 1000;
inline constexpr std::int32_t kSecretKeyBase = 2000;
// Lists beyond this many per kind would run into the next kind's keys.
inline constexpr std::int32_t kMaxListsPerKind = 1000;

struct Loaded {
  LevelRenderAssets assets;                 // the current screen's still inputs
  std::vector<formats::Sprite> font;        // CHARSET1
  std::map<std::int32_t, std::vector<core::Entity>> screen_entities;
  enhance::HdAssetCache hd_cache;
  std::int32_t current_key = -1;            // whose entities are live in `state.entities`
  std::vector<formats::Sprite> tiles;       // tile sheet, then the extra tile sheet
  std::vector<formats::Sprite> cave_tiles;
  std::vector<prepare::ObjectList> cave_objects;
  std::vector<prepare::ObjectList> secret_objects;
  prepare::Level3TileTables level3_tables;  // level 3 only
  std::vector<formats::Sprite> level3_cave_tiles;
  std::optional<formats::Pc1Image> ending;  // THEEND.PC1 when present
  LevelRow row;
  systems::SystemsState state;
  prepare::ScreenTileTable tile_table;      // its length is the level's screen count
  std::vector<formats::DurRecord> collision;  // record i: the solid runs of tile i
  std::vector<prepare::ObjectList> objects;   // per screen
  prepare::MonsterTables monster_tables;
  systems::BubbleField bubbles;
  std::int32_t surface_row = -1;            // level-5 tile row, set by the runner in enhanced mode
  SaveToast save_toast;

  std::int32_t screen_count() const { return static_cast<std::int32_t>(tile_table.screens.size()); }
};

}  // namespace vardoke::presentation
