// A save is read and put back into its level as F9 and VARDOKE_AUTOLOAD do: the four platform levels
// of the synthetic game are loaded once per process, each input that reads as a save is applied to a
// fresh copy of its level, and the level then plays a few dozen frames. Whatever counts and keys the
// file holds, the save only changes entities the level has (no list grows, none appears with
// entities in it), and every index the rules then take from it stays inside the level's tables.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "core/game_rng.h"
#include "prepare/game_archives.h"
#include "presentation/level/level_frame.h"
#include "presentation/level/level_loading.h"
#include "presentation/level/level_table.h"
#include "presentation/level/save_state.h"
#include "support/synthetic_game.h"

namespace {

using namespace vardoke::presentation;

constexpr int kFrames = 40;

// The loaded levels by internal number (1, 3, 5, 7), as a session would hold them fresh.
struct Levels {
  std::array<std::unique_ptr<Loaded>, 8> fresh;

  Levels() {
    const auto& folder = vardoke::testkit::shared_synthetic_game();
    const vardoke::formats::ArchiveSet archives = vardoke::prepare::open_game_archives(folder);
    for (const int display : {1, 3, 5, 7}) {
      const int internal = platform_internal_level(display);
      auto level = std::make_unique<Loaded>();
      if (!load_level(folder, archives, *level, internal, 0)) __builtin_trap();
      fresh[static_cast<std::size_t>(internal)] = std::move(level);
    }
  }
};

Levels& levels() {
  static Levels loaded;
  return loaded;
}

// The entities listed under a key, the live ones counted under the current key.
std::size_t list_size(const Loaded& level, std::int32_t key) {
  if (key == level.current_key) return level.state.entities.size();
  const auto it = level.screen_entities.find(key);
  return it == level.screen_entities.end() ? 0 : it->second.size();
}

// Every list of `level` has at most as many entities as the fresh level's list of the same key.
void check_lists(const Loaded& level, const Loaded& fresh) {
  for (const auto& [key, entities] : level.screen_entities) {
    if (list_size(level, key) > list_size(fresh, key)) __builtin_trap();
  }
  if (list_size(level, level.current_key) > list_size(fresh, level.current_key)) __builtin_trap();
}

vardoke::systems::TickInput input_for(std::int32_t frame) {
  vardoke::systems::TickInput input;
  input.right = frame % 8 < 5;
  input.left = frame % 8 == 6;
  input.jump = frame % 6 == 2;
  input.attack = frame % 5 == 4;
  return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Levels& all = levels();
  const auto save = parse_save_bytes(std::span<const std::uint8_t>(data, size));
  if (!save) return 0;
  // The reader lets only platform levels through.
  const auto internal = static_cast<std::size_t>(save_internal_level(*save));
  if (internal >= all.fresh.size() || !all.fresh[internal]) __builtin_trap();
  const Loaded& fresh = *all.fresh[internal];
  // A copy of its own: whatever an input allocates is freed before the next, so the fuzzer's leak
  // check (which runs when an input allocated more than it freed) stays quiet and cheap.
  const auto copy = std::make_unique<Loaded>(fresh);
  Loaded& level = *copy;
  vardoke::core::reset_game_rng();

  LevelStartValues start;
  const CarriedValues carried = save_carried_values(*save);
  start.lives = carried.lives;
  start.score = carried.score;
  start.resume = &*save;
  apply_level_start(level, start);
  check_lists(level, fresh);

  LevelFrame frame;
  const std::function<vardoke::systems::TickInput()> sample = [&frame] { return input_for(frame.frame); };
  while (frame.running && frame.frame < kFrames) {
    if (step_level_frame(frame, level, sample) == FrameEnd::LevelComplete) break;
  }
  return 0;
}
