#pragma once
// Making sure the game folder holds the original files before the game or the report runs.
#include <filesystem>

#include "app/option_records.h"
#include "prepare/game_files.h"

namespace vardoke::app {

// Repairs the common cases silently: the files sit in a sub-folder, or the game is installed where
// the store puts it.
void detect_game_folder(std::filesystem::path& game_dir, const PlaySettings& settings);

// Each file that is there but refused as one line on stderr ("PROGRAM: FILE: reason"), then the
// block of missing files on stdout when some are missing.
void say_game_folder_problems(const prepare::GameFileCheck& check);

enum class GameFolderState {
  Complete,    // the folder, possibly a newly picked one, holds every file
  Incomplete,  // files are missing and were reported
  Quit,        // a SIGTERM or SIGINT came while a first-run box was up: the program ends with 0
};

// Reports what is missing (and, from a file manager, offers the first-run screens).
[[nodiscard]] GameFolderState check_game_folder(std::filesystem::path& game_dir, PlaySettings& settings,
                                                const CliArgs& args);

}  // namespace vardoke::app
