#pragma once
// The folders the debugging switches name for saved pictures (VARDOKE_DUMP_TALLY and the others):
// made ready before the first picture, so that a folder that does not exist or cannot be written is
// said out loud instead of losing every picture without a word, and said once: its pictures are then
// not tried, each of which would fail with a line of its own.
#include <string>

namespace vardoke::core {

// Creates `folder` (and its parents) when missing. When it cannot be created or written, prints one
// line on stderr under the program's name, naming `variable` and the folder, once per folder in a
// process, and returns false: the pictures are then not saved. True for an empty folder (nothing to
// prepare).
bool prepare_dump_folder(const char* variable, const std::string& folder);

// False when the last `prepare_dump_folder` of `folder` in this process found it unusable: a picture
// for it is skipped without a word, its line having been said. True for any other folder.
[[nodiscard]] bool dump_folder_usable(const std::string& folder);

}  // namespace vardoke::core
