#pragma once
// The one switch that rewrites every golden file of the project (pictures, hashes, traces):
//   VARDOKE_UPDATE_GOLDENS=1 ctest --test-dir build
#include <cstdlib>
#include <string_view>

namespace vardoke::testkit {

inline bool updating_goldens() {
  const char* value = std::getenv("VARDOKE_UPDATE_GOLDENS");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace vardoke::testkit
