#pragma once
// The menu tool's owner of a menu, as the title menu owns one: the model for the device, staged
// settings over the run's options, the settings flow with the title's hooks (an apply writes
// play.json but rebuilds nothing), the three title actions, and keys fed one frame at a time.
#include <cstdint>
#include <string>

#include "presentation/menu/confirm_dialog.h"
#include "presentation/menu/level_display.h"
#include "presentation/menu/menu.h"
#include "presentation/menu/settings_flow.h"
#include "presentation/menu/settings_rebuild.h"
#include "presentation/menu/staging_bindings.h"
#include "presentation/play/game_options.h"
#include "presentation/play/pipeline.h"

namespace vardoke::tools {

class MenuOwner {
 public:
  // `audio_env` is what the sound-device probe searches beside the settings, as the game's session has it.
  MenuOwner(presentation::GameOptions& options, presentation::MenuModel model, const std::string& screen,
            const presentation::AudioEnvironment& audio_env);
  MenuOwner(const MenuOwner&) = delete;
  MenuOwner& operator=(const MenuOwner&) = delete;

  // One menu-script token ("up", "enter", "esc", "key:Q", "pad:a", ...) as one frame's key press.
  // False for a token that names no key.
  bool feed(const std::string& token);
  // The title leaves once a game starts or the player quits: later keys are not fed.
  bool left() const { return start_requested_ || quit_requested_; }

  const presentation::Menu& menu() const { return menu_; }
  const presentation::ConfirmDialog& dialog() const { return dialog_; }
  const presentation::MenuModel& model() const { return model_; }
  bool start_requested() const { return start_requested_; }
  bool quit_requested() const { return quit_requested_; }
  int start_level() const { return start_level_; }

 private:
  presentation::MenuActions actions();
  void route(std::int32_t keycode);

  presentation::GameOptions& options_;
  presentation::MenuModel model_;
  std::string home_screen_;
  presentation::DeviceProbeCache probes_;  // the sound devices, probed as the game's session does
  presentation::StagingBindings bindings_;
  presentation::SettingsSession session_;
  presentation::ConfirmDialog dialog_;
  presentation::PendingRebuild pending_;
  bool start_requested_ = false;
  bool quit_requested_ = false;
  int start_level_ = 0;
  std::uint32_t now_ms_ = 1000;  // a tick a key: captures never time out between two keys
  presentation::Menu menu_;
  presentation::SettingsFlow flow_;
  // An apply rebuilds nothing here: the pipeline's apply takes anything, so that what was asked for
  // simply counts as running from then on.
  presentation::Pipeline pipeline_;
  presentation::LevelDisplay display_;
};

}  // namespace vardoke::tools
