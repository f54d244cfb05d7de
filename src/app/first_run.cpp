#include "app/first_run.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/effective_settings.h"
#include "app/missing_files_window.h"
#include "app/settings_file.h"
#include "core/child_run.h"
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

// The picker child's exit codes; a folder comes through its output.
constexpr int kPickedCode = 0;
constexpr int kCancelledCode = 1;
constexpr int kNoPickerCode = 2;

// Runs the pickers in turn in the child: the first one installed answers.
int pick_in_child(int out_fd) {
  for (const char* command : kFolderPickers) {
    std::string folder;
    const PickerResult result = run_picker(command, folder);
    if (result == PickerResult::Cancelled) return kCancelledCode;
    if (result == PickerResult::Missing) continue;
    std::size_t done = 0;
    while (done < folder.size()) {
      const ssize_t wrote = write(out_fd, folder.data() + done, folder.size() - done);
      if (wrote <= 0) return kCancelledCode;
      done += static_cast<std::size_t>(wrote);
    }
    return kPickedCode;
  }
  return kNoPickerCode;
}

// The box's answer.
BoxReply ask_what_to_do(const ShowBox& show_box, const std::string& message) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Quit"},
      {0, 1, "Get the game (Retroshelf)"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Locate game folder..."},
  };
  // The X11 box draws what its font lacks as blanks: the report's dashes and any folder name are folded.
  const std::string ascii = fold_to_ascii(message);
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, "Vardoke - game files needed", ascii.c_str(),
                               3, buttons, nullptr};
  return show_box(box);
}

std::string first_message(const std::filesystem::path& game_dir, const std::string& missing_report) {
  return "Vardoke needs your original Flintvale (1991) game files -\nthe engine ships no game content.\n\n"
         "Nothing usable was found in:\n  " + game_dir.string() + "\n" + missing_report +
         "\nA Retroshelf copy of \"Flintvale 1+2\" works out of the box; the\noriginal floppy-era DOS files work too.";
}

// The end of the screens when the program is asked to stop while a box is up.
FirstRunEnd quit_end() {
  FirstRunEnd end;
  end.quit = true;
  return end;
}

// Saves the folder with the profile of the player's style. A quit at the style box saves nothing.
FirstRunEnd save_located_folder(const std::filesystem::path& folder, const std::string& device_class,
                                const ShowBox& show_box) {
  const StyleChoice style = ask_play_style(show_box);
  if (style.quit) return quit_end();
  const std::string profile = options::profile_for_device(device_class, style.style).name;
  SettingsMap map = read_settings_file();
  map["game_dir"] = folder.string();
  merge_profile_rows(map, profile);
  // A failed write prints its own line; the folder is still used for this run.
  (void)write_settings_file(map);
  return {folder, profile, false};
}

}  // namespace

bool first_run_gui_allowed() {
  if (env_starts_with_1("VARDOKE_NO_GUI")) return false;
  if (env_starts_with_1("VARDOKE_FORCE_GUI") || scripted_answer() != nullptr) return true;
  // Without a display, streams that are no terminal mean a script or a service, not a file manager.
  if (!display_named()) return false;
  return !isatty(STDIN_FILENO) && !isatty(STDOUT_FILENO) && !isatty(STDERR_FILENO);
}

StyleChoice ask_play_style(const ShowBox& show_box) {
  if (const char* preset = std::getenv("VARDOKE_FIRSTRUN_PRESET")) {
    return {std::strcmp(preset, "hd") == 0 ? "hd" : "dos"};
  }
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Classic DOS"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Enhanced HD"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, "Vardoke - how should it look?",
                               "Classic DOS: exactly the 1991 game, pixels and all.\n"
                               "Enhanced HD: widescreen, upscaled sprites, smooth motion.\n\n"
                               "You can change this any time in Options.",
                               2, buttons, nullptr};
  const BoxReply reply = show_box(box);
  switch (reply.kind) {
    case BoxReply::Kind::Quit:
      return {{}, true};
    case BoxReply::Kind::NotShown:
      return {};
    case BoxReply::Kind::Button:
    case BoxReply::Kind::Closed:
      break;
  }
  return {reply.kind == BoxReply::Kind::Button && reply.button == 1 ? "hd" : "dos"};
}

PickedFolder browse_for_game_folder() {
  if (const char* dir = std::getenv("VARDOKE_FIRSTRUN_DIR")) return {std::filesystem::path(dir), false, false};
  const core::ChildEnd end = core::run_in_child(pick_in_child);
  if (end.kind == core::ChildEnd::Kind::Stopped) return {std::nullopt, false, true};
  if (end.kind != core::ChildEnd::Kind::Exited) return {};
  if (end.code == kNoPickerCode) return {std::nullopt, true, false};
  if (end.code != kPickedCode || end.output.empty()) return {};
  return {std::filesystem::path(end.output), false, false};
}

std::string no_folder_picker_message(const std::string& message) {
  const std::string hint = "No folder picker was found: install the zenity or kdialog package, or start\n"
                           "vardoke with --game-dir FOLDER.\n\n";
  return message.starts_with(hint) ? message : hint + message;
}

FirstRunEnd run_first_run_screens(const std::filesystem::path& game_dir, const std::string& missing_report,
                                  const std::string& device_class, KeepFolder keep, const FirstRunUi& ui) {
  std::string message = first_message(game_dir, missing_report);
  for (;;) {
    const char* answer = scripted_answer();
    if (answer != nullptr && std::strcmp(answer, "locate") != 0) return {};
    if (answer == nullptr) {
      const BoxReply reply = ask_what_to_do(ui.show_box, message);
      if (reply.kind == BoxReply::Kind::Quit) return quit_end();
      if (reply.kind == BoxReply::Kind::NotShown) {
        (void)ui.show_fallback(missing_files_screen_lines(game_dir, missing_report));
        return {};
      }
      if (reply.kind == BoxReply::Kind::Button && reply.button == 1) {
        SDL_OpenURL(kStorePage);
        continue;
      }
      // Quit, or the box closed from its window.
      if (reply.kind != BoxReply::Kind::Button || reply.button != 0) return {};
    }
    const PickedFolder picked = browse_for_game_folder();
    if (picked.quit) return quit_end();
    // Without a picker the same box would come back unchanged: it says what to do instead.
    if (picked.no_picker) message = no_folder_picker_message(message);
    if (picked.folder) {
      const prepare::GameFileCheck check = prepare::check_game_files(*picked.folder);
      if (check.complete()) {
        if (keep == KeepFolder::ForThisRun) return {picked.folder, {}, false};
        return save_located_folder(*picked.folder, device_class, ui.show_box);
      }
      message = "That folder does not hold a complete set:\n  " + picked.folder->string() + "\n" +
                check.missing_report() + "\nSelect the folder that contains the game's data files.";
    }
    // Unattended, the same answer would come back for ever: a failed pass ends the screens.
    if (answer != nullptr) return {};
  }
}

}  // namespace vardoke::app
