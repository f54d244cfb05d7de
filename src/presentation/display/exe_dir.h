#pragma once
// The folder of the running program, where its "fonts" folder lies.
#include <string>

namespace vardoke::presentation {

// SDL's base path without trailing slashes or backslashes (one character is always kept); "." when
// SDL cannot tell.
std::string exe_dir();

}  // namespace vardoke::presentation
