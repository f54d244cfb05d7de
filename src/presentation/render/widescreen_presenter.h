#pragma once
// The widescreen view of a platform level: in enhanced mode with the aspect "widescreen", a window
// wider than 16:10 shows m native columns more on each side. This holds the layout half: the margin
// and canvas width for the window's output size, the logical size, and the overlay's content key.
// The margins' content (neighbour screens, panoramas) is not drawn yet: `panorama_available` is
// false, so the presenters show the 320-wide picture centred in the wide logical area.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "presentation/level/level_render_assets.h"
#include "presentation/level/loaded.h"
#include "presentation/render/canvas.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/frame_stats.h"
#include "presentation/render/hud_layout.h"
#include "presentation/render/render_target.h"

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

class WidescreenPresenter {
 public:
  explicit WidescreenPresenter(WidescreenShellCtx&& shell);

  // Follows the aspect setting and the renderer's output size: margin, canvas width, logical size.
  void update_layout();
  // Whether the current screen may be shown with its panorama margins (not yet: always false).
  bool panorama_available() const { return false; }
  // The HD overlay's content key for the layout at this output size; 0 means redraw every pass.
  std::uint64_t hud_key(const EnhancedHudLayout& layout, std::int32_t out_w, std::int32_t out_h) const;

  FrameStats* stats = nullptr;
  WidescreenShellCtx shell;
  std::int32_t output_w = 0, output_h = 0;
  std::string aspect_seen;
  std::int32_t margin = 0;
  bool warned_narrow = false;
  bool active = false;
  std::int32_t canvas_width = 320;
  bool use_smooth = false;
  float smooth_player_x = 0, smooth_player_y = 0;
  std::uint64_t generation = 0;

 private:
  bool capable() const;
  std::int32_t margin_for(std::int32_t w, std::int32_t h) const;
  void warn_narrow(std::int32_t w, std::int32_t h);
  void set_logical_size();
};

}  // namespace vardoke::presentation
