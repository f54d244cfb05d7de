#pragma once
// The ids of the HD upscale profiles, in table order. The settings check against this list, and the
// upscalers dispatch on the same ids (enhance/hd_profiles.h holds the table itself).
#include <string>
#include <vector>

namespace vardoke::enhance {

// "native", "retro", "smooth", "eagle", "xbrz", "mmpx", "omniscale": built on first use from the
// profile table and kept for the process.
const std::vector<std::string>& hd_profile_ids();

}  // namespace vardoke::enhance
