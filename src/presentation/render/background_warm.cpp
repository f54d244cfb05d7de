#include "presentation/render/background_warm.h"

#include <algorithm>
#include <utility>

#include "presentation/level/screen_entry.h"
#include "presentation/level/screen_tile_draws.h"
#include "presentation/render/background_cache.h"
#include "presentation/render/spare_buffers.h"
#include "presentation/render/world_frame.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {
namespace {


// A neighbour's tile list standing in for the screen's own; the screen's comes back when it ends.
struct NeighbourList {
  explicit NeighbourList(LevelRenderAssets& a) : assets(a) {}
  ~NeighbourList() {
    if (swapped) exchange();
  }
  NeighbourList(const NeighbourList&) = delete;
  NeighbourList& operator=(const NeighbourList&) = delete;
  void exchange() {
    std::swap(assets.tile_draws, draws);
    std::swap(assets.extra_draw_count, extra);
    swapped = !swapped;
  }
  LevelRenderAssets& assets;
  std::vector<TileDraw> draws;
  std::int32_t extra = 0;
  bool swapped = false;
};

}  // namespace

BackgroundWarmJob::~BackgroundWarmJob() {
  if (upscale != nullptr) give_spare_buffer(upscale->output);
}

void BackgroundWarmJob::advance() {
  if (done) return;
  if (upscale != nullptr) {
    const std::int32_t next = std::min(kNativeWidth, columns_done + kWarmColumnsPerStep);
    upscale->upscale_columns(columns_done, next);
    columns_done = next;
  } else {
    columns_done = kNativeWidth;
  }
  if (columns_done < kNativeWidth) return;
  done = true;
  if (upscale == nullptr) return;
  if (find_cached_background(key) == nullptr) insert_cached_background(key, std::move(upscale->output));
  give_spare_buffer(upscale->output);
  upscale.reset();
}

void start_background_warm(BackgroundWarmJob& job, const systems::SystemsState& state, const LevelRenderAssets& assets,
                           std::int32_t scale, const std::string& profile) {
  job.key = background_cache_key(state, assets, scale, profile);
  job.columns_done = 0;
  job.done = false;
  if (job.upscale != nullptr) give_spare_buffer(job.upscale->output);
  job.upscale.reset();
  if (find_cached_background(job.key) != nullptr) {
    job.done = true;
    return;
  }
  job.native = render_native_background(state, assets);
  const auto s = static_cast<std::size_t>(std::max(scale, 1));
  job.upscale = std::make_unique<enhance::ProgressiveUpscale>(&job.native, kNativeWidth, kNativeHeight, scale, profile,
                                                              take_spare_buffer(job.native.size() * s * s));
}

std::unique_ptr<BackgroundWarmJob> prepare_neighbour_bg_upscale(Loaded& level, std::int32_t scale, const std::string& profile) {
  const systems::SystemsState& s = level.state;
  if (scale < 2 || s.cave_flag != 0 || s.secret_flag != 0) return nullptr;
  const std::int32_t ahead = s.facing_left != 0 ? s.screen - 1 : s.screen + 1;
  const std::int32_t behind = s.facing_left != 0 ? s.screen + 1 : s.screen - 1;
  for (const std::int32_t candidate : {ahead, behind}) {
    if (candidate < 0 || candidate >= level.screen_count()) continue;
    NeighbourList swapped(level.assets);
    swapped.extra = build_screen_tile_draws(screen_tile_source(level, level.assets.tiles), candidate, swapped.draws);
    swapped.exchange();
    auto job = std::make_unique<BackgroundWarmJob>();
    start_background_warm(*job, level.state, level.assets, scale, profile);
    if (!job->done) return job;
  }
  return nullptr;
}

}  // namespace vardoke::presentation
