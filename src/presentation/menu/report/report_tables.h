#pragma once
// The DOS program's function a report points at for each internal level.
#include <string_view>

namespace vardoke::presentation {

// "(unknown)" outside 1..7.
std::string_view suspect_function(int internal_level);

}  // namespace vardoke::presentation
