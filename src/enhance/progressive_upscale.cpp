/*
 * Builds the scaled output of a picture run by run of source columns instead of all at once.
 * upscale_columns finds each run of columns not done yet, upscales that run plus `margin` columns
 * on either side into a per-thread strip, and copies only the run's own output columns into
 * `output`; `done_` records which columns are finished. advance drives upscale_columns from
 * `progress` towards a fraction of the width and skips small steps. Runs land at fixed offsets in
 * `output`, so they may be made in any order.
 */
#include "enhance/progressive_upscale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "enhance/hd_profiles.h"
#include "enhance/rgba_pixels.h"
#include "enhance/upscale.h"

namespace vardoke::enhance {
namespace {

// advance waits until at least this many new columns are asked for, unless it can finish.
constexpr int kMinStep = 48;

// The upscaled strip with its margins: grow-only storage of the calling thread, as the scalers keep
// their working images, so each new object does not touch fresh memory for it.
std::vector<std::uint8_t>& strip_storage() {
  // One strip per thread, kept between calls and objects; no two threads ever share it.
  thread_local std::vector<std::uint8_t> strip;
  return strip;
}

}  // namespace

ProgressiveUpscale::ProgressiveUpscale(const std::vector<std::uint8_t>* source, int width_in, int height, int scale,
                                       std::string profile, std::vector<std::uint8_t> storage)
    : width(width_in), source_(source), height_(height), scale_(std::max(scale, 1)), profile_(std::move(profile)) {
  if (source_ == nullptr) throw std::invalid_argument("ProgressiveUpscale: no source picture");
  checked_rgba_bytes(*source_, width, height_, "ProgressiveUpscale");
  const std::size_t bytes = scaled_rgba_bytes(width, height_, scale_, "ProgressiveUpscale");
  output = std::move(storage);
  output.resize(bytes);
  done_.assign(static_cast<std::size_t>(width), false);
}

void ProgressiveUpscale::upscale_columns(int first, int end) {
  end = std::min(end, width);
  const int margin = upscale_margin(profile_, scale_);
  const int s = scale_;
  const std::size_t out_pitch = static_cast<std::size_t>(width) * static_cast<std::size_t>(s) * 4;
  int i = std::max(first, 0);
  while (i < end) {
    if (done_[static_cast<std::size_t>(i)]) {
      ++i;
      continue;
    }
    int j = i;
    while (j < end && !done_[static_cast<std::size_t>(j)]) ++j;
    // Example: margin 4 and run [10, 20) of a 30-column picture give g = 6 and f = 24 − 6 = 18
    // strip columns; the run starts at strip column 10 − 6 = 4, hence the s·(i − g) offset below.
    const int g = std::max(i - margin, 0);
    const int f = std::min(j + margin, width) - g;
    std::vector<std::uint8_t>& up = strip_storage();
    upscale_rgba_part(*source_, width, g, 0, f, height_, s, profile_, up);
    const std::size_t up_pitch = static_cast<std::size_t>(f) * static_cast<std::size_t>(s) * 4;
    const std::size_t run = static_cast<std::size_t>(s) * static_cast<std::size_t>(j - i) * 4;
    // Each of the height·s output rows receives s·(j − i) pixels of the strip.
    for (int r = 0; r < height_ * s; ++r) {
      std::memcpy(output.data() + static_cast<std::size_t>(r) * out_pitch + static_cast<std::size_t>(s * i) * 4,
                  up.data() + static_cast<std::size_t>(r) * up_pitch + static_cast<std::size_t>(s * (i - g)) * 4, run);
    }
    std::fill(done_.begin() + i, done_.begin() + j, true);
    i = j;
  }
}

void ProgressiveUpscale::advance(double fraction) {
  // Written as !(fraction > 0) so that NaN is rejected too.
  if (progress >= width || !(fraction > 0)) return;
  int target = width;
  if (fraction < 1) {
    // Example: width 200, progress 20, fraction 0.3 gives target 60, a step of 40 < 48, so nothing
    // is done; fraction 0.35 gives 70, a step of 50, which runs.
    target = std::min(static_cast<int>(std::floor(static_cast<double>(width) * fraction)), width);
    if (target - progress < kMinStep) return;
  }
  // Columns already done by direct upscale_columns calls are skipped inside, so progress may pass
  // over them.
  upscale_columns(progress, target);
  progress = target;
}

}  // namespace vardoke::enhance
