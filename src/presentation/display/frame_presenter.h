#pragma once
// Turns a composed frame of a platform level into what the window shows: the HUD and save notice,
// the upload (upscaled in HD mode, only the changed rectangles when the caller has a draw log), the
// copy to the back buffer, the HD overlay (HUD texts, banners, cheat picker, pause menu), a pending
// screenshot and the present. The level view owns one and wires its pointers and hooks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "enhance/hd_asset_cache.h"
#include "formats/sprite.h"
#include "presentation/level/level_render_assets.h"
#include "presentation/render/canvas.h"
#include "presentation/render/damage_tracker.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/display/frame_stats.h"
#include "presentation/render/hud_layout.h"
#include "presentation/display/pause_menu_view.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

class LevelSurface;
class WidescreenPresenter;

class FramePresenter {
 public:
  // The HUD and the save notice of the tick. In HD the status line is the overlay's; without an HD
  // font only the level-start sprites are drawn.
  void draw_hud(FrameBuffer& frame);
  // Whole upload and present. The frame may be drawn on (HUD boxes in HD, the picker in classic).
  void present(FrameBuffer& frame, bool with_hud_layout, bool do_present);
  // Upload of the changed rectangles of an HD canvas (320*s x 200*s), then present. `source_key`
  // names the picture under the sprites (the background key): another key uploads everything.
  void present_dirty(FrameBuffer& canvas, const std::vector<DrawLogEntry>& draw_log, std::uint64_t source_key);
  // Back-buffer copy, overlay, pending screenshot and present.
  void finish(bool wide, const EnhancedHudLayout* layout, bool do_present);
  void overlay_pass(const EnhancedHudLayout* layout);
  // The paused picture: the world without HUD, the menu or its confirm dialog over it (texts at
  // output resolution when the HD face is loaded), and the screenshot `shot_path` when not null.
  void present_pause_menu(PauseMenuView& menu, const char* shot_path);

  LevelSurface* surface = nullptr;
  WidescreenPresenter* widescreen = nullptr;
  const LevelRenderAssets* assets = nullptr;
  const std::vector<formats::Sprite>* font = nullptr;
  enhance::HdAssetCache* hd_cache = nullptr;
  systems::SystemsState* state = nullptr;
  const bool* hook_flag = nullptr;       // the cheat picker is open
  std::string* pending_shot = nullptr;   // the runner's pending screenshot path; emptied when taken
  std::function<void(FrameBuffer&)> picker_frame_hook;
  std::function<void(const Canvas&)> picker_overlay_hook;
  FrameStats* stats = nullptr;
  std::function<void(const Canvas&)> banner_overlay_hook;
  FrameBuffer hud_canvas{320, 200};
  DamageTracker damage;
  std::uint64_t last_source_key = 0;
  bool has_previous = false;
  std::vector<PixelRect> hud_rects;
  PauseMenuView* pause_menu = nullptr;  // set only while the pause picture is presented
  const char* pause_shot = nullptr;

 private:
  bool picker_open() const { return hook_flag != nullptr && *hook_flag; }
  bool present_hd(FrameBuffer& frame, const EnhancedHudLayout* layout);
  void draw_overlay_content(const Canvas& canvas, const EnhancedHudLayout* layout, bool hook_on, bool menu_on);
};

}  // namespace vardoke::presentation
