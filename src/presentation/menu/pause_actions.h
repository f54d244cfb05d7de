#pragma once
// The named actions of a platform level's pause menu and its three hotkeys: resuming, the two quit
// questions, restarting, the bonus, refill and warp cheats, and quick save and load. The actions never
// end the level: they raise flags the runner reads on the next paused frame.
#include <cstdint>
#include <functional>
#include <optional>

#include "presentation/level/loaded.h"
#include "presentation/level/replay_inputs.h"
#include "presentation/level/save_state.h"
#include "presentation/menu/menu.h"
#include "presentation/play/game_options.h"

namespace vardoke::presentation {

class ConfirmDialog;
class MenuBindings;

// What the actions reach; every action keeps a pointer to it, so it outlives the table.
struct PauseActionsDeps {
  Loaded* world = nullptr;
  const ReplayInputs* replay = nullptr;
  MenuBindings* bindings = nullptr;  // only `get` is used ("cheat.start_level")
  GameOptions* options = nullptr;
  std::optional<SaveState>* loaded_save = nullptr;
  bool* paused = nullptr;
  bool* quit_title = nullptr;
  bool* quit_desktop = nullptr;
  bool* restart_level = nullptr;
  bool* loaded = nullptr;
  bool* god = nullptr;
  std::int32_t* warp_level = nullptr;
  std::int32_t level = 1;  // the display level being played
  ConfirmDialog* confirm = nullptr;
  // The tick counter in milliseconds the save notice is timed with; SDL's when empty.
  std::function<std::uint32_t()> now_ms;
  // Opens the level's bug-report form, as the bug-report key does; empty where the level has none.
  std::function<void()> open_bug_report;

  bool replay_active() const;
  // Drops bonus `kind` (0..5) above the player, as the bonus carrier does, and resumes the level.
  void spawn_bonus(std::int32_t kind) const;
};

// The bonus carrier a cheat drops: it shows for this many ticks, falls from the player's y + 10 at
// this speed, and carries the bonus with the dropping bit set.
inline constexpr std::int32_t kBonusCarrierHits = 65;
inline constexpr std::int32_t kBonusDropSpeed = -20;
inline constexpr std::int32_t kBonusDropAbovePlayer = 10;
inline constexpr std::uint32_t kBonusDropping = 0x80;
inline constexpr std::int32_t kRefillEnergy = 10;
inline constexpr std::int32_t kGodRefillEnergy = 999;

// The 15 actions by id.
MenuActions make_pause_actions(PauseActionsDeps* d);

// "save_game": the snapshot written through a ".tmp" file, its line on stderr and the save notice;
// the level resumes. "load_game": a save that passes its checks becomes the loaded save.
void save_game(const PauseActionsDeps& d);
void load_game(const PauseActionsDeps& d);

}  // namespace vardoke::presentation
