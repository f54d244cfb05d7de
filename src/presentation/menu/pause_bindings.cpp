/*
 * Two pause-menu keys skip the staging and act on live state. get_extra and set_extra read and
 * write the runner's god flag, the god option and the autofire speed through pointers that
 * configure_pause_bind sets from the wire deps before the staged snapshot is loaded. Any other key
 * returns false.
 */
#include "presentation/menu/pause_bindings.h"

#include "presentation/display/window.h"

namespace vardoke::presentation {

bool PauseBindings::get_extra(const std::string& key, std::string& out) {
  if (key == "cheat.god") {
    // A null runner flag reads as off.
    const bool on = god_target != nullptr && *god_target;
    out = std::string(on ? "1" : "0");
    return true;
  }
  if (key == "autofire") {
    out = autofire_target != nullptr ? *autofire_target : std::string("off");
    return true;
  }
  return false;
}

bool PauseBindings::set_extra(const std::string& key, const std::string& value) {
  if (key == "cheat.god") {
    // Any value other than "1" turns god mode off. The runner flag and the option are written
    // together so that they agree.
    const bool on = value == "1";
    if (god_target != nullptr) *god_target = on;
    if (god_option != nullptr) *god_option = on;
    return true;
  }
  if (key == "autofire") {
    if (autofire_target != nullptr) *autofire_target = value;
    // The speed is played at once, so it is kept at once too.
    if (on_setting_changed != nullptr && *on_setting_changed) (*on_setting_changed)("autofire", value);
    return true;
  }
  return false;
}

void configure_pause_bind(PauseBindings& b, const PauseBindWireDeps& w) {
  b.god_target = w.god;
  // w.options must be non-null, since its fields are addressed here and it is dereferenced for
  // load.
  b.god_option = &w.options->god;
  b.autofire_target = &w.options->autofire;
  SDL_Window* window = w.display != nullptr ? w.display->window : nullptr;
  b.probes = w.probes;
  b.load(w.audio, window, w.staging, *w.options);
  b.live_hd_profile = &w.options->hd_profile;
  GameOptions* options = w.options;
  b.on_aspect = [options](const std::string& aspect) { options->aspect = aspect; };
  b.staged["cheat.start_level"] = std::to_string(w.level);
}

}  // namespace vardoke::presentation
