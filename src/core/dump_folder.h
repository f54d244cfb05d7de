#pragma once
// The folders the debugging switches name for saved pictures (VARDOKE_DUMP_TALLY and the others):
// made ready before the first picture, so that a folder that does not exist or cannot be written is
// said out loud instead of losing every picture without a word.
#include <string>

namespace vardoke::core {

// Creates `folder` (and its parents) when missing. When it cannot be created or written, prints one
// line on stderr naming `variable` and the folder, once per folder in a process; the pictures are then
// not saved. Nothing for an empty folder.
void prepare_dump_folder(const char* variable, const std::string& folder);

}  // namespace vardoke::core
