#pragma once
// The pause menu's bindings: the settings staging of the option screens plus two keys that take
// effect at once and never reach the staging ("cheat.god" and "autofire").
#include <cstdint>
#include <string>

#include "presentation/menu/settings_session.h"
#include "presentation/menu/staging_bindings.h"
#include "presentation/play/game_options.h"

namespace vardoke::presentation {

struct DisplayHandles;

class PauseBindings : public StagingBindings {
 public:
  bool* god_target = nullptr;           // the runner's god-mode flag
  bool* god_option = nullptr;           // the --god run option
  std::string* autofire_target = nullptr;  // the options' autofire speed

  [[nodiscard]] bool get_extra(const std::string& key, std::string& out) override;
  [[nodiscard]] bool set_extra(const std::string& key, const std::string& value) override;
};

struct PauseBindWireDeps {
  bool* god = nullptr;
  SdlAudio* audio = nullptr;  // may be null
  DisplayHandles* display = nullptr;
  GameOptions* options = nullptr;
  SettingsSession* staging = nullptr;
  std::int32_t level = 1;
  DeviceProbeCache* probes = nullptr;  // the session's
};

// Points the cheat keys at the runner and the options, snapshots the running settings and starts the
// warp choice at the level being played.
void configure_pause_bind(PauseBindings& b, const PauseBindWireDeps& w);

}  // namespace vardoke::presentation
