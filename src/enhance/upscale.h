#pragma once
// The one entry point for every enlargement in enhanced mode: an RGBA picture, an integer scale and
// the id of an HD profile (enhance/hd_profiles.h) in, the enlarged picture out. Every call is timed
// and counted (enhance/upscale_stats.h). Safe to call from any thread.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vardoke::enhance {

// (width × scale) × (height × scale) RGBA pixels for every scale from 2 up, made by the profile's
// form for that scale (nearest enlargement beyond 6); an unchanged copy for scale 1 or below. A
// profile without a 3x form uses Scale3x at x3 and says so once per process through the notice sink. Throws
// std::invalid_argument "upscale_rgba: unsupported HD profile '<id>'" for an unknown id at any scale
// but 1, and std::invalid_argument when `rgba` is shorter than width × height × 4 bytes.
std::vector<std::uint8_t> upscale_rgba(const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                                       const std::string& profile);

// Bit i is set once the missing-3x warning of profile row i has been given.
extern std::atomic<std::uint32_t> missing_3x_warned;

// Where the upscalers' notices go: one line each, ending in a line feed, from any thread. The program
// decides (vardoke prints them on stderr); with no sink set they are dropped.
using UpscaleNoticeSink = void (*)(const char* line);
void set_upscale_notice_sink(UpscaleNoticeSink sink);

}  // namespace vardoke::enhance
