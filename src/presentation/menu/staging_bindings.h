#pragma once
// The bindings behind the option screens: every setting held as text in a staged copy filled from the
// live options, the composite rows (sound card, button layout, the upscaler readout), choice lists
// narrowed to what this machine can play, at-once previews of what can change at once, and a record
// of every change for the settings flow to apply or revert. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "options/button_layouts.h"
#include "presentation/menu/device_probe.h"
#include "presentation/menu/display_settings.h"
#include "presentation/menu/menu_bindings.h"
#include "presentation/menu/settings_session.h"
#include "presentation/play/game_options.h"

struct SDL_Window;

namespace vardoke::presentation {

class SdlAudio;

using SettingChanged = std::function<void(const std::string& key, const std::string& value)>;

class StagingBindings : public MenuBindings {
 public:
  SdlAudio* audio = nullptr;
  SDL_Window* window = nullptr;
  bool mix_enhanced = false;
  const SettingChanged* on_setting_changed = nullptr;  // the options' persist callback
  std::map<std::string, std::string> staged;
  SettingsSession* change_log = nullptr;
  DisplaySettings running{false, "native", 2, "auto", "auto"};
  std::string running_aspect;
  bool mt32_roms_present = false;
  bool soundfont_present = false;
  bool midi_out_present = false;
  std::string button_layout = "xbox";  // what "reset_pad" restores
  bool handheld = false;
  std::string* live_hd_profile = nullptr;  // takes profile changes that apply at once
  std::function<void(const std::string&)> on_aspect;
  // The session's answers about the sound devices; null: none is taken as present.
  DeviceProbeCache* probes = nullptr;

  StagingBindings() = default;
  StagingBindings(const StagingBindings&) = delete;
  StagingBindings& operator=(const StagingBindings&) = delete;
  ~StagingBindings() override = default;

  // A snapshot of the live settings (the keys of its table; others, such as cheat keys, stay).
  void load(SdlAudio* audio, SDL_Window* window, SettingsSession* changes, const GameOptions& options);
  // After a rebuild: the new handles and what now runs.
  void sync_running(SdlAudio* audio, SDL_Window* window, const DisplaySettings& now);

  std::string get(const std::string& key) override;
  void set(const std::string& key, const std::string& value) override;
  std::vector<std::string> choices(const MenuItem& item) override;
  [[nodiscard]] bool assign_binding(const std::string& key, int slot, const std::string& name) override;
  void drop_second_binding(const std::string& key) override;
  [[nodiscard]] bool run_action(const std::string& action) override;

  // Served before the staging rules by bindings that add keys of their own (the pause's cheats).
  [[nodiscard]] virtual bool get_extra(const std::string& key, std::string& out);
  [[nodiscard]] virtual bool set_extra(const std::string& key, const std::string& value);

  // The one write path: stores the value, previews it where it can change at once, records it.
  void stage(const std::string& key, const std::string& value);
  std::string staged_or(const std::string& key, const std::string& fallback) const;

  options::ButtonLayout staged_layout() const;
  void stage_layout(const options::ButtonLayout& layout);

 private:
  std::string hd_runs() const;
  void stage_preset(const std::string& style);
  void reset_pad();
  void reset_keys();
};

}  // namespace vardoke::presentation
