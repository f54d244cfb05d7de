#pragma once
// Warming the HD background of the screen the player is heading to: its still layers are upscaled a
// few columns per tick in the idle time after a frame, so the picture is in the background cache
// before the player walks there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "enhance/progressive_upscale.h"
#include "presentation/level/level_render_assets.h"
#include "presentation/level/loaded.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// Columns one idle step upscales.
inline constexpr std::int32_t kWarmColumnsPerStep = 48;

// Heap-owned and never moved: the upscaler keeps a pointer to `native`.
struct BackgroundWarmJob {
  std::uint64_t key = 0;              // the background key of the screen it prepares
  std::vector<std::uint8_t> native;   // that screen's 320x200 still layers
  std::unique_ptr<enhance::ProgressiveUpscale> upscale;
  std::int32_t columns_done = 0;
  bool done = false;

  BackgroundWarmJob() = default;
  ~BackgroundWarmJob();  // an unfinished picture's buffer goes back to the spare shelf
  BackgroundWarmJob(const BackgroundWarmJob&) = delete;
  BackgroundWarmJob& operator=(const BackgroundWarmJob&) = delete;

  // Upscales the next columns; when all are done, puts the picture into the background cache (unless
  // it is there already) and frees the upscaler.
  void advance();
};

// Fills the job for the state and assets: done at once when the background is already cached.
void start_background_warm(BackgroundWarmJob& job, const systems::SystemsState& state, const LevelRenderAssets& assets,
                           std::int32_t scale, const std::string& profile);

// A job for the screen ahead of the player (then the other neighbour) whose background is not cached
// yet; none at scale 1, in a cave or secret area, or when both are cached or do not exist.
std::unique_ptr<BackgroundWarmJob> prepare_neighbour_bg_upscale(Loaded& level, std::int32_t scale, const std::string& profile);

}  // namespace vardoke::presentation
