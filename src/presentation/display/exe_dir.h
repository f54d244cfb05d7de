#pragma once
// The folder of the running program, where its "fonts" folder lies.
#include <string>

namespace vardoke::presentation {

// SDL's base path without trailing slashes or backslashes (one character is always kept); the
// program's folder as the system tells it when SDL cannot, empty when neither can (never the
// working folder).
std::string exe_dir();

}  // namespace vardoke::presentation
