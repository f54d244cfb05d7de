/*
 * Builds the pause menu's action table as lambdas that each hold the shared PauseActionsDeps
 * pointer, and implements the cheats, save and load they call. Most actions only write through the
 * flag pointers in the deps. The two quits go through the confirm dialog first and raise their
 * flag only when the question is accepted. Cheats do nothing while a replay is playing.
 */
#include "presentation/menu/pause_actions.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/number_text.h"
#include "presentation/menu/confirm_dialog.h"
#include "presentation/menu/menu_bindings.h"

namespace vardoke::presentation {

// A replay counts as active only when it is set and holds inputs.
bool PauseActionsDeps::replay_active() const { return replay != nullptr && !replay->empty(); }

void PauseActionsDeps::spawn_bonus(std::int32_t kind) const {
  // Cheats stay out of replays, so a replay plays the same whatever the menu did.
  if (replay_active()) return;
  systems::SystemsState& s = world->state;
  core::Entity bonus;
  bonus.type = static_cast<std::uint8_t>(core::EntityType::AncestorGhost);
  // prev is set to the same position, so the carrier starts with no earlier position to move from.
  bonus.x = bonus.prev.x = s.player_x;
  bonus.y = bonus.prev.y = s.player_y + kBonusDropAbovePlayer;
  bonus.active = 1;
  bonus.visible = 1;
  bonus.hits = kBonusCarrierHits;
  // The bonus kind sits in the low bits with the dropping bit above it: kind 3 gives flags 0x83.
  bonus.flags = static_cast<std::uint32_t>(kind) | kBonusDropping;
  bonus.reveal_dy = kBonusDropSpeed;
  bonus.reveal_y = s.player_y + kBonusDropAbovePlayer;
  s.entities.push_back(std::move(bonus));
  *paused = false;
}

void save_game(const PauseActionsDeps& d) {
  const SaveState save = capture_save_state(*d.world, d.level);
  const std::string& path = d.options->save_path;
  bool ok = false;
  if (path.empty()) {
    std::fprintf(stderr, "save: no save path configured\n");
  } else {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A folder that cannot be made shows up as a failed write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string problem;
    ok = write_save_file(path, save, problem);
    if (ok) std::fprintf(stderr, "save: game written to %s\n", path.c_str());
    else std::fprintf(stderr, "save: FAILED to write %s: %s\n", path.c_str(), problem.c_str());
  }
  SaveToast& toast = d.world->save_toast;
  toast.active = true;
  toast.ok = ok;
  // The notice ends kSaveToastMs after now. The level is resumed whether or not the write
  // succeeded.
  const std::uint32_t now = d.now_ms ? d.now_ms() : SDL_GetTicks();
  toast.until_ms = static_cast<std::int32_t>(now + kSaveToastMs);
  *d.paused = false;
}

void load_game(const PauseActionsDeps& d) {
  const std::string& path = d.options->save_path;
  // With no save path, nothing is loaded and nothing is printed.
  if (path.empty()) return;
  std::string problem;
  // On success the save replaces loaded_save and raises loaded; the pause is left as it is.
  std::optional<SaveState> save = read_save_file(path, problem);
  if (!save) {
    std::fprintf(stderr, "save: not loaded: %s\n", problem.c_str());
    return;
  }
  *d.loaded_save = std::move(save);
  *d.loaded = true;
}

MenuActions make_pause_actions(PauseActionsDeps* d) {
  MenuActions actions;
  actions["resume"] = [d] { *d->paused = false; };
  actions["quit_title"] = [d] { d->confirm->ask("Quit to title?", [d] { *d->quit_title = true; }); };
  actions["quit_desktop"] = [d] { d->confirm->ask("Exit game?", [d] { *d->quit_desktop = true; }); };
  // The level stays paused, so the runner ends it on this frame.
  actions["restart_level"] = [d] { *d->restart_level = true; };
  // Six bonus actions, cheat_bonus_0 to cheat_bonus_5, each capturing its kind by value.
  for (std::int32_t kind = 0; kind <= 5; ++kind) {
    actions["cheat_bonus_" + std::to_string(kind)] = [d, kind] { d->spawn_bonus(kind); };
  }
  actions["cheat_refill"] = [d] {
    if (d->replay_active()) return;
    // Energy is set, not added: 999 in god mode, else 10.
    d->world->state.energy = (d->god != nullptr && *d->god) ? kGodRefillEnergy : kRefillEnergy;
    *d->paused = false;
  };
  actions["cheat_warp"] = [d] {
    if (d->replay_active()) return;
    const std::optional<std::int32_t> level = core::parse_int32(d->bindings->get("cheat.start_level"));
    // The warp level is taken only when it parses and lies in 1..7. Other values leave warp_level
    // alone, and the pause is not lifted either way.
    if (level && *level >= 1 && *level <= 7) *d->warp_level = *level;
  };
  // The dev console's row does what the bug-report key does in play: the pause gives way to the form,
  // which holds the level while it is open.
  actions["bug_report"] = [d] {
    // With no form callback the row does nothing and the level stays paused.
    if (!d->open_bug_report) return;
    *d->paused = false;
    d->open_bug_report();
  };
  actions["save_game"] = [d] { save_game(*d); };
  actions["load_game"] = [d] { load_game(*d); };
  return actions;
}

}  // namespace vardoke::presentation
