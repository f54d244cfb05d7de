#pragma once
// The program's front door: command line, settings layers, then exactly one of usage, version, a tool
// mode, the game-folder report or the game. Returns the process exit code (0, 1, 2, or 77).
#include "presentation/menu/report/bug_report.h"
#include <filesystem>
#include <functional>
#include <string>

#include "app/option_records.h"
#include "app/settings_file.h"

namespace vardoke::app {

int run_vardoke(int argc, char** argv);

// Reads the arguments into the records (the usage and version lines are printed here). Returns the exit
// code when the run ends here, or -1 to go on.
int parse_command_line(int argc, char** argv, CliArgs& args, PlaySettings& settings, std::string& sound_card);

// The settings layers beneath the command line: reads the settings file (unless --no-config), probes
// the panel, builds the effective settings, prints their notices and applies them. Returns the map
// read from the file, which --save-config starts from.
SettingsMap apply_settings_layers(CliArgs& args, PlaySettings& settings);
// The same after the file was read into `read` (nothing read for --no-config): the file's problems,
// the values it drops and the notices of the layering go to `say`, one whole line at a time.
SettingsMap apply_settings_layers(SettingsRead read, CliArgs& args, PlaySettings& settings,
                                  const std::function<void(const std::string&)>& say);

// What writes of a killed run left behind: the temporaries of the settings file, its backup and the
// quick save, and the work folders of bug reports in `bug_reports` (finished when complete, else
// removed).
void remove_leftovers(const presentation::BugReportFolders& bug_reports);
// Only the settings file's and its backup's temporaries, for a program that writes nothing else.
void remove_settings_leftovers();

// The --play path: the style question, the game options, then the session.
int run_game(CliArgs& args, PlaySettings& settings);

// Maps a --sound-card choice onto the music device and effects backend, except where the command line
// named those itself; both then count as set on the command line, so the settings file cannot undo it.
void apply_sound_card(const std::string& card, PlaySettings& settings);

}  // namespace vardoke::app
