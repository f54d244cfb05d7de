#pragma once
// A boss fight on the screen: the canvas a tick is drawn into (320*s x 200*s on an HD surface, else
// 320x200), the HD sprite cache, the HD HUD and the player's smooth position, and the ways of showing
// a frame: the tick's canvas with its HUD, a 320x200 frame a sequence composed, screenshots.
// In enhanced mode with the TrueType face the baked HUD text and bar are cut out of the arena frame
// and the HUD is painted at output resolution; otherwise the picture keeps its HUD and the classic
// lives digits are drawn in the sprite font.
#include <cstdint>
#include <string>

#include "enhance/hd_asset_cache.h"
#include "presentation/boss/arena_hud.h"
#include "presentation/boss/boss_assets.h"
#include "presentation/boss/boss_ops.h"
#include "presentation/boss/boss_subframes.h"
#include "presentation/boss/boss_wide.h"
#include "presentation/display/frame_stats.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/pause_menu_view.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/render/frame_buffer.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {

class BossView {
 public:
  // Cuts the HUD strip out of the arena frame when the HD HUD is painted.
  BossView(LevelSurface& surface, BossAssets& assets, const systems::BossFight& fight, FrameStats* stats);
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
  // Shows the canvas: the classic lives digits or the HD HUD, then the present when asked.
  void present_frame(bool lives_digits, bool present);
  // Shows a 320x200 frame (upscaled on an HD surface), with the HUD when asked.
  void show_frame(const FrameBuffer& frame, bool lives_digits, bool hud, bool present);
  // What the tick looks like as a file: through the window when `through_present`, else the canvas
  // with its HUD. False when the file was not written.
  [[nodiscard]] bool save_screenshot(const std::string& path, bool through_present);
  // The renderer's logical size for the arena: 320*s x 200*s, letterboxed, or none for "stretch"; with
  // the aspect "widescreen" on an HD surface the arena is widened by margins that follow the window.
  void apply_logical_size(const std::string& aspect);
  // The widescreen present of the canvas: the arena picture continued into the margins (mirrored and
  // darkened outwards, upscaled once per margin, profile and arena frame) with the canvas in the
  // middle, then the HUD. False, with nothing shown, when the margins are off or no wide texture exists.
  bool present_wide_hd(bool lives_digits, bool present);
  // The display section of a bug report: the window and renderer, the aspect, HD and its scale, the
  // widescreen margins.
  DisplayInfo display_info() const;
  // A 320x200 copy of the canvas (every s-th pixel on an HD surface).
  FrameBuffer native_frame() const;
  // The paused arena: `draw` into a native frame, the menu or its dialog over it dimmed (their texts
  // at output resolution when the face is loaded, with the HD HUD). The caller presents.
  void show_pause(const ArenaDraw& draw, PauseMenuView& menu);

  FrameBuffer canvas;
  enhance::HdAssetCache hd_cache;
  BossHud hud;
  ArenaSmoothPos smooth_pos;
  BossWideState wide;

 private:
  void paint_hud_overlay(bool lives_digits);
  // Where the picture stands on an output canvas of width x height, margins included.
  HudArea hud_area(std::int32_t width, std::int32_t height) const;
  // The wide native picture around a 320x200 centre, in wide_native_.
  void compose_wide(const FrameBuffer& centre);
  // wide_frame_ becomes the upscaled wide background with the canvas (or its digits copy) in the middle.
  void compose_wide_frame(bool lives_digits);
  // A 320x200 frame shown widened; false when the margins are off.
  bool show_frame_wide(const FrameBuffer& frame, bool lives_digits, bool hud_on, bool present);
  void paint_pause_overlay(const Canvas& canvas, PauseMenuView& menu);

  LevelSurface* surface_;
  BossAssets* assets_;
  const systems::BossFight* fight_;
  FrameStats* stats_;
  FrameBuffer shown_;  // the canvas with the classic digits, reused every frame
  std::string aspect_ = "keep";  // the options' aspect the logical size was made for
  FrameBuffer paused_;  // the paused arena with the menu, reused every paused frame
  std::vector<std::uint8_t> wide_native_;      // (320 + 2m) x 200 around the arena frame
  std::vector<std::uint8_t> wide_background_;  // wide_native_ upscaled
  std::vector<std::uint8_t> wide_frame_;       // what the wide texture receives
  std::vector<std::uint8_t> centre_up_;        // the classic digits' copy upscaled
  std::int32_t wide_background_margin_ = -1;   // what wide_background_ was made for
  std::string wide_background_profile_;
  std::uint32_t wide_background_frame_ = 0;
};

}  // namespace vardoke::presentation
