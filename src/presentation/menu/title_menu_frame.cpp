/*
 * Draws one title-menu frame into the back buffer. The view first draws onto a copy of the
 * background, including its texts unless HD text can go through the overlay. The frame is then
 * uploaded at the render scale and the logical size is set for the aspect. The picture is
 * rendered, in widescreen into the centre between margins. With HD text, the texts are drawn last
 * on the overlay at output resolution, inside the content rectangle.
 */
#include "presentation/menu/title_menu_frame.h"

#include "presentation/display/window.h"
#include "presentation/render/widescreen/margin_width.h"

namespace vardoke::presentation {
namespace {

struct Placement {
  int margin_px = 0;  // widescreen margin in output pixels of the render scale
  int logical_w = 0;
  int logical_h = 0;
  int centre_w = 0;   // the native picture's width at the render scale
};

Placement place(const TitleMenuOutput& out) {
  Placement p;
  const int s = out.scale;
  p.centre_w = kNativeWidth * s;
  // A widescreen margin applies only at scale 2 or more. With a margin of 40 at scale 3, margin_px
  // is 120 and the logical width is 2 * 120 + 320 * 3 = 1200.
  if (out.aspect == "widescreen" && s >= 2) {
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(out.renderer, &ow, &oh);
    p.margin_px = widescreen_margin(ow, oh, out.forced_margin) * s;
  }
  if (p.margin_px > 0) {
    p.logical_w = 2 * p.margin_px + p.centre_w;
    p.logical_h = kNativeHeight * s;
  } else {
    const auto [w, h] = logical_size_for(s, out.aspect);
    p.logical_w = w;
    p.logical_h = h;
  }
  return p;
}

ViewRect content_rect(const Placement& p, int ow, int oh) {
  // The content rectangle is centred on the native picture between the margins, so HD texts line
  // up with the native frame.
  if (p.margin_px > 0) return letterbox_rect(ow, oh, p.logical_w, p.logical_h, p.margin_px, p.centre_w);
  return letterbox_rect(ow, oh, p.logical_w, p.logical_h, 0, 0);
}

}  // namespace

bool draw_title_menu_frame(const TitleMenuOutput& out, const FrameBuffer& background, MenuView& view) {
  if (out.renderer == nullptr || out.texture == nullptr) return false;
  FrameBuffer frame = background;
  // Texts go through the HD overlay only when HD is on, the font is present and loaded, and an
  // overlay exists; otherwise the view draws them into the native frame.
  const bool native_texts = !(out.hd && out.hd_text != nullptr && out.hd_text->loaded() && out.overlay != nullptr);
  view.draw_native(frame, native_texts);
  if (!upload_frame_texture(out.texture, frame, out.scale, out.hd_profile)) return false;
  const Placement p = place(out);
  SDL_RenderSetLogicalSize(out.renderer, p.logical_w, p.logical_h);
  const SDL_Rect centre{p.margin_px, 0, p.centre_w, kNativeHeight * out.scale};
  render_screen_texture(out.renderer, out.texture, p.margin_px > 0 ? &centre : nullptr);
  if (native_texts) return true;
  int ow = 0;
  int oh = 0;
  if (out.overlay->begin(out.renderer, *out.hd_text, &ow, &oh, 0)) {
    const Canvas canvas{&out.overlay->pixels, ow, oh};
    view.draw_hd(canvas, *out.hd_text, content_rect(p, ow, oh));
  }
  // The overlay is ended even when begin failed.
  out.overlay->end(out.renderer, p.logical_w, p.logical_h);
  return true;
}

}  // namespace vardoke::presentation
