#include "presentation/boss/boss_level.h"

#include <cstdio>

namespace vardoke::presentation {

BossRunResult run_boss_level(GameOptions&, int, CarriedState&, Pipeline&) {
  std::fprintf(stderr, "boss: the boss levels are not in this build\n");
  return {};
}

}  // namespace vardoke::presentation
