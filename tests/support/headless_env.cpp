/*
 * Builds the headless environment list, appending the caller's entries after the three defaults.
 */
#include "support/headless_env.h"

namespace vardoke::testkit {

Env headless_env(const Env& extra) {
  Env env{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"VARDOKE_UNTHROTTLED", "1"}};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

}  // namespace vardoke::testkit
