#include "presentation/render/background_warm.h"

#include <algorithm>
#include <utility>

#include "presentation/level/screen_entry.h"
#include "presentation/level/screen_tile_draws.h"
#include "presentation/render/background_cache.h"
#include "presentation/render/spare_buffers.h"
#include "presentation/render/world_frame.h"
#include "presentation/render/frame_buffer.h"
#include "systems/cave_width.h"
#include "systems/level_rules.h"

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

// Pictures of caves and secret areas warmed from one screen at most: with the screen and its two
// neighbours they stay within the background cache, so no warm-up pushes out another.
constexpr std::size_t kMostAwayViews = 3;
// The away views that are no cave: a secret area, and the screen it is entered from as the entry's
// first picture draws it (the rules have raised the secret-area flag, the screen is not left yet).
constexpr std::int32_t kSecretArea = -1;
constexpr std::int32_t kSecretEntryScreen = -2;

// A cave or secret area reached from the current screen, standing in for it in the level's assets
// and state while its background is drawn; the screen's own come back when it ends.
class AwayView {
 public:
  explicit AwayView(Loaded& level) : level_(level) {
    const LevelRenderAssets& a = level.assets;
    saved_.has_background = a.has_background;
    saved_.fill_colour = a.fill_colour;
    saved_.extra_draw_count = a.extra_draw_count;
    const systems::SystemsState& s = level.state;
    flags_ = {s.cave_flag, s.cave_index, s.secret_flag};
  }
  ~AwayView() {
    LevelRenderAssets& a = level_.assets;
    a.has_background = saved_.has_background;
    a.fill_colour = saved_.fill_colour;
    a.extra_draw_count = saved_.extra_draw_count;
    if (assets_set_) {
      a.palette = std::move(saved_.palette);
      a.tiles = std::move(saved_.tiles);
      a.tile_draws = std::move(saved_.tile_draws);
    }
    systems::SystemsState& s = level_.state;
    s.cave_flag = flags_.cave_flag;
    s.cave_index = flags_.cave_index;
    s.secret_flag = flags_.secret_flag;
    if (entities_swapped_) std::swap(s.entities, entities_);
  }
  AwayView(const AwayView&) = delete;
  AwayView& operator=(const AwayView&) = delete;

  // The cave as its door enters it: its assets, flags and entities (its sign is drawn with the tiles).
  void cave(std::int32_t cave) {
    keep_assets();
    cave_assets(level_, 100 + cave, level_.assets);
    systems::SystemsState& s = level_.state;
    s.cave_flag = 1;
    s.cave_index = cave;
    const auto it = level_.screen_entities.find(screen_key(100 + cave, false));
    if (it != level_.screen_entities.end()) entities_ = it->second;
    std::swap(s.entities, entities_);
    entities_swapped_ = true;
  }
  // The secret area as its entrance enters it; with `entered` false, the screen it is entered from
  // under the secret-area flag.
  void secret_area(bool entered) {
    if (entered) {
      keep_assets();
      secret_area_assets(level_, level_.assets);
    }
    level_.state.secret_flag = 1;
  }

 private:
  // Before a view sets its own: the palette and tiles move out (every view sets both), the tile list
  // is copied (a secret area keeps the one of the screen it is entered from).
  void keep_assets() {
    LevelRenderAssets& a = level_.assets;
    saved_.palette = std::move(a.palette);
    saved_.tiles = std::move(a.tiles);
    saved_.tile_draws = a.tile_draws;
    assets_set_ = true;
  }

  struct Assets {
    bool has_background = false;
    std::int32_t fill_colour = -1;
    std::vector<formats::Rgb> palette;
    std::vector<formats::Sprite> tiles;
    std::vector<TileDraw> tile_draws;
    std::int32_t extra_draw_count = 0;
  };
  struct Flags {
    std::int32_t cave_flag = 0, cave_index = -1, secret_flag = 0;
  };
  Loaded& level_;
  Assets saved_;
  Flags flags_;
  std::vector<core::Entity> entities_;
  bool assets_set_ = false;
  bool entities_swapped_ = false;
};

// The pictures entering a secret area or a cave from the current surface screen makes: the secret
// entry's two first, then the caves whose doors are on the screen, in their order there; the first
// kMostAwayViews of them.
std::vector<std::int32_t> away_views(const systems::SystemsState& s) {
  std::vector<std::int32_t> out;
  if (s.level == 1) {
    for (const systems::SecretEntrance& e : systems::kLevel1SecretEntrance) {
      if (e.screen != s.screen) continue;
      out.push_back(kSecretEntryScreen);
      out.push_back(kSecretArea);
      break;
    }
  }
  for (const core::Entity& e : s.entities) {
    if (out.size() >= kMostAwayViews) return out;
    if (e.active == 0 || e.type != static_cast<std::uint8_t>(core::EntityType::CaveEntrance)) continue;
    if (!systems::is_cave_number(e.hits) || std::find(out.begin(), out.end(), e.hits) != out.end()) continue;
    out.push_back(e.hits);
  }
  return out;
}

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
  // Then the caves and secret areas this screen leads into, whose first picture would otherwise be
  // upscaled whole inside the frame that enters them.
  for (const std::int32_t away : away_views(s)) {
    AwayView view(level);
    if (away >= 0) {
      view.cave(away);
    } else {
      view.secret_area(away == kSecretArea);
    }
    auto job = std::make_unique<BackgroundWarmJob>();
    start_background_warm(*job, level.state, level.assets, scale, profile);
    if (!job->done) return job;
  }
  return nullptr;
}

}  // namespace vardoke::presentation
