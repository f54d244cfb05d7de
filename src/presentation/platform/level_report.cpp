// The level view's side of a bug report: the frozen picture the form shows and keeps, and the report
// written from it with the display facts of this view.
#include "presentation/menu/menu_art.h"
#include "presentation/render/render_target.h"
#include "presentation/render/world_frame.h"
#include "presentation/platform/level_view.h"

namespace vardoke::presentation {

// The render hook writes `god` into the level state on every call, and the setting persists. All
// three hooks capture `this`, so the view must outlive the form's use of them.
ReportFormService::FreezeDeps LevelView::report_deps(bool god, std::int32_t display_level, std::int32_t internal_level) {
  Loaded& level = *deps_.level;
  ReportFormService::FreezeDeps deps;
  deps.render = [this, god](FrameBuffer& f) {
    Loaded& lv = *deps_.level;
    lv.state.god_mode = god ? 1 : 0;
    RenderTarget target = make_frame_target(f);
    compose_world_frame(target, lv.state, lv.assets, true);
  };
  // Presents without the HUD layout and does show the frame.
  deps.present = [this](FrameBuffer& f) { present_fn(f, false, true); };
  deps.capture = [this, display_level, internal_level](const FrameBuffer& frozen, const BugAnnotations& notes) {
    return write_report(frozen, notes, display_level, internal_level);
  };
  deps.font = &level.font;
  // With no cursor sprite in the sheet the form gets no marker.
  deps.marker = level.assets.sprites.size() > kMenuCursorSprite ? &level.assets.sprites[kMenuCursorSprite] : nullptr;
  deps.palette = &level.assets.palette;
  deps.frame_delay_ms = deps_.frame_ms;
  deps.unthrottled = deps_.options->unthrottled;
  return deps;
}

bool LevelView::write_report(const FrameBuffer& frozen, const BugAnnotations& notes, std::int32_t display_level,
                             std::int32_t internal_level) {
  const Loaded& level = *deps_.level;
  BugReportInput in;
  in.folders = deps_.bug_reports;
  in.state = &level.state;
  in.frame = &frozen;
  in.sprites = &level.assets.sprites;
  in.display_level = display_level;
  in.internal_level = internal_level;
  in.notes = notes;
  // Set when the window shows something other than the plain native frame (HD or widescreen).
  in.presented_shot = surface_->hd || widescreen->active;
  in.display = display_info();
  // Draws the frozen picture into the back buffer as the window shows it, without presenting.
  const auto redraw = [this, &frozen] {
    if (widescreen->active && widescreen->margins_allowed()) {
      widescreen->present_fast(hook_, false);
    } else {
      scratch_ = frozen;
      present_fn(scratch_, true, false);
    }
  };
  // A non-empty result from the capture counts as a written report.
  return !capture_bug_report_presented(in, surface_->renderer, redraw).empty();
}

DisplayInfo LevelView::display_info() {
  // The renderer's facts are read first, then the view's own aspect, HD and widescreen values
  // replace the matching fields.
  DisplayInfo d = read_display_info(surface_->renderer, surface_->window);
  d.aspect = deps_.options->aspect;
  d.hd = surface_->hd;
  d.hd_scale = surface_->scale;
  d.widescreen_active = widescreen->active;
  d.widescreen_margin = widescreen->margin;
  d.wide_native_width = widescreen->canvas_width;
  return d;
}

}  // namespace vardoke::presentation
