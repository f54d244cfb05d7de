#pragma once
// The settings flow of a pause menu and the key routing of a paused level: the flow's owner hooks
// gather Rebuild-tier changes into the runner's pending rebuild;
// the routing hands every key of a paused level to the menu, its dialog and the flow.
#include <cstdint>

#include "presentation/menu/confirm_dialog.h"
#include "presentation/menu/menu.h"
#include "presentation/menu/menu_model.h"
#include "presentation/menu/settings_flow.h"
#include "presentation/menu/settings_rebuild.h"
#include "presentation/menu/settings_session.h"
#include "presentation/play/game_options.h"

namespace vardoke::presentation {

class PauseBindings;

struct PauseFlowDeps {
  Menu* menu = nullptr;
  GameOptions* options = nullptr;
  PauseBindings* bindings = nullptr;
  PendingRebuild* rebuild = nullptr;  // the runner's
};

// The staging hooks of the bindings, the rebuild's hooks over the options, and the pause's note.
SettingsFlow make_pause_flow(MenuModel& model, SettingsSession& staging, ConfirmDialog& dialog, PauseFlowDeps* d);

// Key routing while the owner is paused; the boss pause holds one too.
struct PauseRouting {
  Menu* menu = nullptr;
  SettingsFlow* flow = nullptr;
  SettingsSession* staging = nullptr;
  ConfirmDialog* confirm = nullptr;
  bool* paused = nullptr;
  bool was_paused = false;  // the paused flag at the start of the previous frame

  void keydown(std::int32_t keycode);
  // Opens the menu at `screen`; paused exactly when a screen opened. False when none did.
  [[nodiscard]] bool open_screen(const char* screen);
  // The owner's duty at the top of every frame: a pause that closed with changes still staged
  // discards them; then the paused flag is remembered.
  void begin_frame();
  // The owner's duty after polling: leaving the option screens with staged changes asks to apply.
  void after_events();
};

}  // namespace vardoke::presentation
