/*
 * Owns one streaming texture sized to the native picture times the level's scale. compose draws
 * the world frame and the level effects into the view's own frame buffer, and present_tick uploads
 * and presents it. present_screen does the same for a caller's frame and adds event pumping,
 * screenshots and frame pacing. Every display step returns early when there is no renderer.
 */
#include "presentation/session/level_view.h"

#include "presentation/menu/display_settings.h"
#include "presentation/render/image_files.h"
#include "presentation/render/present.h"
#include "presentation/render/render_target.h"
#include "presentation/render/unthrottled.h"
#include "presentation/render/world_frame.h"

namespace vardoke::presentation {

LevelView::LevelView(const DisplayHandles& display, Loaded& level, const GameOptions& options, LevelEffectState& effects)
    : display_(display),
      level_(level),
      effects_(effects),
      profile_(options.hd_profile),
      scale_(effective_render_scale(options.enhanced, options.hd_profile, options.render_scale)) {
  // Without a renderer no texture is made; at scale 2 the texture is 640x400.
  if (display_.renderer != nullptr) {
    texture_ = SDL_CreateTexture(display_.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                 kNativeWidth * scale_, kNativeHeight * scale_);
  }
}

LevelView::~LevelView() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void LevelView::compose() {
  RenderTarget target = make_frame_target(frame_);
  // The player is drawn, and no background hook is passed.
  compose_world_frame(target, level_.state, level_.assets, true);
  draw_level_effects(target, level_, effects_);
}

void LevelView::show(const FrameBuffer& frame) {
  if (display_.renderer == nullptr) return;
  // A frame that cannot be uploaded leaves the last picture up; the next one tries again.
  if (texture_ != nullptr) (void)upload_frame_texture(texture_, frame, scale_, profile_);
  // The texture is drawn even after a failed upload, so the previous picture stays up.
  render_screen_texture(display_.renderer, texture_, nullptr);
}

void LevelView::present_tick() {
  if (display_.renderer == nullptr) return;
  show(frame_);
  present_renderer(display_.renderer);
}

bool LevelView::present_screen(const FrameBuffer& frame, NumberedShots* shots) {
  // Events are pumped even without a renderer, so a close still ends the screen.
  if (!pump_window_events(display_.window)) return false;
  if (display_.renderer == nullptr) return true;
  show(frame);
  // A failed or exhausted shot ends the screen before the present.
  if (shots != nullptr && !shots->take([this](const std::string& path) { return save_screenshot(path); })) return false;
  present_renderer(display_.renderer);
  // 55 ms per frame is about 18 frames a second.
  if (!unthrottled) SDL_Delay(kFrameMs);
  return true;
}

bool LevelView::save_screenshot(const std::string& path) {
  return display_.renderer != nullptr && save_renderer_image(display_.renderer, path);
}

}  // namespace vardoke::presentation
