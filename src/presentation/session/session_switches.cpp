/*
 * Reads every environment switch once, through the given lookup, into one SessionSwitches value.
 * Some readers take the result of an earlier one: display and level read the render switches, and
 * the boss switches read the level's auto_fullscreen. So the render switches must be read first.
 */
#include "presentation/session/session_switches.h"

#include <string_view>

#include "core/dump_folder.h"
#include "core/env_text.h"

namespace vardoke::presentation {

SessionSwitches read_session_switches(const core::EnvLookup& lookup) {
  SessionSwitches s;
  s.render = read_render_switches(lookup);
  s.display = read_display_switches(lookup, s.render);
  s.level = read_level_runner_env(lookup, s.render);
  s.boss = read_boss_run_env(lookup, s.level.auto_fullscreen);
  s.front = read_front_switches(lookup);
  s.rebuild = read_rebuild_test(lookup);
  s.audio = read_audio_environment(lookup);
  // Any non-zero integer turns it on; an unset variable counts as 0.
  s.stop_after_level = core::env_int(lookup, "VARDOKE_STOP_AFTER_LEVEL", 0) != 0;
  s.autoload = lookup("VARDOKE_AUTOLOAD") != nullptr;
  const char* script = lookup("VARDOKE_MENU_SCRIPT");
  const char* script_dir = lookup("VARDOKE_MENU_SCRIPT_DIR");
  s.menu_script = menu_script_from(script, script_dir);
  // The title, the levels and the arenas all save the script's shots there.
  if (!s.menu_script.commands.empty() && script_dir != nullptr) {
    core::prepare_dump_folder("VARDOKE_MENU_SCRIPT_DIR", script_dir);
  }
  // Records only that the variable is present, whether or not any commands came out of it.
  s.menu_script_set = script != nullptr;
  const char* unthrottled = lookup("VARDOKE_UNTHROTTLED");
  // Only the exact text "1" counts; values such as "true" or "2" leave it off.
  s.unthrottled_asked = unthrottled != nullptr && std::string_view(unthrottled) == "1";
  return s;
}

}  // namespace vardoke::presentation
