#pragma once
// What a paused platform level answers to. The service never ends a level itself: its flags are
// read by the runner on every paused frame. This build has no pause menu, so the service serves the
// three hotkeys (quit, quick save, quick load) and keeps the flags the menu will set.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "presentation/level/loaded.h"
#include "presentation/level/replay_inputs.h"
#include "presentation/level/save_state.h"
#include "presentation/menu/display_settings.h"
#include "presentation/menu/menu_model.h"
#include "presentation/play/game_options.h"

namespace vardoke::presentation {

struct PauseServiceDeps {
  Loaded* world = nullptr;
  const ReplayInputs* replay = nullptr;
  GameOptions* options = nullptr;
  bool* god = nullptr;
  bool* quit_title = nullptr;
  std::optional<SaveState>* loaded_save = nullptr;
  bool* rebuild_requested = nullptr;
  DisplaySettings* pending_display = nullptr;
  std::int32_t level = 1;  // the display level being played
  // Plays a sound effect; empty without an audio system.
  std::function<void(const char* name)> play_sfx;
  // The current tick count in milliseconds, for the save notice.
  std::function<std::uint32_t()> now_ms;
};

class PauseService {
 public:
  PauseService(const MenuModel* model, const PauseServiceDeps& deps);
  PauseService(const PauseService&) = delete;
  PauseService& operator=(const PauseService&) = delete;

  // "save_game": writes the save through a ".tmp" file, prints its line and shows the notice.
  void save_game();
  // "load_game": a save that passes its checks becomes the loaded save and raises `loaded`.
  void load_game();

  void on_save_key();  // save_game, then SFX_GENERIC
  void on_load_key();  // load_game; a loaded save pauses so that the runner ends the level with it
  void on_quit_key();  // asks "Exit game?" in the pause menu; nothing without a menu model

  bool has_menu_model() const { return model_ != nullptr; }

  bool paused = false;
  bool quit_desktop = false;
  bool restart_level = false;
  bool loaded = false;
  std::int32_t warp_level = 0;

 private:
  const MenuModel* model_;
  PauseServiceDeps deps_;
};

}  // namespace vardoke::presentation
