#pragma once
// The pause of a boss fight: a smaller menu than a platform level's ("pause_boss": resume, options,
// restart the fight, quit), the same staging of settings, and display or audio changes that wait for
// the runner to rebuild the arena's display in place. The runner's result and running flag are the
// actions' targets. One per boss run, main thread only.
#include <functional>
#include <string>

#include "presentation/boss/boss_level.h"
#include "presentation/menu/confirm_dialog.h"
#include "presentation/menu/display_settings.h"
#include "presentation/menu/menu.h"
#include "presentation/menu/menu_model.h"
#include "presentation/menu/pause_flow.h"
#include "presentation/menu/settings_flow.h"
#include "presentation/menu/settings_rebuild.h"
#include "presentation/menu/settings_session.h"
#include "presentation/menu/staging_bindings.h"
#include "presentation/play/game_options.h"

struct SDL_Window;

namespace vardoke::presentation {

class SdlAudio;
struct PadState;

class BossPause {
 public:
  // Builds the menu over the model of the options' device class and the controller `pad` has open
  // (an empty model when there is none); the pending settings start as what runs.
  BossPause(GameOptions& options, SdlAudio* audio, SDL_Window* window, DeviceProbeCache* probes, const PadState* pad,
            BossRunResult& result, bool& running);
  BossPause(const BossPause&) = delete;
  BossPause& operator=(const BossPause&) = delete;

  // Opens the menu at `screen`; false, with nothing changed, when the model has no "pause_boss".
  [[nodiscard]] bool open(const char* screen);

  std::function<void()> quit_key;  // asks "Exit game?"
  // Opens the fight's bug-report form, as the bug-report key does; empty where the fight has none.
  std::function<void()> open_bug_report;
  GameOptions* options;
  MenuModel model;
  bool has_pause_screen;
  StagingBindings bindings;
  SettingsSession session;
  ConfirmDialog dialog;
  PendingRebuild pending;  // a Rebuild-tier change was applied and waits for the runner
  Menu menu;
  SettingsFlow flow;
  bool paused = false;
  PauseRouting routing;

 private:
  MenuActions actions(BossRunResult& result, bool& running);
  SettingsFlow::Hooks hooks();
};

// The keys whose change the boss pause always applies through a rebuild.
bool boss_rebuild_key(const std::string& key);

}  // namespace vardoke::presentation
