#pragma once
// Upscaling the current screen's panorama a slice at a time, so that the widescreen picture is in the
// panorama cache before a transition or the steady path needs it and no single frame pays for the
// whole upscale. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "enhance/progressive_upscale.h"
#include "presentation/level/loaded.h"
#include "presentation/render/widescreen/panorama.h"

namespace vardoke::presentation {

// Heap-owned and never moved: the upscaler keeps a pointer to `native`.
struct PanoramaWarmJob {
  systems::SystemsState* state = nullptr;
  Loaded* level = nullptr;
  std::int32_t scale = 1;
  std::string hd_profile;
  std::int32_t margin = 0;
  PanoramaInputs inputs;  // taken when the job starts
  std::uint64_t key = 0;  // the panorama key when the work began
  std::vector<std::uint8_t> native;
  std::unique_ptr<enhance::ProgressiveUpscale> upscale;
  double reached = 0;  // the largest share asked for so far
  bool done = false;

  PanoramaWarmJob() = default;
  ~PanoramaWarmJob();  // an unfinished picture's buffer goes back to the spare shelf
  PanoramaWarmJob(const PanoramaWarmJob&) = delete;
  PanoramaWarmJob& operator=(const PanoramaWarmJob&) = delete;

  // Works towards `fraction` of the columns (steps of at least 48 columns; 1 finishes). The first call
  // builds the native panorama, or finds it cached and is done at once. When finished and the
  // screen's panorama key has not changed meanwhile, the picture goes into the panorama cache.
  void advance(double fraction);
};

// During a screen transition the new screen's job is pushed along with the transition's progress t:
// nothing before 15 % of it, then in step with the new picture's own upscale (60 % of the progress);
// t >= 1 finishes it. One call does at most a quarter of the picture, so a frame that came late does
// not make the next one pay for all it missed; the steady frames finish what is left. A finished
// job is dropped.
inline constexpr double kTransitionUpscaleShare = 0.6;
inline constexpr double kTransitionWarmFrom = 0.15;
inline constexpr double kTransitionWarmStep = 0.25;
void advance_warm_with_transition(std::unique_ptr<PanoramaWarmJob>& job, double t);

}  // namespace vardoke::presentation
