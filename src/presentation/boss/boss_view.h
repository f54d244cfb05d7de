#pragma once
// Everything a boss arena needs to be shown on a LevelSurface: the canvas a tick is drawn into
// (320*s x 200*s on an HD surface, else 320x200), the HD sprite cache, the HD HUD, the widescreen
// state, the sub-frame pacer, the player's smooth position and the presenter that shows it all. Made once per surface;
// a display rebuild makes a new one.
// In enhanced mode with the TrueType face the baked HUD text and bar are cut out of the arena frame
// and the HUD is painted at output resolution; otherwise the picture keeps its HUD and the classic
// lives digits are drawn in the sprite font.
#include <cstddef>
#include <string>

#include "enhance/hd_asset_cache.h"
#include "enhance/incremental_upscaler.h"
#include "presentation/arena/arena_hud.h"
#include "presentation/boss/boss_arena_presenter.h"
#include "presentation/arena/boss_assets.h"
#include "presentation/arena/boss_ops.h"
#include "presentation/arena/boss_subframes.h"
#include "presentation/boss/boss_wide.h"
#include "presentation/display/frame_stats.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/pace_trace.h"
#include "presentation/display/smooth_pacer.h"
#include "presentation/display/smooth_setup.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/render/frame_buffer.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {

// What the runner gives a view (copied).
struct BossViewDeps {
  BossAssets* assets = nullptr;
  const systems::BossFight* fight = nullptr;
  FrameStats* stats = nullptr;  // may be null
  ArenaDraw draw;               // the fight's actors (draw_actors and what is drawn after it)
  SmoothSetup smooth;           // the sub-frames' pacer as the platform levels make theirs
};

// Upscaled pictures an arena's cache keeps, in whole screens (320x200) at the view's scale. An arena
// draws from a few sheets, about a screen of pixels with the mirrored forms; a sheet made to hold up
// to the sprite budget has the rest upscaled as drawn, so that an arena takes at most about twice
// the memory the game's own arenas take, at any scale.
inline constexpr std::size_t kArenaKeptScreens = 6;

class BossView {
 public:
  // Cuts the HUD strip out of the arena frame when the HD HUD is painted.
  BossView(LevelSurface& surface, const BossViewDeps& deps);
  BossView(const BossView&) = delete;
  BossView& operator=(const BossView&) = delete;

  // The surface is HD and its face is loaded: the HUD is painted at output resolution.
  bool hd_hud() const { return surface_->text_loaded(); }
  LevelSurface& surface() { return *surface_; }

  // A target over the canvas at the surface's scale (with the HD cache on an HD surface) that draws
  // the player at the smooth position while it is active.
  RenderTarget canvas_target();
  // The tick's frame: `draw` into the canvas.
  void render(const ArenaDraw& draw);
  // The tick goes through the widescreen HD path (which draws for itself, the canvas unused).
  bool wide_path_taken() { return presenter.wide_path_available(); }
  // A 320x200 frame of the blocking screens (loading, tally), shown without the HUD.
  void show_frame(const FrameBuffer& frame, bool present) { presenter.present_given_frame(frame, false, present, false); }
  // The renderer's logical size for the arena: 320*s x 200*s, letterboxed, or none for "stretch"; with
  // the aspect "widescreen" on an HD surface the arena is widened by margins that follow the window.
  void apply_logical_size(const std::string& aspect);
  // The display section of a bug report: the window and renderer, the aspect, HD and its scale, the
  // widescreen margins.
  DisplayInfo display_info() const;
  // A 320x200 copy of the canvas (every s-th pixel on an HD surface).
  FrameBuffer native_frame() const;

 private:
  LevelSurface* surface_;

 public:
  BossViewDeps deps;
  BossHud hud;
  BossWideState wide;
  enhance::HdAssetCache hd_cache;  // keeps at most kArenaKeptScreens screens of pictures at the scale
  FrameBuffer canvas;
  SmoothPacer pacer;  // made with the view: vsync and the display's rate may change with a rebuild
  PaceTrace pace_trace;  // VARDOKE_PACE_TRACE
  ArenaSmoothPos smooth_pos;
  BossArenaPresenter presenter;
  enhance::IncrementalUpscaler arena_upscaler;  // the arena picture at the canvas's scale

 private:
  std::string aspect_ = "keep";  // the options' aspect the logical size was made for
};

}  // namespace vardoke::presentation
