#pragma once
// The widescreen view of a platform level: in enhanced mode with the aspect "widescreen", a window
// wider than 16:10 shows m native columns more on each side, filled with the neighbouring screens
// and their monsters (or a continuation of the screen). This owns the margin and canvas width for the
// window's output size, the logical size, the neighbour pictures and seam tile lists of the current
// screen, the level's background as RGBA, the panorama warm job, and presents frames through the
// wide texture: the steady path repairs the cached HD panorama where sprites moved.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "presentation/level/level_render_assets.h"
#include "presentation/level/loaded.h"
#include "presentation/render/canvas.h"
#include "presentation/display/dirty_canvas.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/display/frame_stats.h"
#include "presentation/render/hud_layout.h"
#include "presentation/render/widescreen/panorama.h"
#include "presentation/render/widescreen/panorama_warm.h"
#include "presentation/render/render_target.h"
#include "presentation/render/world_frame.h"

namespace vardoke::presentation {

class LevelSurface;

// What the presenter needs of the level; the level view builds it.
struct WidescreenShellCtx {
  LevelSurface* surface = nullptr;
  const std::string* aspect = nullptr;
  systems::SystemsState* state = nullptr;
  Loaded* level = nullptr;
  enhance::HdAssetCache* hd_cache = nullptr;
  std::int32_t level_number = 0;
  std::int32_t screen_count = 0;
  bool has_background = false;
  std::function<void(std::int32_t screen, FrameBuffer& out, LevelRenderAssets* assets_out,
                     const std::vector<TileDraw>* extra, bool with_stored_entities, bool with_home_monsters)>
      render_neighbour;
  std::function<std::vector<core::Entity>(std::int32_t screen)> screen_entities;
  std::function<void(RenderTarget&)> entity_hook;
  std::function<void(const Canvas&)> overlay_hook;
  std::function<std::uint64_t()> overlay_key;
};

struct CachedPanorama;

class WidescreenPresenter {
 public:
  explicit WidescreenPresenter(WidescreenShellCtx&& shell);

  // Follows the aspect setting and the renderer's output size: margin, canvas width, logical size;
  // margins that became active are rebuilt.
  void update_layout();
  // The level's background picture as RGBA, when margins are active and the level has one.
  void prepare_background();
  // Whether the current screen may be shown with its panorama margins (and the wide texture exists).
  bool panorama_available();
  // A neighbour is shown, or the screen allows a panorama (texture aside).
  bool margins_allowed() const;
  // The wide texture of the canvas width, or null; the first miss says so once ("widescreen:").
  bool wide_texture_ready();
  // After a screen change: the neighbour pictures, their monsters and the seam and bridge tiles.
  void rebuild_margins();
  PanoramaInputs panorama_inputs() const;
  // Replaces the warm job by one for the current screen's panorama when it can be had.
  void start_panorama_warm();
  // One slice of the current screen's HD panorama while it is not cached (the loading screen's spare
  // time); false when there is nothing to make.
  bool warm_ahead();
  // One step of writing the working pictures of the wide frames (the enlarged canvas and the HUD's
  // cut-out) at their full size, `step` bytes at most, so that the first frame needing them does
  // not pay for fresh memory; false when they are ready or margins are off.
  bool stock_working_buffers(std::size_t step);

  // Native wide canvases (W x 200 RGBA) around a 320x200 picture.
  void compose_plain_wide(const FrameBuffer& native, std::vector<std::uint8_t>& out) const;
  void compose_wide_or_black(const FrameBuffer& native, bool with_margins, std::vector<std::uint8_t>& out) const;
  void compose_wide_frame(const FrameBuffer& native, std::vector<std::uint8_t>& out);
  void compose_panorama_into(std::vector<std::uint8_t>& out) const;
  // The seam lists over a native wide canvas, the screen's own tiles (and entities) back on top.
  void draw_seam_tiles(std::uint8_t* canvas, bool with_entities);

