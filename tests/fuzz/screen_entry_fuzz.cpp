// Screen entry and spawning over tables as hostile as an executable can make them: any tile numbers
// and positions, any object words, any screen number.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/game_rng.h"
#include "prepare/exe_install.h"
#include "systems/entity_spawning.h"
#include "presentation/level/level_loading.h"
#include "presentation/level/monster_wake_preview.h"
#include "presentation/level/screen_entry.h"

namespace {

using namespace vardoke;

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
  std::int16_t word() {
    if (pos + 2 > size) {
      pos = size;
      return 0;
    }
    const auto w = static_cast<std::int16_t>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return w;
  }
  bool done() const { return pos >= size; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  auto owner = std::make_unique<presentation::Loaded>();
  presentation::Loaded& L = *owner;
  static const int kLevels[] = {1, 3, 5, 7};
  const int level = kLevels[static_cast<std::uint16_t>(in.word()) % 4];
  L.row = *presentation::find_level_row(level);
  L.state.level = level;
  L.assets.mirror_top_band = in.word() & 1;
  L.surface_row = in.word() % 200;
  formats::Sprite tile;
  tile.width = 16;
  tile.height = static_cast<std::uint16_t>(in.word() & 31);
  L.tiles.assign(static_cast<std::size_t>(in.word() & 63), tile);
  L.cave_tiles.assign(static_cast<std::size_t>(in.word() & 3), tile);
  L.level3_cave_tiles.assign(static_cast<std::size_t>(in.word() & 7), tile);
  L.collision.resize(static_cast<std::size_t>(in.word() & 63));
  for (auto& record : L.collision) record.triples = {{in.word(), in.word(), static_cast<std::uint16_t>(in.word())}};
  // Every list is reserved at its length before it is filled: the input's own building should not
  // cost more allocations than the code it drives.
  L.tile_table.screens.reserve(19);
  for (int i = 0; i < 19 && !in.done(); ++i) {
    prepare::ScreenTiles screen{i, {}};
    int n = in.word() & 7;
    screen.tiles.reserve(static_cast<std::size_t>(n));
    for (; n > 0; --n) screen.tiles.push_back({in.word(), in.word(), in.word(), 0});
    L.tile_table.screens.push_back(std::move(screen));
  }
  int third = in.word() & 7;
  L.level3_tables.first.reserve(static_cast<std::size_t>(third));
  for (; third > 0; --third) L.level3_tables.first.push_back({in.word(), in.word(), in.word(), 0});
  L.objects.reserve(3);
  L.cave_objects.reserve(3);
  L.secret_objects.reserve(3);
  for (int i = 0; i < 3 && !in.done(); ++i) {
    prepare::ObjectList list;
    int n = in.word() & 7;
    list.reserve(static_cast<std::size_t>(n));
    for (; n > 0; --n) {
      prepare::ExeObject object{1 + (static_cast<std::uint16_t>(in.word()) % 39), {}};
      int p = in.word() & 15;
      object.params.reserve(static_cast<std::size_t>(p));
      for (; p > 0; --p) object.params.push_back(in.word());
      list.push_back(std::move(object));
    }
    L.objects.push_back(list);
    L.cave_objects.push_back(list);
    L.secret_objects.push_back(std::move(list));
  }
  prepare::cave_widths[0] = in.word();
  core::reset_game_rng();
  presentation::enter_screen(L, presentation::place_level_start(L, level, in.word()));
  // Eight screen changes take every path from one kind of screen to another (surface, cave, secret
  // area) and back, with the entities each leaves behind; four reach a tenth fewer features. More only
  // repeat those paths, at a cost per input that grows with its length.
  constexpr int kMaxChanges = 8;
  // One view for all changes: the build writes every part of it the drawing reads, and the buffers
  // it keeps spare each change its allocations.
  presentation::LevelRenderAssets view_assets;
  systems::SystemsState view_state;
  for (int change = 0; change < kMaxChanges && !in.done(); ++change) {
    const std::int32_t screen = in.word() % 160;
    L.state.secret_flag = in.word() & 1;
    L.state.cave_index = in.word() % 60;
    presentation::enter_screen(L, screen);
    presentation::MonsterWakePreview preview(L);
    preview.restore();
    presentation::build_screen_view(L, screen, view_assets, view_state);
    (void)presentation::collect_screen_entities(L, in.word());
  }
  return 0;
}
