#pragma once
// The last step before a play run: validate and normalise the stored settings, derive the run options
// and fill the GameOptions of the session.
#include <functional>
#include <string>
#include <vector>

#include "options/env_numbers.h"
#include "app/option_records.h"
#include "app/settings_file.h"
#include "presentation/play/game_options.h"
#include "presentation/session/session_switches.h"

namespace vardoke::app {

struct BuildOutcome {
  bool ok = true;
  int exit_code = 0;
  std::string error;                  // one line with its line end, empty when ok
  std::vector<std::string> warnings;  // whole lines, in the order produced
};

// Rejects a bad value given on the command line (exit code 2). A bad value that came from the settings
// layers is replaced by the option's default with a warning, so a bad saved value never locks the
// player out of later runs. Writes the normalised values back into `settings` as well. `switches` are
// the program's (a forced smooth motion keeps a trace's transitions; an unthrottled run needs a script).
BuildOutcome build_game_options(const CliArgs& args, PlaySettings& settings, presentation::GameOptions& out,
                                const presentation::SessionSwitches& switches);

// The deprecated feature list: any known name turns enhanced mode on; an unknown name is rejected when
// it came from --enhance and only warned about when it came from the settings file. False on rejection.
[[nodiscard]] bool check_enhance_list(PlaySettings& settings, BuildOutcome& outcome);

// The display mode, transitions, aspect, output filter, HD font, banner effect and HD profile.
// False on rejection.
[[nodiscard]] bool check_option_values(PlaySettings& settings, BuildOutcome& outcome);

// Removes the values the checks above would refuse (display mode, transitions, aspect, output filter,
// HD font, banner effect, HD profile) from a map about to be saved, one "config:" line for each: a
// value this run rejected is never stored.
std::vector<std::string> drop_rejected_option_values(SettingsMap& map);

// The callable the menus use to keep a changed setting: it updates the live smooth-motion values and
// rewrites the settings file with the one key changed. A write that fails has said why in its own
// line; `on_failed_write`, when given, is told as well (a tool ends with a failure code).
std::function<void(const std::string&, const std::string&)> make_settings_persister(
    std::function<void()> on_failed_write = {});

// The quick-save file: "saves/quicksave.sav" beside the settings file.
std::string quick_save_path();

}  // namespace vardoke::app
