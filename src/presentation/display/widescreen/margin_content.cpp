// The margins' content for the current screen: the neighbour pictures, their monsters, the tiles that
// cross the seams, and the panorama warm job.
#include <algorithm>

#include "presentation/level/screen_entry.h"
#include "presentation/display/level_surface.h"
#include "presentation/render/screen_snapshot.h"
#include "presentation/render/widescreen/wide_seams.h"
#include "presentation/display/widescreen/widescreen_presenter.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {
namespace {

// While the entity clock is at or below this, monsters with alternative frames show them.
constexpr std::int32_t kAltFramesClock = 16;

// Takes the draws by value and returns them shifted by dx in x.
std::vector<TileDraw> moved(std::vector<TileDraw> draws, std::int32_t dx) {
  for (TileDraw& d : draws) d.x += dx;
  return draws;
}

}  // namespace

// The callbacks capture the level by reference and the shell keeps pointers to the surface and
// aspect, so all of them must outlive the shell.
WidescreenShellCtx level_shell_ctx(LevelSurface& surface, const std::string& aspect, Loaded& level) {
  WidescreenShellCtx shell;
  shell.surface = &surface;
  shell.aspect = &aspect;
  shell.state = &level.state;
  shell.level = &level;
  shell.hd_cache = &level.hd_cache;
  shell.level_number = level.row.level;
  shell.screen_count = level.screen_count();
  shell.has_background = level.row.background_flag;
  shell.render_neighbour = [&level](std::int32_t screen, FrameBuffer& out, LevelRenderAssets* assets_out,
                                    const std::vector<TileDraw>* extra, bool with_stored, bool with_home) {
    // Field order: screen, extra draws, stored entities, home monsters.
    render_screen_snapshot(level, {screen, extra, with_stored, with_home}, out, assets_out);
  };
  shell.screen_entities = [&level](std::int32_t key) { return collect_screen_entities(level, key); };
  return shell;
}

void WidescreenPresenter::rebuild_margins() {
  // The generation is bumped and every margin cleared before the early return, so an inactive
  // presenter ends with empty margins and panorama inputs with a new generation.
  ++generation;
  left_on = right_on = false;
  left_screen = right_screen = -1;
  left_seam_tiles.clear();
  right_seam_tiles.clear();
  left_bridge_tiles.clear();
  right_bridge_tiles.clear();
  left_entities.clear();
  right_entities.clear();
  if (!active || shell.state == nullptr || shell.level == nullptr) return;
  const systems::SystemsState& s = *shell.state;
  const LevelRenderAssets& here = shell.level->assets;
  const auto [l, r] = neighbour_screens(shell.level_number, s.screen, s.secret_flag != 0, shell.screen_count);
  // The current screen's crossing tiles are shifted by one native width into each neighbour's
  // coordinates and passed to that neighbour's render as extra draws.
  const std::vector<TileDraw> to_left = moved(edge_crossing_draws(here.tile_draws, here.tiles, false), kNativeWidth);
  const std::vector<TileDraw> to_right = moved(edge_crossing_draws(here.tile_draws, here.tiles, true), -kNativeWidth);
  if (l >= 0 && shell.render_neighbour) {
    LevelRenderAssets view;
    // Neighbours are rendered without stored entities or home monsters; their entities are
    // collected separately through screen_entities.
    shell.render_neighbour(l, left_frame, &view, &to_left, false, false);
    if (shell.screen_entities) left_entities = shell.screen_entities(l);
    left_on = true;
    left_screen = l;
    // The left seam takes the neighbour's crossing tiles with flag true and the right seam with
    // false, mirroring the flags used for the current screen above.
    left_seam_tiles = edge_crossing_draws(view.tile_draws, view.tiles, true);
    left_bridge_tiles = bridge_tile_runs(view.tile_draws, view.extra_draw_count, here.tile_draws, here.extra_draw_count,
                                         view.tiles);
  }
  if (r >= 0 && shell.render_neighbour) {
    LevelRenderAssets view;
    shell.render_neighbour(r, right_frame, &view, &to_right, false, false);
    if (shell.screen_entities) right_entities = shell.screen_entities(r);
    right_on = true;
    right_screen = r;
    right_seam_tiles = edge_crossing_draws(view.tile_draws, view.tiles, false);
    // The arguments are in the reverse order of the left side, with the current screen first, and
    // the result is moved back by one native width.
    right_bridge_tiles = moved(bridge_tile_runs(here.tile_draws, here.extra_draw_count, view.tile_draws,
                                                view.extra_draw_count, here.tiles),
                               -kNativeWidth);
  }
}

void advance_margin_entity_frames(const WidescreenPresenter& presenter, std::vector<core::Entity>& list, bool side) {
  // With no state the clock reads 0, so monsters with alternative frames show them.
  const std::int32_t clock = presenter.shell.state != nullptr ? presenter.shell.state->entity_clock : 0;
  for (core::Entity& e : list) {
    ++e.anim;
    const bool alt = e.alt_frame >= 0 && clock <= kAltFramesClock;
    const std::int32_t base = alt ? e.alt_frame : e.base_frame;
    const std::vector<std::int32_t>& offsets = alt ? e.alt_frames : e.walk_frames;
    if (offsets.empty()) {
      e.frame = base;
    } else {
      const auto n = static_cast<std::int64_t>(offsets.size());
      // The double modulo keeps the index in range for a negative anim: anim -1 with 4 offsets
      // gives ((-1 % 4) + 4) % 4 = 3.
      const std::int64_t i = ((static_cast<std::int64_t>(e.anim) % n) + n) % n;
      e.frame = base + offsets[static_cast<std::size_t>(i)];
    }
    // Each entity in the list is flipped for side true and not for false.
    e.flip = side ? 1 : 0;
  }
}

PanoramaInputs WidescreenPresenter::panorama_inputs() const {
  // The pointers refer to the presenter's own members, so they are valid only while the presenter
  // lives, and their content changes at the next rebuild_margins; generation tells which rebuild
  // they came from.
  PanoramaInputs in;
  in.left = left_on ? &left_frame : nullptr;
  in.left_screen = left_screen;
  in.right = right_on ? &right_frame : nullptr;
  in.right_screen = right_screen;
  in.background = background_for_screen();
  in.left_seam = &left_seam_tiles;
  in.right_seam = &right_seam_tiles;
  in.left_bridge = &left_bridge_tiles;
  in.right_bridge = &right_bridge_tiles;
  in.generation = generation;
  return in;
}

const FrameBuffer* WidescreenPresenter::background_for_screen() const {
  const bool shown = shell.level != nullptr && shell.level->assets.has_background;
  // A background is offered only when it is ready and the level shows one.
  return background_ready && shown ? &background_frame : nullptr;
}

void WidescreenPresenter::start_panorama_warm() {
  // Any previous job is dropped first, even when no new one is started.
  warm_job.reset();
  if (!active || shell.surface == nullptr || shell.state == nullptr || shell.level == nullptr) return;
  // Skipped when neither margin is on and the screen may not show a panorama.
  if (!left_on && !right_on && !screen_may_show_panorama()) return;
  const LevelSurface& surface = *shell.surface;
  // A job is started only at HD scale 2 or more with the wide texture ready.
  if (!surface.hd || surface.scale < 2 || !wide_texture_ready()) return;
  auto job = std::make_unique<PanoramaWarmJob>();
  job->state = shell.state;
  job->level = shell.level;
  job->scale = surface.scale;
  job->hd_profile = surface.hd_profile;
  job->margin = margin;
  job->inputs = panorama_inputs();
  warm_job = std::move(job);
}

}  // namespace vardoke::presentation
