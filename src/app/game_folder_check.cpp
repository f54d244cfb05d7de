/*
 * Finds and checks the game folder before play. detect_game_folder quietly moves game_dir to a
 * complete install it finds, but only when no folder was named on the command line or in the
 * settings. check_game_folder reports what is still missing and, where the first-run screens are
 * allowed, lets the player locate a folder and pick a style. Both functions rewrite game_dir in
 * place, so the caller goes on with the resolved folder.
 */
#include "app/game_folder_check.h"

#include <cstdio>
#include <string>

#include "app/first_run.h"
#include "app/effective_settings.h"
#include "core/failure_line.h"
#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "prepare/game_files.h"
#include "prepare/game_locations.h"

namespace vardoke::app {

void detect_game_folder(std::filesystem::path& game_dir, const PlaySettings& settings) {
  game_dir = prepare::resolve_game_dir(game_dir);
  // A folder the player named, on the command line or in the settings, is kept as resolved even
  // when it is incomplete, so the later check reports on that folder.
  if (settings.marked(kMarkGameDir) || settings.marked(kMarkGameDirFromSettings)) return;
  if (prepare::check_game_files(game_dir).complete()) return;
  // Candidates are tried in the order they are returned; the first complete one wins and the rest
  // are never checked.
  for (const auto& candidate : prepare::find_install_candidates()) {
    const prepare::GameFileCheck check = prepare::check_game_files(candidate);
    if (check.complete()) {
      // The folder that holds the files, not the install root: the front screens open their
      // archives directly in it.
      game_dir = check.folder;
      std::printf("Using game files found at %s\n", game_dir.string().c_str());
      return;
    }
  }
}

void say_game_folder_problems(const prepare::GameFileCheck& check) {
  for (const std::string& line : check.refusals()) std::fputs(core::failure_line(line).c_str(), stderr);
  std::fputs(prepare::missing_files_message(check).c_str(), stdout);
  std::fflush(stdout);
}

GameFolderState check_game_folder(std::filesystem::path& game_dir, PlaySettings& settings, const CliArgs& args) {
  const auto check = prepare::check_game_files(game_dir);
  std::fputs(check.name_clash_report().c_str(), stderr);
  if (check.complete()) return GameFolderState::Complete;
  const std::string report = check.missing_report();
  say_game_folder_problems(check);
  if (!first_run_gui_allowed()) return GameFolderState::Incomplete;

  // With --no-config the located folder is used for this run and nothing is saved.
  const KeepFolder keep = args.no_config ? KeepFolder::ForThisRun : KeepFolder::InSettings;
  const FirstRunEnd end = run_first_run_screens(game_dir, report, settings.device_class, keep);
  if (end.quit) return GameFolderState::Quit;
  if (!end.folder) return GameFolderState::Incomplete;
  // The picked folder may be the root of a store install; the files are in its resolved sub-folder.
  game_dir = prepare::resolve_game_dir(*end.folder);
  // The chosen style's profile rows are applied only when no --profile was given, but the
  // style-chosen mark is set in every case where a folder came back.
  if (!end.profile.empty() && args.profile.empty()) {
    SettingsMap rows;
    merge_profile_rows(rows, end.profile);
    apply_style_rows(settings, rows);
  }
  settings.mark(kMarkStyleChosen);
  // The located folder is checked again after resolving; if that fails, the result is Incomplete
  // and no "Using" line is printed.
  if (!prepare::check_game_files(game_dir).complete()) return GameFolderState::Incomplete;
  std::printf(keep == KeepFolder::InSettings ? "Using game folder %s (saved to settings).\n"
                                             : "Using game folder %s (for this run: --no-config saves nothing).\n",
              game_dir.string().c_str());
  return GameFolderState::Complete;
}

}  // namespace vardoke::app
