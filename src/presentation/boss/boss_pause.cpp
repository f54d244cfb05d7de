#include "presentation/boss/boss_pause.h"

#include <array>
#include <optional>
#include <utility>

#include "presentation/menu/apply_notes.h"
#include "presentation/menu/apply_tier.h"

namespace vardoke::presentation {
namespace {

constexpr const char* kPauseScreen = "pause_boss";

MenuModel model_or_empty(const std::string& device_class, const PadState* pad) {
  std::optional<MenuModel> model = make_menu_model(device_class, pad);
  return model ? std::move(*model) : MenuModel{};
}

}  // namespace

bool boss_rebuild_key(const std::string& key) {
  // The arena's surface, view and canvas are made for these; the audio system for the last two.
  static constexpr std::array<const char*, 6> kKeys = {"hd_profile", "render_scale", "enhanced",
                                                       "music_device", "sfx_backend", "aspect"};
  for (const char* k : kKeys) {
    if (key == k) return true;
  }
  return false;
}

// Members are built in order and point at each other: the actions at the dialog and the runner's
// flags, the menu at the bindings and the actions, the flow at the menu, the routing at all of them.
BossPause::BossPause(GameOptions& opts, SdlAudio* audio, SDL_Window* window, DeviceProbeCache* probes,
                     const PadState* pad, BossRunResult& result, bool& running)
    : options(&opts),
      model(model_or_empty(opts.device_class, pad)),
      has_pause_screen(model.find(kPauseScreen) != nullptr),
      menu(model, bindings, actions(result, running)),
      flow(model, session, dialog, hooks()),
      routing{&menu, &flow, &session, &dialog, &paused, false} {
  bindings.probes = probes;
  bindings.load(audio, window, &session, opts);
  pending.display = display_settings_of(opts);
}

MenuActions BossPause::actions(BossRunResult& result, bool& running) {
  BossRunResult* r = &result;
  bool* run = &running;
  ConfirmDialog* ask = &dialog;
  quit_key = [r, run, ask] {
    ask->ask("Exit game?", [r, run] {
      r->to_title = true;
      r->quit_program = true;
      *run = false;
    });
  };
  MenuActions table;
  table["resume"] = [this] { paused = false; };
  table["restart_level"] = [r, run] {
    r->restart = true;
    *run = false;
  };
  table["quit_title"] = [r, run, ask] {
    ask->ask("Quit to title?", [r, run] {
      r->to_title = true;
      *run = false;
    });
  };
  table["quit_desktop"] = [this] { quit_key(); };
  // The dev console's row: the pause gives way to the form, which holds the fight while it is open.
  table["bug_report"] = [this] {
    if (!open_bug_report) return;
    paused = false;
    open_bug_report();
  };
  return table;
}

SettingsFlow::Hooks BossPause::hooks() {
  SettingsFlow::Hooks h = staging_flow_hooks(bindings, session, &menu);
  StagingBindings* b = &bindings;
  h.classify = [b](const std::string& key, const std::string& value) {
    if (boss_rebuild_key(key)) return ApplyTier::Rebuild;
    return classify_change_tier(key, value, b->running);
  };
  add_rebuild_hooks(h, bindings, pending, options);
  h.note = pause_apply_note;
  return h;
}

bool BossPause::open(const char* screen) {
  if (!has_pause_screen) return false;
  return routing.open_screen(screen);
}

}  // namespace vardoke::presentation
