#pragma once
// The boss mode of vardoke-sim: `--level 2|4|6` runs a boss fight headless.
#include "presentation/arena/boss_switches.h"

namespace vardoke::tools {

// True when the command line asks for a boss level (internal level 2, 4 or 6).
bool wants_boss_level(int argc, char** argv);

// The lines of the usage text that describe the boss mode.
const char* boss_sim_usage();

// Runs the boss mode with the fight's switches, read where the tool started; the program's exit code.
int run_boss_sim(int argc, char** argv, const presentation::BossSwitches& switches);

}  // namespace vardoke::tools
