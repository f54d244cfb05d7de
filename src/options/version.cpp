/*
 * Joins the revision macro, "local" when it is not defined, with __DATE__ and __TIME__ of this
 * file's compilation.
 */
#include "options/version.h"

#ifndef VARDOKE_BUILD_REVISION
#define VARDOKE_BUILD_REVISION "local"
#endif

namespace vardoke::options {

std::string build_id() {
  return std::string(VARDOKE_BUILD_REVISION) + " " + __DATE__ + " " + __TIME__;
}

}  // namespace vardoke::options
