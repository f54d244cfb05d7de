/*
 * Converts between a binding value's text and its list of names: splitting keeps at most two
 * trimmed, non-empty pieces, joining writes them back with bare commas, and the membership test is
 * an exact, case-sensitive match.
 */
#include "presentation/input/binding_names.h"

#include <algorithm>

namespace vardoke::presentation {

std::vector<std::string> split_binding_names(const std::string& value) {
  constexpr std::size_t kMaxNames = 2;
  std::vector<std::string> names;
  std::size_t start = 0;
  // `start <= size` still visits the empty piece after a trailing comma and drops it, so "A,"
  // gives {"A"}; once two names are found the rest of the text is never read.
  while (start <= value.size() && names.size() < kMaxNames) {
    std::size_t end = value.find(',', start);
    if (end == std::string::npos) end = value.size();
    std::size_t first = start;
    std::size_t last = end;
    while (first < last && value[first] == ' ') ++first;
    while (last > first && value[last - 1] == ' ') --last;
    if (last > first) names.push_back(value.substr(first, last - first));
    start = end + 1;
  }
  return names;
}

std::string join_binding_names(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += ',';
    joined += name;
  }
  return joined;
}

bool list_contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace vardoke::presentation
