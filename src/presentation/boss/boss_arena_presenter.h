#pragma once
// Puts a boss fight on the screen. Four ways: the 320-wide path (classic output, HD output without
// margins), the widescreen HD path (the arena picture continued into the side margins and upscaled
// once, the sprites redrawn only where they changed and uploaded only there, free to walk into the
// margins), a frame a victory sequence composed, and the pause with its menu or dialog. Also the HD
// HUD through the surface's overlay (repainted only when what it shows changed), the screenshots and
// the wide frame the fade-out starts from. Lives in a BossView, which points it at its members.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "enhance/hd_asset_cache.h"
#include "enhance/incremental_upscaler.h"
#include "presentation/arena/arena_hud.h"
#include "presentation/arena/boss_assets.h"
#include "presentation/arena/boss_ops.h"
#include "presentation/arena/boss_subframes.h"
#include "presentation/boss/boss_wide.h"
#include "presentation/display/dirty_canvas.h"
#include "presentation/display/frame_stats.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/pause_menu_view.h"
#include "presentation/render/frame_buffer.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {

class BossArenaPresenter {
 public:
  BossArenaPresenter(const std::vector<std::uint8_t>& arena_frame, ArenaSmoothPos& smooth);
  BossArenaPresenter(const BossArenaPresenter&) = delete;
  BossArenaPresenter& operator=(const BossArenaPresenter&) = delete;

  // One frame of the fight: the level-4 ride-off (which may leave the arena), the wide path, or the
  // 320-wide canvas.
  void present_frame(bool present);
  // The canvas as drawn, with the classic lives digits when asked and the HD HUD is not painted.
  void present_native(bool lives_digits, bool present);
  // The wide background with `draw`'s sprites over it, redrawn and uploaded where they changed.
  void present_wide_hd(const ArenaDraw& draw, bool lives_digits, bool present);
  // A 320x200 frame a sequence composed, widened when the margins are on, upscaled on an HD surface.
  void present_given_frame(const FrameBuffer& frame, bool lives_digits, bool present, bool hud);
  // The wide background with `draw` over it: s * canvas width x 200 * s RGBA.
  std::vector<std::uint8_t> render_wide_frame(const ArenaDraw& draw);
  // Uploads a wide canvas (only the rectangles when given), shows it with the HUD when asked.
  void upload_and_show(const std::vector<std::uint8_t>& pixels, bool lives_digits, bool present, bool hud,
                       const std::vector<PixelRect>* rects);
  // What the fight looks like as a file: the presented window when `through_present`, else the
  // widened arena, the HD window or the classic canvas. False when the file was not written.
  [[nodiscard]] bool save_screenshot(const std::string& path, bool through_present);
  // The pending screenshot (the menu script's "shot") from what the renderer holds now, said in one
  // line when it cannot be written; every present of the presenter takes it first.
  void take_pending_shot();
  // The paused arena: `draw` into a native frame, widened by the margins with `second_draw`'s sprites
  // in them, the menu or its dialog over it dimmed (their texts at output resolution when the face
  // is loaded, with the HD HUD). The caller presents.
  void show_pause(const ArenaDraw& draw, const ArenaDraw& second_draw, PauseMenuView& menu);

  // The margins are active and the surface has a texture for the wide canvas.
  bool wide_path_available();
  // The wide background made now (a view built before the first tick, so that it does not stall).
  void prepare_wide_background();

  const std::vector<std::uint8_t>& picture;  // the arena frame of the assets
  ArenaDraw draw;                            // the fight's actors, what the wide path draws
  std::function<bool()> rideoff_active;      // the level-4 ride-off runs
  ArenaDraw draw_rideoff_full;               // the arena picture, then the ride-off
  ArenaDraw draw_rideoff;                    // the ride-off alone
  FrameStats* stats = nullptr;
  // The runner's pending screenshot path, emptied when taken; null or empty: none.
  std::string* pending_shot = nullptr;
  ArenaSmoothPos& smooth_pos;
  LevelSurface* surface = nullptr;
  BossWideState* wide = nullptr;
  BossHud* hud = nullptr;
  FrameBuffer* canvas = nullptr;
  enhance::HdAssetCache* hd_cache = nullptr;
  // The arena picture continued into the margins and upscaled, in wide_upscaler (null: none yet).
  const std::vector<std::uint8_t>* wide_background = nullptr;
  std::int32_t wide_background_margin = -1;
  std::string wide_background_profile;
  std::uint64_t wide_background_version = 0;
  DirtyCanvas dirty_canvas;
  // Beyond the presenter's own: what the HUD and the classic digits read.
  const BossAssets* assets = nullptr;
  const systems::BossFight* fight = nullptr;

 private:
  bool font_loaded() const { return surface->text_loaded(); }
  // Takes the pending screenshot, then presents, timed as the frame's swap.
  void present_now();
  // Draws the wide texture over the whole logical area.
  void show_wide_texture(SDL_Texture* texture);
  BossHudState hud_state() const;
  void rebuild_wide_background();
  RenderTarget wide_target(std::vector<std::uint8_t>& pixels);
  // A 320x200 centre composed with its margins (native, canvas width x 200) into wide_native_; the
  // guide decides where the mirror passes over black (null: the centre itself).
  void compose_wide(const FrameBuffer& centre, const FrameBuffer* guide);
  FrameBuffer wide_native_canvas(const ArenaDraw& draw);
  void paint_hud_overlay(bool lives_digits, std::int32_t margin, std::int32_t width);
  void paint_pause_overlay(const Canvas& canvas, PauseMenuView& menu);
  // The classic digits onto an HD target (upscaled like a sprite) or a native one.
  void draw_digits(RenderTarget& target);

  std::uint32_t wide_background_frame_ = 0;  // the arena frame version it was made from
  enhance::IncrementalUpscaler wide_upscaler_;
  std::vector<std::uint8_t> wide_native_;     // the native wide picture, reused
  std::vector<std::uint8_t> verify_canvas_;   // the full redraw dirty verification compares with
  std::vector<std::uint8_t> given_;           // a given frame upscaled, reused
  FrameBuffer paused_;                        // the paused arena, reused every paused frame
  HdLivesDigits digits_;
};

}  // namespace vardoke::presentation
