#include "app/first_run.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/missing_files_window.h"
#include "app/effective_settings.h"
#include "app/settings_file.h"
#include "prepare/game_files.h"

namespace vardoke::app {
namespace {

// The page "Get the game" opens.
constexpr const char* kStorePage = "https://www.retroshelf.com/game/flintvale_1_2";

// Fixed commands: nothing from the player or the environment enters them.
constexpr const char* kFolderPickers[] = {
    "zenity --file-selection --directory 2>/dev/null",
    "kdialog --getexistingdirectory 2>/dev/null",
};
constexpr int kCommandNotFound = 127;

bool env_starts_with_1(const char* name) {
  const char* v = std::getenv(name);
  return v && v[0] == '1';
}

// VARDOKE_FIRSTRUN_ANSWER: the answer a script gives the first-run screens; null when unset.
const char* scripted_answer() { return std::getenv("VARDOKE_FIRSTRUN_ANSWER"); }

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0';
}

// A file manager runs inside a graphical session, which names its display.
bool display_named() { return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY"); }

// Some X11 message boxes draw only ASCII: every text of the boxes keeps to it.

enum class PickerResult { Folder, Cancelled, Missing };

PickerResult run_picker(const char* command, std::string& out) {
  std::FILE* pipe = popen(command, "r");
  if (pipe == nullptr) return PickerResult::Missing;
  char line[4096];
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  const int status = pclose(pipe);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCommandNotFound) return PickerResult::Missing;
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return PickerResult::Cancelled;
  out = line;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out.empty() ? PickerResult::Cancelled : PickerResult::Folder;
}

// The box's answer: 0 locate, 1 the store page, 2 quit; -1 when no box could be shown.
int ask_what_to_do(const std::string& message) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Quit"},
      {0, 1, "Get the game (Retroshelf)"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Locate game folder..."},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, "Vardoke - game files needed", message.c_str(),
                               3, buttons, nullptr};
  int id = 2;
  if (SDL_ShowMessageBox(&box, &id) != 0) return -1;
  return id;
}

std::string first_message(const std::filesystem::path& game_dir, const std::string& missing_report) {
  return "Vardoke needs your original Flintvale (1991) game files -\nthe engine ships no game content.\n\n"
         "Nothing usable was found in:\n  " + game_dir.string() + "\n" + missing_report +
         "\nA Retroshelf copy of \"Flintvale 1+2\" works out of the box; the\noriginal floppy-era DOS files work too.";
}

// Saves the folder with the profile of the player's style; the profile's name, or empty.
std::string save_located_folder(const std::filesystem::path& folder, const std::string& device_class) {
  const std::string style = ask_play_style();
  const std::string profile = options::profile_for_device(device_class, style).name;
  SettingsMap map = read_settings_file();
  map["game_dir"] = folder.string();
  merge_profile_rows(map, profile);
  // A failed write prints its own line; the folder is still used for this run.
  (void)write_settings_file(map);
  return profile;
}

}  // namespace

bool first_run_gui_allowed() {
  if (env_starts_with_1("VARDOKE_NO_GUI")) return false;
  if (env_starts_with_1("VARDOKE_FORCE_GUI") || scripted_answer() != nullptr) return true;
  // Without a display, streams that are no terminal mean a script or a service, not a file manager.
  if (!display_named()) return false;
  return !isatty(STDIN_FILENO) && !isatty(STDOUT_FILENO) && !isatty(STDERR_FILENO);
}

std::string ask_play_style() {
  if (const char* preset = std::getenv("VARDOKE_FIRSTRUN_PRESET")) return std::strcmp(preset, "hd") == 0 ? "hd" : "dos";
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Classic DOS"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Enhanced HD"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, "Vardoke - how should it look?",
                               "Classic DOS: exactly the 1991 game, pixels and all.\n"
                               "Enhanced HD: widescreen, upscaled sprites, smooth motion.\n\n"
                               "You can change this any time in Options.",
                               2, buttons, nullptr};
  int id = 0;
  if (SDL_ShowMessageBox(&box, &id) != 0) return {};
  return id == 1 ? "hd" : "dos";
}

std::optional<std::filesystem::path> browse_for_game_folder(bool* no_picker) {
  if (no_picker != nullptr) *no_picker = false;
  if (const char* dir = std::getenv("VARDOKE_FIRSTRUN_DIR")) return std::filesystem::path(dir);
  for (const char* command : kFolderPickers) {
    std::string folder;
    const PickerResult result = run_picker(command, folder);
    if (result == PickerResult::Folder) return std::filesystem::path(folder);
    if (result == PickerResult::Cancelled) return std::nullopt;
  }
  if (no_picker != nullptr) *no_picker = true;
  return std::nullopt;
}

std::string no_folder_picker_message(const std::string& message) {
  const std::string hint = "No folder picker was found: install the zenity or kdialog package, or start\n"
                           "vardoke with --game-dir FOLDER.\n\n";
  return message.starts_with(hint) ? message : hint + message;
}

std::optional<std::filesystem::path> run_first_run_screens(const std::filesystem::path& game_dir,
                                                           const std::string& missing_report,
                                                           std::string* profile_out,
                                                           const std::string& device_class) {
  std::string message = first_message(game_dir, missing_report);
  for (;;) {
    const char* answer = scripted_answer();
    if (answer != nullptr && std::strcmp(answer, "locate") != 0) return std::nullopt;
    if (answer == nullptr) {
      const int id = ask_what_to_do(message);
      if (id < 0) {
        (void)show_missing_files_window(missing_files_screen_lines(game_dir, missing_report));
        return std::nullopt;
      }
      if (id == 1) {
        SDL_OpenURL(kStorePage);
        continue;
      }
      if (id != 0) return std::nullopt;
    }
    bool no_picker = false;
    const std::optional<std::filesystem::path> folder = browse_for_game_folder(&no_picker);
    // Without a picker the same box would come back unchanged: it says what to do instead.
    if (no_picker) message = no_folder_picker_message(message);
    if (folder) {
      const prepare::GameFileCheck check = prepare::check_game_files(*folder);
      if (check.complete()) {
        const std::string profile = save_located_folder(*folder, device_class);
        if (profile_out != nullptr) *profile_out = profile;
        return folder;
      }
      message = "That folder does not hold a complete set:\n  " + folder->string() + "\n" + check.missing_report() +
                "\nSelect the folder that contains the game's data files.";
    }
    // Unattended, the same answer would come back for ever: a failed pass ends the screens.
    if (answer != nullptr) return std::nullopt;
  }
}

}  // namespace vardoke::app
