#pragma once
// Everything a paused platform level needs: the pause menu over the level's model, its bindings and
// settings flow, the action table, the key routing, and the three hotkeys that work without the menu
// (quit, quick save, quick load). The service never ends a level itself: the runner reads its flags on
// every paused frame. One per platform level, main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "presentation/level/loaded.h"
#include "presentation/level/replay_inputs.h"
#include "presentation/level/save_state.h"
#include "presentation/menu/confirm_dialog.h"
#include "presentation/menu/display_settings.h"
#include "presentation/menu/menu.h"
#include "presentation/menu/menu_model.h"
#include "presentation/menu/pause_actions.h"
#include "presentation/menu/pause_bindings.h"
#include "presentation/menu/pause_flow.h"
#include "presentation/menu/settings_flow.h"
#include "presentation/menu/settings_rebuild.h"
#include "presentation/menu/settings_session.h"
#include "presentation/play/game_options.h"
#include "presentation/play/pipeline.h"

namespace vardoke::presentation {

struct PauseServiceDeps {
  Loaded* world = nullptr;
  const ReplayInputs* replay = nullptr;
  GameOptions* options = nullptr;
  const Pipeline* pipeline = nullptr;
  bool* god = nullptr;
  bool* quit_title = nullptr;
  std::optional<SaveState>* loaded_save = nullptr;
  PendingRebuild* rebuild = nullptr;  // where an apply leaves the rebuild it needs
  std::int32_t level = 1;  // the display level being played
  // The tick counter in milliseconds the save notice is timed with; SDL's when empty.
  std::function<std::uint32_t()> now_ms;
};

class PauseService {
 public:
  // `model` outlives the service; without a model the menu never opens.
  PauseService(MenuModel& model, bool has_menu_model, const PauseServiceDeps& deps);
  PauseService(const PauseService&) = delete;
  PauseService& operator=(const PauseService&) = delete;
  PauseService(PauseService&&) = delete;
  PauseService& operator=(PauseService&&) = delete;

  void on_quit_key();  // opens the pause menu with "Exit game?" asked; nothing without a model
  void on_save_key();  // "save_game", then SFX_GENERIC
  void on_load_key();  // "load_game"; a loaded save pauses so that the runner ends the level with it
  // The Pause key: the menu at "pause". False without a model (the runner then leaves to the title).
  [[nodiscard]] bool open_pause_menu();

  PauseServiceDeps deps;
  bool has_menu_model;
  bool paused = false;
  bool quit_desktop = false;
  bool restart_level = false;
  bool loaded = false;
  std::int32_t warp_level = 0;
  PauseBindings bindings;
  SettingsSession staging;
  ConfirmDialog confirm;
  PauseActionsDeps action_deps;
  Menu menu;
  PauseFlowDeps flow_deps;
  SettingsFlow flow;
  PauseRouting routing;

 private:
  void run(const char* action);
};

}  // namespace vardoke::presentation
