/*
 * Reads the arena switches once through the lookup; the full-screen value is passed in by the
 * caller, not read here.
 */
#include "presentation/boss/boss_run_env.h"

#include "core/env_text.h"

namespace vardoke::presentation {

BossRunEnv read_boss_run_env(const core::EnvLookup& lookup, std::int32_t auto_fullscreen) {
  BossRunEnv env;
  // Only the variable's presence matters here, not its value.
  env.real_shot = lookup("VARDOKE_REAL_SHOT") != nullptr;
  env.tick = read_boss_switches(lookup);
  env.force_smooth = core::env_int(lookup, "VARDOKE_FORCE_SMOOTH", 0) == 1;
  env.auto_fullscreen = auto_fullscreen;
  env.pause_shot = core::env_value(lookup, "VARDOKE_BOSS_PAUSE_SHOT").value_or("");
  // When unset, the default screen stays.
  if (const char* screen = lookup("VARDOKE_BOSS_PAUSE_SCREEN")) env.pause_screen = screen;
  env.pause_midinterp = lookup("VARDOKE_BOSS_PAUSE_MIDINTERP") != nullptr;
  return env;
}

}  // namespace vardoke::presentation
