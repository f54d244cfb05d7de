#include "options/version.h"

#ifndef VARDOKE_BUILD_REVISION
#define VARDOKE_BUILD_REVISION "local"
#endif

namespace vardoke::app {

std::string build_id() {
  return std::string(VARDOKE_BUILD_REVISION) + " " + __DATE__ + " " + __TIME__;
}

}  // namespace vardoke::app
