#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/effective_settings.h"

namespace vardoke::app {
namespace {

// The desktop mode of display 0; 0x0 when the video subsystem or the mode is unavailable. The video
// subsystem stays started: the session starts it again anyway.
options::Panel desktop_panel() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
  return {mode.w, mode.h};
}

}  // namespace

options::Panel parse_panel_text(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) return {};
  const auto w = parse_whole_number(text.substr(0, x).c_str());
  const auto h = parse_whole_number(text.substr(x + 1).c_str());
  if (!w || !h) return {};
  return {*w, *h};
}

void probe_panel(const CliArgs& args) {
  if (!options::is_handheld_profile(args.profile) && !options::is_handheld_profile(args.default_profile)) return;
  options::Panel& panel = options::current_panel();
  if (const char* env = std::getenv("VARDOKE_PANEL")) {
    panel = parse_panel_text(env);
  } else {
    panel = desktop_panel();
  }
  const options::DisplayAuto values = display_auto_values(panel, true);
  std::fprintf(stderr, "display: panel %dx%d (Enhanced auto: x%d, %s)\n", panel.width, panel.height,
               values.render_scale, values.aspect.c_str());
}

}  // namespace vardoke::app
