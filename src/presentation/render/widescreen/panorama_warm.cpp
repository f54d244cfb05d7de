/*
 * Drives one panorama warm job. The first advance computes the key and either finds the panorama
 * already cached or composes the native picture and starts a progressive upscale into a spare
 * buffer. Later calls push that upscale further until every column is done, and then store the
 * result if the key has not changed.
 */
#include "presentation/render/widescreen/panorama_warm.h"

#include <algorithm>

#include "presentation/render/spare_buffers.h"
#include "presentation/render/widescreen/panorama_cache.h"
#include "presentation/render/widescreen/margin_width.h"

namespace vardoke::presentation {

PanoramaWarmJob::~PanoramaWarmJob() {
  if (upscale != nullptr) give_spare_buffer(upscale->output);
}

void PanoramaWarmJob::advance(double fraction) {
  // A zero, negative or NaN fraction does nothing; reached only grows and is capped at 1.
  if (done || !(fraction > 0) || state == nullptr || level == nullptr) return;
  reached = std::max(reached, std::min(fraction, 1.0));
  if (upscale == nullptr) {
    key = panorama_cache_key(*state, level->assets, scale, hd_profile, margin, inputs);
    if (find_cached_panorama(key, margin) != nullptr) {
      done = true;
      return;
    }
    native = compose_panorama_from(*state, level->assets, margin, inputs);
    // The width uses the same margin clamp as the canvas composer, and a scale below 1 sizes the
    // output buffer as scale 1.
    const std::int32_t width = kNativeWidth + 2 * std::clamp(margin, 0, kMaxWideMargin);
    const auto s = static_cast<std::size_t>(std::max(scale, 1));
    upscale = std::make_unique<enhance::ProgressiveUpscale>(&native, width, kNativeHeight, scale, hd_profile,
                                                            take_spare_buffer(native.size() * s * s));
  }
  upscale->advance(fraction);
  // A transition may have made columns itself; the job is finished when every column is done.
  for (int c = 0; c < upscale->width; ++c) {
    if (!upscale->column_done(c)) return;
  }
  done = true;
  const std::uint64_t now = panorama_cache_key(*state, level->assets, scale, hd_profile, margin, inputs);
  // If the key changed while the job ran, the picture no longer matches the screen and is not
  // stored; a panorama that another path cached first is not replaced.
  if (now == key && find_cached_panorama(key, margin) == nullptr) {
    insert_cached_panorama(key, margin, std::move(upscale->output));
  }
  give_spare_buffer(upscale->output);
  upscale.reset();
}

void advance_warm_with_transition(std::unique_ptr<PanoramaWarmJob>& job, double t) {
  if (!job) return;
  // Example: t = 0.45 gives (0.45 - 0.15) / 0.6 = 0.5; with reached at 0.2 the step cap gives
  // min(0.5, 0.45) = 0.45. Before t = 0.15 the target is negative and nothing runs.
  const double target = t >= 1.0 ? 1.0 : (t - kTransitionWarmFrom) / kTransitionUpscaleShare;
  const double fraction = std::min(target, job->reached + kTransitionWarmStep);
  if (!job->done && fraction > 0) job->advance(fraction);
  if (job->done) job.reset();
}

}  // namespace vardoke::presentation
