#pragma once
// How a file that is not a regular one is named in the lines that refuse it, for reading and for
// writing alike: "a pipe, not a regular file".
#include <sys/types.h>

namespace vardoke::core {

// The words for a file of this st_mode that is not a regular file.
const char* not_a_regular_file(mode_t mode);

// What a file of this st_mode is, in a line's words: "a folder", "a file", "a pipe", "a device".
const char* file_kind_words(mode_t mode);

}  // namespace vardoke::core
