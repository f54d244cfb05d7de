/*
 * Opens the archive set of a game folder after resolving it with the folder rule.
 */
#include "prepare/game_archives.h"

#include "prepare/game_locations.h"

namespace vardoke::prepare {

formats::ArchiveSet open_game_archives(const std::filesystem::path& folder) {
  return formats::open_archive_set(resolve_game_dir(folder));
}

}  // namespace vardoke::prepare
