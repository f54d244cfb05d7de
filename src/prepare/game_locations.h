#pragma once
// Where the game's files live: the folder rule (a game folder, its DATA/FLVL or its FLVL sub-folder)
// and the places the Retroshelf store installs the game.
#include <filesystem>
#include <vector>

namespace vardoke::prepare {

// `folder` when it holds FILESA.CUR; else its DATA/FLVL sub-folder when that holds FILESA.CUR; else
// its FLVL sub-folder when that holds FILESA.CUR; else `folder` unchanged. All names in any case.
std::filesystem::path resolve_game_dir(const std::filesystem::path& folder);

// The store's install folders, in the order they should be tried. They are not checked here.
std::vector<std::filesystem::path> find_install_candidates();

}  // namespace vardoke::prepare
