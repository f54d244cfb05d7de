#pragma once
// Help for a player who started the program from a file manager without the game files in place: a
// message box explains what is missing and offers to quit, to open the game's store page or to locate
// the game folder; a complete folder is saved with a first choice of classic or enhanced play. Without
// message boxes a full-screen window shows the same text until a button is pressed. The answers can
// come from the environment for unattended runs (VARDOKE_FIRSTRUN_ANSWER, VARDOKE_FIRSTRUN_DIR,
// VARDOKE_FIRSTRUN_PRESET). Every box and picker is shown from a child process (app/message_box.h):
// a SIGTERM or SIGINT while one is up takes it down and ends the program as a quit, and any other end
// of the program takes it along.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/message_box.h"
#include "app/missing_files_window.h"

namespace vardoke::app {

// Whether the first-run screens may be shown: only when started from a file manager, which on Linux
// means that a display is named (DISPLAY or WAYLAND_DISPLAY) and none of stdin, stdout and stderr is
// a terminal. VARDOKE_NO_GUI=1 forbids them;
// VARDOKE_FORCE_GUI=1 or a set VARDOKE_FIRSTRUN_ANSWER allows them.
bool first_run_gui_allowed();

// Shows a box and says what became of it; tests put their own in.
using ShowBox = std::function<BoxReply(const SDL_MessageBoxData&)>;

struct StyleChoice {
  std::string style;  // "dos", "hd", or empty when no box could be shown
  bool quit = false;  // a SIGTERM or SIGINT came while the box was up
};

// The style box: its Enhanced button gives "hd", anything else the box answers (Escape, its close
// button) "dos".
StyleChoice ask_play_style(const ShowBox& show_box = show_box_in_child);

struct PickedFolder {
  std::optional<std::filesystem::path> folder;
  bool no_picker = false;  // neither picker is installed
  bool quit = false;       // a SIGTERM or SIGINT came while the picker was up
};

// The folder the player picked (zenity, else kdialog, else none); VARDOKE_FIRSTRUN_DIR stands in.
PickedFolder browse_for_game_folder();

// The box's message after a "Locate" found no folder picker: the hint to install one or to name the
// folder on the command line, put before `message` once.
std::string no_folder_picker_message(const std::string& message);

// How the screens reach the player; tests put their own in.
struct FirstRunUi {
  ShowBox show_box = show_box_in_child;
  std::function<bool(const std::vector<std::string>&)> show_fallback = show_missing_files_window;
};

struct FirstRunEnd {
  std::optional<std::filesystem::path> folder;  // a complete folder the player located
  std::string profile;                          // the profile of the style chosen with it
  bool quit = false;                            // a SIGTERM or SIGINT came while a box was up
};

// Whether a located folder is kept in the settings file: with the file ignored for the run
// (--no-config), the folder serves this run alone and no style is asked for the file's sake.
enum class KeepFolder { InSettings, ForThisRun };

// The box with the missing files until the player quits, closes it or locates a complete folder;
// the fallback window only when no box can be shown.
FirstRunEnd run_first_run_screens(const std::filesystem::path& game_dir, const std::string& missing_report,
                                  const std::string& device_class, KeepFolder keep, const FirstRunUi& ui = {});

}  // namespace vardoke::app
