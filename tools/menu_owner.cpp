/*
 * Runs the title menu with no window, driven one scripted token at a time. The constructor wires
 * bindings, flow, display and menu to each other and opens the given screen. feed advances the
 * menu clock by one tick, turns the token into a key code and hands it to route. route passes the
 * key through the title routing, applies any pending display change, then ends the key step. The
 * start and quit actions only set start_level_, start_requested_ and quit_requested_; no level is
 * played here.
 */
#include "menu_owner.h"

#include <SDL.h>

#include "core/number_text.h"
#include "core/tick_ms.h"
#include "presentation/front/title_main_menu.h"
#include "presentation/input/pad_bindings.h"
#include "presentation/menu/menu_script.h"

namespace vardoke::tools {

MenuOwner::MenuOwner(presentation::GameOptions& options, presentation::MenuModel model, const std::string& screen,
                     const presentation::AudioEnvironment& audio_env)
    : options_(options),
      model_(std::move(model)),
      home_screen_(screen),
      probes_(audio_env),
      menu_(model_, bindings_, actions()),
      flow_(model_, session_, dialog_, presentation::title_flow_hooks(bindings_, session_, menu_, pending_)),
      display_(pipeline_, options_, false) {
  // Display changes report success for any settings and apply nothing, so rebuilds in route
  // succeed without real video.
  pipeline_.apply_settings = [](const presentation::DisplaySettings&, const std::optional<std::string>&) { return true; };
  display_.bindings = &bindings_;
  display_.flow = &flow_;
  bindings_.probes = &probes_;
  bindings_.load(nullptr, nullptr, &session_, options_);
  bindings_.live_hd_profile = &options_.hd_profile;
  bindings_.on_aspect = [this](const std::string& aspect) { options_.aspect = aspect; };
  // Default start level, so start_game always finds a value to parse.
  bindings_.set("menu.start_level", "1");
  // The menu's time is now_ms_, which only feed advances, one kTickMs per token: menu timing
  // follows the token count, not the wall clock.
  menu_.set_clock([this] { return now_ms_; });
  menu_.open(screen);
}

presentation::MenuActions MenuOwner::actions() {
  return {
      {"start_game",
       [this] {
         // A value that is not a 32-bit integer falls back to level 1.
         start_level_ = core::parse_int32(bindings_.get("menu.start_level")).value_or(1);
         start_requested_ = true;
       }},
      {"continue", [] {}},  // the tool has no save to continue from
      {"quit_desktop", [this] { dialog_.ask("Exit game?", [this] { quit_requested_ = true; }); }},
  };
}

void MenuOwner::route(std::int32_t keycode) {
  (void)presentation::route_title_key(keycode, dialog_, flow_, menu_, home_screen_);
  // The flag is cleared before the rebuild, so each request is applied once.
  if (pending_.requested) {
    pending_.requested = false;
    (void)display_.rebuild(pending_.display, pending_.aspect, nullptr);
  }
  presentation::end_title_keys(menu_, dialog_, flow_, session_, left());
}

bool MenuOwner::feed(const std::string& token) {
  now_ms_ += core::kTickMs;
  if (token.starts_with("pad:")) {
    // The controller layer takes the button only while a capture waits for one, then hands the
    // menu a key-0 press.
    if (!presentation::offer_pad_capture(token.substr(4), now_ms_)) return true;
    route(0);
    return true;
  }
  std::int32_t key = presentation::script_key_for_token(token);
  // A "key:NAME" token overrides the script table with SDL's key-name lookup; an unknown name
  // gives SDLK_UNKNOWN, which is 0.
  if (token.starts_with("key:")) key = static_cast<std::int32_t>(SDL_GetKeyFromName(token.c_str() + 4));
  // false tells the caller the token was not recognised; pad tokens always return true, taken or
  // not.
  if (key == 0) return false;
  route(key);
  return true;
}

}  // namespace vardoke::tools
