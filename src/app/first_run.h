#pragma once
// Help for a player who started the program from a file manager without the game files in place: a
// message box explains what is missing and offers to quit, to open the game's store page or to locate
// the game folder; a complete folder is saved with a first choice of classic or enhanced play. Without
// message boxes a full-screen window shows the same text until a button is pressed. The answers can
// come from the environment for unattended runs (VARDOKE_FIRSTRUN_ANSWER, VARDOKE_FIRSTRUN_DIR,
// VARDOKE_FIRSTRUN_PRESET).
#include <filesystem>
#include <optional>
#include <string>

namespace vardoke::app {

// Whether the first-run screens may be shown: only when started from a file manager, which on Linux
// means that a display is named (DISPLAY or WAYLAND_DISPLAY) and none of stdin, stdout and stderr is
// a terminal. VARDOKE_NO_GUI=1 forbids them;
// VARDOKE_FORCE_GUI=1 or a set VARDOKE_FIRSTRUN_ANSWER allows them.
bool first_run_gui_allowed();

// "dos", "hd", or empty when no question could be asked.
std::string ask_play_style();

// The folder the player picked (zenity, else kdialog, else none); VARDOKE_FIRSTRUN_DIR stands in.
// `no_picker`, when given, tells whether neither picker is installed.
std::optional<std::filesystem::path> browse_for_game_folder(bool* no_picker = nullptr);

// The box's message after a "Locate" found no folder picker: the hint to install one or to name the
// folder on the command line, put before `message` once.
std::string no_folder_picker_message(const std::string& message);

// A complete game folder the player located (and that was saved), or none.
std::optional<std::filesystem::path> run_first_run_screens(const std::filesystem::path& game_dir,
                                                           const std::string& missing_report,
                                                           std::string* profile_out,
                                                           const std::string& device_class);

}  // namespace vardoke::app