  // The level's tick in widescreen: the cached HD panorama repaired where sprites moved (or the
  // native wide canvas upscaled whole), the HUD, the overlay; `hook` is the background hook.
  void present_fast(const BackgroundHook& hook, bool do_present);
  // A ready wide canvas, native (W x 200) or already upscaled (W*s x 200*s); false (nothing shown)
  // for any other size.
  bool present_canvas(std::vector<std::uint8_t>& canvas, bool with_hud, bool already_scaled, bool do_present);
  void finish_present();
  // Presents the picture on screen again as it is (its texture and the HUD over it), for the frames
  // that wait for a transition's first picture.
  void present_again();
  // Entities, wrapped entities, the entity hook and the margin monsters.
  void draw_world_entities(RenderTarget& target);
  // The HD overlay's content key for the layout at this output size; 0 means redraw every pass.
  std::uint64_t hud_key(const EnhancedHudLayout& layout, std::int32_t out_w, std::int32_t out_h) const;
  void draw_hud_texts(const Canvas& overlay, const EnhancedHudLayout& layout);

  FrameStats* stats = nullptr;
  WidescreenShellCtx shell;
  std::int32_t output_w = 0, output_h = 0;
  std::string aspect_seen;
  std::int32_t margin = 0;
  bool warned_narrow = false;
  bool active = false;
  std::int32_t canvas_width = 320;
  FrameBuffer left_frame, right_frame;
  bool left_on = false, right_on = false;
  std::int32_t left_screen = -1, right_screen = -1;
  std::vector<TileDraw> left_seam_tiles, right_seam_tiles, left_bridge_tiles, right_bridge_tiles;
  std::vector<core::Entity> left_entities, right_entities;
  std::unique_ptr<PanoramaWarmJob> warm_job;
  DirtyCanvas dirty;
  std::vector<std::uint8_t> verify_canvas;  // the whole picture rebuilt for dirty verification
  std::vector<PixelRect> hud_rects;
  FrameBuffer background_frame;
  bool background_ready = false;
  bool use_smooth = false;
  float smooth_player_x = 0, smooth_player_y = 0;
  std::uint64_t generation = 0;
  bool warned_no_texture = false;

 private:
  bool capable() const;
  bool screen_may_show_panorama() const;
  const FrameBuffer* background_for_screen() const;
  void convert_background();
  void steady_present(const BackgroundHook& hook, const EnhancedHudLayout* layout);
  // `quick`: the canvas enlarged plainly, for the frames before the HD panorama is ready.
  void native_present(const BackgroundHook& hook, const EnhancedHudLayout* layout, bool quick = false);
  // Pushes the warm job of the panorama `key` one step along; the cached picture once it is done.
  CachedPanorama* warm_missing_panorama(std::uint64_t key);
  void overlay_pass(const EnhancedHudLayout* layout);
  void set_clips(RenderTarget& target, std::int32_t unit) const;
  // A scale-1 target over w x h pixels with the presenter's smooth values, not a tick frame.
  RenderTarget world_target(std::uint8_t* pixels, std::int32_t w, std::int32_t h, std::int32_t x_offset) const;
  std::vector<std::uint8_t> upscaled_;   // reused by the native path and present_canvas
  std::vector<std::uint8_t> centre_;     // present_canvas's HUD cut-out
  std::int32_t margin_for(std::int32_t w, std::int32_t h) const;
  void warn_narrow(std::int32_t w, std::int32_t h);
  void set_logical_size();
};

// The context of a loaded level: neighbours drawn with `render_screen_snapshot`, their monsters from
// `collect_screen_entities`. The hooks are left empty.
WidescreenShellCtx level_shell_ctx(LevelSurface& surface, const std::string& aspect, Loaded& level);

// Steps the sprite frames of margin monsters once per tick: they walk in place, the right ones mirrored.
void advance_margin_entity_frames(const WidescreenPresenter& presenter, std::vector<core::Entity>& list, bool side);

// Writes a steady widescreen frame to VARDOKE_DUMP_STEADY's folder (when set) and logs it.
void dump_steady_frame(const std::uint8_t* rgba, std::int32_t width, std::int32_t height);

}  // namespace vardoke::presentation
