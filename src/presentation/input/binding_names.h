#pragma once
// A binding value as text: at most two key or button names joined with ',' and no blank, as the
// settings file and the menus hold them.
#include <string>
#include <vector>

namespace vardoke::presentation {

// "A, B ,C" -> {"A", "B"}: split at ',', blanks trimmed, empty pieces dropped, at most two names.
std::vector<std::string> split_binding_names(const std::string& value);
std::string join_binding_names(const std::vector<std::string>& names);
bool list_contains(const std::vector<std::string>& names, const std::string& name);

}  // namespace vardoke::presentation
