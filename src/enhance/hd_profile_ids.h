#pragma once
// The ids of the HD upscale profiles, in table order. The settings check against this list, and the
// upscalers dispatch on the same ids.
#include <string>
#include <vector>

namespace vardoke::enhance {

inline const std::vector<std::string>& hd_profile_ids() {
  static const std::vector<std::string> ids = {"native", "retro", "smooth", "eagle", "xbrz", "mmpx", "omniscale"};
  return ids;
}

}  // namespace vardoke::enhance
