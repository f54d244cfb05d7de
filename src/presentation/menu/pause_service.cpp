#include "presentation/menu/pause_service.h"

#include "presentation/audio/sdl_audio.h"

namespace vardoke::presentation {
namespace {

PauseActionsDeps action_deps_for(PauseService& s) {
  PauseActionsDeps d;
  d.world = s.deps.world;
  d.replay = s.deps.replay;
  d.bindings = &s.bindings;
  d.options = s.deps.options;
  d.loaded_save = s.deps.loaded_save;
  d.paused = &s.paused;
  d.quit_title = s.deps.quit_title;
  d.quit_desktop = &s.quit_desktop;
  d.restart_level = &s.restart_level;
  d.loaded = &s.loaded;
  d.god = s.deps.god;
  d.warp_level = &s.warp_level;
  d.level = s.deps.level;
  d.confirm = &s.confirm;
  d.now_ms = s.deps.now_ms;
  return d;
}

PauseBindings& configured(PauseBindings& b, PauseService& s) {
  PauseBindWireDeps w;
  w.god = s.deps.god;
  w.audio = s.deps.pipeline != nullptr ? s.deps.pipeline->audio_system() : nullptr;
  w.display = s.deps.pipeline != nullptr ? s.deps.pipeline->display : nullptr;
  w.options = s.deps.options;
  w.staging = &s.staging;
  w.level = s.deps.level;
  w.probes = s.deps.pipeline != nullptr ? s.deps.pipeline->device_probes : nullptr;
  configure_pause_bind(b, w);
  return b;
}

}  // namespace

// Members are built in order and point at each other: the actions at the flags and the dialog, the
// menu at the bindings and the actions, the flow at the menu, the routing at all of them.
PauseService::PauseService(MenuModel& model, bool has_model, const PauseServiceDeps& d)
    : deps(d),
      has_menu_model(has_model),
      action_deps(action_deps_for(*this)),
      menu(model, configured(bindings, *this), make_pause_actions(&action_deps)),
      flow_deps{&menu, deps.options, &bindings, deps.rebuild},
      flow(make_pause_flow(model, staging, confirm, &flow_deps)),
      routing{&menu, &flow, &staging, &confirm, &paused, false} {}

void PauseService::run(const char* action) {
  // The table holds only pointers into this service, so a fresh one per hotkey costs nothing lasting.
  MenuActions actions = make_pause_actions(&action_deps);
  actions.at(action)();
}

bool PauseService::open_pause_menu() {
  if (!has_menu_model) return false;
  paused = true;
  menu.open("pause");
  return true;
}

void PauseService::on_quit_key() {
  if (!has_menu_model) return;
  paused = true;
  menu.open("pause");
  run("quit_desktop");
}

void PauseService::on_save_key() {
  run("save_game");
  SdlAudio* audio = deps.pipeline != nullptr ? deps.pipeline->audio_system() : nullptr;
  if (audio != nullptr) audio->play_sfx("SFX_GENERIC");
}

void PauseService::on_load_key() {
  run("load_game");
  if (loaded) paused = true;
}

}  // namespace vardoke::presentation
