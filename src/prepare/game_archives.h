#pragma once
// The game's four archives, read once for a game folder: a session or tool opens them when it starts
// and hands them to everything that loads a level, a song, the sound effects or a boss arena.
#include <filesystem>

#include "formats/archive_set.h"

namespace vardoke::prepare {

// The archives of the game folder (after the folder rule), every member unpacked. Never throws: an
// archive that is missing or does not read becomes a part of the set's `errors`.
formats::ArchiveSet open_game_archives(const std::filesystem::path& folder);

}  // namespace vardoke::prepare
