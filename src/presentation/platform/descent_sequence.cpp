/*
 * Runs the level-3 descent as a blocking sequence. DescentSequence builds a DescentStage for each
 * stage, whose present callback leads back into present_frame or present_scroll. Those pump window
 * events, watch the bug-report key and present the frame, then pace it. In widescreen the frame is
 * pasted into the current panorama, upscaled and presented; otherwise a copy goes to the context's
 * present. leave must run before arrive: it captures the panorama of the screen being left, and
 * arrive captures the one entered and rebuilds the margins in between.
 */
#include "presentation/platform/descent_sequence.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/dump_folder.h"
#include "presentation/display/image_files.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/window.h"
#include "presentation/input/key_bindings.h"
#include "presentation/level/trunk_descent.h"
#include "presentation/menu/report/bug_report.h"

namespace vardoke::presentation {
namespace {

// Zero without a widescreen presenter, which makes wide_size zero and keeps the wide path off.
std::int32_t wide_width(const DescentCtx& ctx) { return ctx.widescreen != nullptr ? ctx.widescreen->canvas_width : 0; }

std::size_t wide_size(const DescentCtx& ctx) {
  return static_cast<std::size_t>(wide_width(ctx)) * kNativeHeight * 4u;
}

// The native frame's 200 rows into a copy of the wide canvas at the margin column.
void paste_frame(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& canvas, const FrameBuffer& frame,
                 std::int32_t width, std::int32_t margin) {
  out = canvas;
  const std::size_t row = static_cast<std::size_t>(width) * 4u;
  // The paste column is clamped so the 320 native columns fit. At width 480 with margin 100, x0 is
  // 100 and all 320 columns are copied; a canvas narrower than 320 gets only its own width.
  const std::int32_t x0 = std::clamp(margin, 0, std::max(0, width - kNativeWidth));
  const std::size_t copy = static_cast<std::size_t>(std::min(kNativeWidth, width - x0)) * 4u;
  for (std::int32_t y = 0; y < kNativeHeight; ++y) {
    std::memcpy(out.data() + row * static_cast<std::size_t>(y) + static_cast<std::size_t>(x0) * 4u,
                frame.rgba.data() + static_cast<std::size_t>(y) * kNativeWidth * 4u, copy);
  }
}

}  // namespace

void dump_descent_frame(const std::vector<std::uint8_t>& pixels, std::int32_t width, const std::string& folder) {
  // The counter is static, so numbering continues across descents and folders.
  static std::uint32_t next = 0;
  if (folder.empty()) return;
  // The rule of every dump switch: the folder is made when missing, one line when it cannot be written.
  static std::string prepared;
  static bool usable = true;
  // The folder is prepared once per distinct folder, and the result is kept for later calls.
  if (prepared != folder) {
    prepared = folder;
    usable = core::prepare_dump_folder("VARDOKE_DUMP_DESCENT", prepared);
  }
  if (!usable) return;
  char name[32];
  // Names run descent_0000.png, descent_0001.png and so on.
  std::snprintf(name, sizeof name, "/descent_%04u.png", static_cast<unsigned>(next++));
  // A dump that cannot be written is skipped; the descent goes on.
  (void)save_rgba_image(pixels.data(), width, kNativeHeight, folder + name);
}

bool run_l3_trunk_descent_sequence(const DescentCtx& ctx) {
  DescentSequence sequence(ctx);
  // Stage 1 counts as shown only when it finished and no close is latched.
  bool shown = sequence.leave() && !quit_latched();
  // The digits are drawn and screen 18 entered even after a close, so that a replay draws alike.
  enter_descent_screen(*ctx.level);
  if (shown) shown = sequence.arrive() && !quit_latched();
  if (shown) {
    merge_trunk_tiles(*ctx.level);
  } else if (ctx.running != nullptr) {
    *ctx.running = false;
  }
  return shown;
}

DescentSequence::DescentSequence(const DescentCtx& ctx) : ctx_(ctx), frame_ms_(ctx.frame_ms) {
  const LevelSurface* s = ctx_.surface;
  // Widescreen is decided once, here, for the whole sequence.
  wide_ = ctx_.widescreen != nullptr && ctx_.widescreen->active && s != nullptr && s->hd && s->scale >= 2 &&
          ctx_.widescreen->wide_texture_ready();
}

DescentStage DescentSequence::stage(FrameBuffer& frame) {
  Loaded& level = *ctx_.level;
  DescentStage st;
  st.world = &level.state;
  st.tiles = &level.assets.tiles;
  st.sprites = &level.assets.sprites;
  st.palette = &level.assets.palette;
  st.screens = &level.tile_table;
  st.frame = &frame;
  st.enhanced = ctx_.options->enhanced;
  st.extend_columns = level.assets.hd_hud;
  // The callback captures this, so the stage must not outlive the sequence.
  st.present = [this](const FrameBuffer& f) { return present_frame(f, false); };
  return st;
}

bool DescentSequence::leave() {
  systems::SystemsState& s = ctx_.level->state;
  // The screen is switched to the one being left just while its panorama is composed, then
  // restored. Without widescreen, canvas_ stays empty and so does from_panorama_.
  const std::int32_t entered = s.screen;
  s.screen = ctx_.from_screen;
  if (wide_) ctx_.widescreen->compose_panorama_into(canvas_);
  from_panorama_ = canvas_;
  s.screen = entered;
  FrameBuffer frame;
  DescentStage st = stage(frame);
  return descent_fall(st);
}

bool DescentSequence::arrive() {
  // Margins are rebuilt for the entered screen before its panorama is composed.
  if (ctx_.widescreen != nullptr) ctx_.widescreen->rebuild_margins();
  if (wide_) ctx_.widescreen->compose_panorama_into(canvas_);
  to_panorama_ = canvas_;
  if (ctx_.options->enhanced) {
    // The scroll runs at a third of the frame time, for example 30 ms becomes 10 ms. The time is
    // restored whatever the result.
    frame_ms_ = ctx_.frame_ms / 3;
    FrameBuffer frame;
    DescentStage st = stage(frame);
    st.present = [this](const FrameBuffer& f) { return present_scroll(f); };
    const bool ok = descent_scroll(st);
    frame_ms_ = ctx_.frame_ms;
    // Stage 3 pastes onto the arrival panorama, not onto the last scroll composite.
    canvas_ = to_panorama_;
    if (!ok) return false;
  }
  FrameBuffer frame;
  DescentStage st = stage(frame);
  if (!descent_arrive(st)) return false;
  // The enhanced bubble count is handed on only after stage 3 completes.
  if (ctx_.options->enhanced && ctx_.effects != nullptr) ctx_.effects->bubbles = ctx_.bubble_count;
  return true;
}

bool DescentSequence::present_frame(const FrameBuffer& frame, bool with_hud) {
  const Uint32 t0 = SDL_GetTicks();
  LevelSurface& surface = *ctx_.surface;
  if (!pump_window_events(surface.window)) return false;
  const bool held = key_action_held(KeyAction::BugReport);
  // A shot is requested only on the press edge, so holding the key gives one shot.
  if (held && !bug_key_down_) shot_requested_ = true;
  bug_key_down_ = held;
  const std::int32_t width = wide_width(ctx_);
  // The wide path needs canvas_ at its full width x 200 x 4 size; otherwise the plain present
  // runs.
  if (wide_ && width > 0 && canvas_.size() == wide_size(ctx_)) {
    WidescreenPresenter& ws = *ctx_.widescreen;
    paste_frame(pasted_, canvas_, frame, width, ws.margin);
    ws.draw_seam_tiles(pasted_.data(), false);
    dump_descent_frame(pasted_, width, ctx_.dump_folder);
    upscaled_ = upscaler_.upscale_frame(pasted_, width, surface.scale, surface.hd_profile);
    // The fourth argument is false while a shot is pending. finish_present is then called after
    // the renderer image has been saved.
    ws.present_canvas(upscaled_, with_hud, true, !shot_requested_);
    if (shot_requested_) {
      shot_requested_ = false;
      std::error_code ignored;
      const std::filesystem::path& folder = ctx_.bug_report_folder;
      // Directory errors are ignored; a save that fails prints nothing.
      std::filesystem::create_directories(folder, ignored);
      char name[32];
      std::snprintf(name, sizeof name, "descent_ws_%03u.png", static_cast<unsigned>(shot_count_++));
      const std::string path = (folder / name).string();
      if (save_renderer_image(surface.renderer, path)) std::fprintf(stderr, "[WS-SHOT] saved %s\n", path.c_str());
      ws.finish_present();
    }
  } else {
    dump_descent_frame(frame.rgba, kNativeWidth, ctx_.dump_folder);
    // ctx_.present takes a mutable frame, so a copy is passed.
    FrameBuffer copy = frame;
    ctx_.present(copy, with_hud, true);
  }
  if (!ctx_.options->unthrottled) {
    const Uint32 due = t0 + static_cast<Uint32>(frame_ms_);
    const Uint32 now = SDL_GetTicks();
    // The signed difference skips the delay when the frame is late. With t0 1000, frame_ms 30 and
    // now 1012, the delay is 18 ms.
    if (static_cast<std::int32_t>(due - now) > 0) SDL_Delay(due - now);
  }
  return true;
}

bool DescentSequence::present_scroll(const FrameBuffer& frame) {
  // Incremented before composing, so the first scroll frame is step 1, matching descent_scroll's k
  // from 1. It is never reset, which suits one scroll per sequence.
  scroll_step_ += 1;
  const std::int32_t width = wide_width(ctx_);
  // Panoramas are composed only when all three buffers have the same size; otherwise canvas_ is
  // presented unchanged.
  if (wide_ && width > 0 && from_panorama_.size() == to_panorama_.size() && canvas_.size() == from_panorama_.size()) {
    compose_scroll_rows(canvas_, from_panorama_, to_panorama_, width, scroll_step_);
  }
  return present_frame(frame, true);
}

}  // namespace vardoke::presentation
