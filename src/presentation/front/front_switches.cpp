/*
 * Copies the front screens' capture switches from the environment lookup into one `FrontSwitches`
 * value.
 */
#include "presentation/front/front_switches.h"

#include "core/env_text.h"

namespace vardoke::presentation {

FrontSwitches read_front_switches(const core::EnvLookup& lookup) {
  FrontSwitches s;
  s.mainmenu_shot = core::env_value(lookup, "VARDOKE_MAINMENU_SHOT");
  s.gameover_shot = core::env_value(lookup, "VARDOKE_GAMEOVER_SHOT");
  s.ending_shot = core::env_value(lookup, "VARDOKE_ENDING_SHOT");
  s.ending_shot_step = core::env_int(lookup, "VARDOKE_ENDING_SHOT_FRAME", 0);
  // When their variables are absent, the shot step defaults to 0 and the skip to -1.
  s.ending_skip = core::env_int(lookup, "VARDOKE_ENDING_SKIP", -1);
  return s;
}

}  // namespace vardoke::presentation
