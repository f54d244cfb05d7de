#pragma once
// The last step before a play run: validate and normalise the stored settings, derive the run options.
#include <string>
#include <vector>

#include "app/option_records.h"
#include "presentation/session/game_options.h"

namespace vardoke::app {

struct BuildOutcome {
  bool ok = true;
  int exit_code = 0;
  std::string error;                  // one line with its line end, empty when ok
  std::vector<std::string> warnings;  // whole lines, in the order produced
};

BuildOutcome build_game_options(const CliArgs& args, PlaySettings& settings, presentation::GameOptions& out);

}  // namespace vardoke::app
