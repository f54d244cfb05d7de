/*
 * Sends every enlargement through one path. upscale_rgba_into copies the picture for scale 1; for
 * any other scale it looks up the HD profile, lets run_form apply that profile's form for the
 * scale, then times and counts the call. run_form picks by form kind: a direct scaler, a fixed
 * doubler run twice through per-thread scratch, Scale3x with a once-per-profile notice, or nearest
 * enlargement. upscale_rgba_part checks the bounds, crops into a second per-thread buffer and then
 * takes the same path.
 */
#include "enhance/upscale.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/failure_line.h"
#include "enhance/hd_profiles.h"
#include "enhance/nearest_scale.h"
#include "enhance/rgba_pixels.h"
#include "enhance/scale_nx.h"
#include "enhance/upscale_stats.h"

namespace vardoke::enhance {

// fetch_or tests and sets the bit in one atomic step, so when x3 calls run at once on several
// threads, exactly one of them gives each row's notice.
std::atomic<std::uint32_t> missing_3x_warned{0};

namespace {

// Atomic so that set_upscale_notice_sink may run while other threads give notices; while it is
// null, notices are dropped.
std::atomic<UpscaleNoticeSink> notice_sink{nullptr};

void give_notice(const char* line) {
  // The sink is loaded once into a local, so a change made between the test and the call cannot
  // hand the call a null.
  if (const UpscaleNoticeSink sink = notice_sink.load()) sink(line);
}

// Storage of the calling thread for the first pass of a two-pass form and for cut-out parts.
std::vector<std::uint8_t>& twice_scratch() {
  // Each thread keeps its own buffer, which only grows and is reused, so upscales running on
  // different threads never share it.
  thread_local std::vector<std::uint8_t> mid;
  return mid;
}

std::vector<std::uint8_t>& cut_scratch() {
  thread_local std::vector<std::uint8_t> cut;
  return cut;
}

void run_form(const UpscaleProfile& profile, const UpscaleForm& form, const std::vector<std::uint8_t>& rgba, int w,
              int h, int scale, std::vector<std::uint8_t>& out) {
  switch (form.kind) {
    case UpscaleFormKind::Direct:
      // A Direct form carries either a fixed-factor function or one that takes the scale; fixed_fn
      // is used whenever it is set.
      if (form.fixed_fn != nullptr) {
        form.fixed_fn(rgba, w, h, out);
      } else {
        form.factor_fn(rgba, w, h, scale, out);
      }
      return;
    case UpscaleFormKind::Twice: {
      std::vector<std::uint8_t>& mid = twice_scratch();
      form.fixed_fn(rgba, w, h, mid);
      // The first pass writes 2w × 2h into mid, so two doublings give 4x: a 10 × 8 picture becomes
      // 20 × 16 in mid and 40 × 32 in out.
      form.fixed_fn(mid, 2 * w, 2 * h, out);
      return;
    }
    case UpscaleFormKind::Missing: {
      // The row is the profile's index in hd_profile_table, found by pointer difference, so
      // profile must be an element of that table.
      const auto row = static_cast<unsigned>(&profile - hd_profile_table().data());
      const std::uint32_t bit = 1u << row;
      if ((missing_3x_warned.fetch_or(bit) & bit) == 0) {
        const std::string line =
            core::failure_line(std::string("hd-profile '") + profile.id + "' has no 3x form; x3 uses Scale3x.");
        give_notice(line.c_str());
      }
      // Scale3x runs whether or not the notice was given.
      scale3x_into(rgba, w, h, out);
      return;
    }
    case UpscaleFormKind::Nearest:
      break;
  }
  // Only Nearest gets here; upscale_rgba_into already copies for scale 1, so this copy covers
  // scale 0 and negative scales.
  if (scale <= 1) {
    out.assign(rgba.begin(), rgba.end());
    return;
  }
  nearest_scale_into(rgba, w, h, scale, out);
}

void count_call(std::chrono::steady_clock::time_point start, int width, int height, int scale) {
  // Example: 2,500,000 ns elapsed gives 2.5 ms, which is added to the totals and logged only while
  // gap tracing is on.
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  const double ms = static_cast<double>(elapsed.count()) / 1e6;
  count_upscale(ms);
  if (gap_trace_on.load(std::memory_order_relaxed)) record_upscale_job(width, height, scale, ms);
}

}  // namespace

void set_upscale_notice_sink(UpscaleNoticeSink sink) { notice_sink.store(sink); }

void upscale_rgba_into(const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                       const std::string& profile, std::vector<std::uint8_t>& out) {
  // Taken before the branch, so plain scale-1 copies are timed and counted as well.
  const auto start = std::chrono::steady_clock::now();
  if (scale == 1) {
    out.assign(rgba.begin(), rgba.end());
  } else {
    const UpscaleProfile* row = find_hd_profile(profile);
    // The id is only checked when scale is not 1, so scale 1 succeeds with any id.
    if (row == nullptr) throw std::invalid_argument("upscale_rgba: unsupported HD profile '" + profile + "'");
    run_form(*row, upscale_form(*row, scale), rgba, width, height, scale, out);
  }
  count_call(start, width, height, scale);
}

std::vector<std::uint8_t> upscale_rgba(const std::vector<std::uint8_t>& rgba, int width, int height, int scale,
                                       const std::string& profile) {
  std::vector<std::uint8_t> out;
  upscale_rgba_into(rgba, width, height, scale, profile, out);
  return out;
}

void upscale_rgba_part(const std::vector<std::uint8_t>& rgba, int full_width, int x, int y, int width, int height,
                       int scale, const std::string& profile, std::vector<std::uint8_t>& out) {
  // The sums and the product are taken in 64 bits so large pictures cannot overflow int; every row
  // up to y + height must fit inside rgba.
  const bool inside = x >= 0 && y >= 0 && width >= 0 && height >= 0 && std::int64_t{x} + width <= full_width &&
                      (std::int64_t{y} + height) * full_width * 4 <= static_cast<std::int64_t>(rgba.size());
  if (!inside) throw std::invalid_argument("upscale_rgba_part: the part does not lie inside the image");
  std::vector<std::uint8_t>& cut = cut_scratch();
  // cut_scratch is kept apart from twice_scratch, so a Twice form can read the cut part while it
  // writes its first pass.
  crop_rgba_into(rgba, full_width, x, y, width, height, cut);
  upscale_rgba_into(cut, width, height, scale, profile, out);
}

}  // namespace vardoke::enhance
