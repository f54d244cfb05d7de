/*
 * Level 1's secret entrances, scanned in order by level1_rules.
 */
#include "systems/level_rules.h"

namespace vardoke::systems {

const SecretEntrance kLevel1SecretEntrance[kLevel1SecretEntrances] = {
    {5, 105, 155, 0, 5, 100, 70},
    {14, 105, 155, 1, 14, 80, 100},
};

}  // namespace vardoke::systems
