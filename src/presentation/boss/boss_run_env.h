#pragma once
// The switches of a boss arena run, read once where the program starts and handed to every arena.
#include <cstdint>
#include <string>

#include "core/env_text.h"
#include "presentation/arena/boss_switches.h"

namespace vardoke::presentation {

struct BossRunEnv {
  bool real_shot = false;             // VARDOKE_REAL_SHOT
  bool force_smooth = false;          // VARDOKE_FORCE_SMOOTH=1
  std::int32_t auto_fullscreen = -1;  // VARDOKE_AUTO_FULLSCREEN
  std::string pause_shot;             // VARDOKE_BOSS_PAUSE_SHOT
  std::string pause_screen = "pause_boss";  // VARDOKE_BOSS_PAUSE_SCREEN
  bool pause_midinterp = false;       // VARDOKE_BOSS_PAUSE_MIDINTERP
  BossSwitches tick;                  // the fight's own test switches
};

// The arena switches through `lookup`; the full-screen frame is the one the platform levels read.
BossRunEnv read_boss_run_env(const core::EnvLookup& lookup, std::int32_t auto_fullscreen);

}  // namespace vardoke::presentation
