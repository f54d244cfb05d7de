// The boss runner's paused frames: the pause menu over the frozen arena, its screenshot, and the
// in-place display rebuild a confirmed apply asks for.
#include <SDL.h>

#include <cstdio>

#include "core/tick_ms.h"
#include "presentation/audio/level_music.h"
#include "presentation/boss/boss_level_run.h"
#include "presentation/boss/boss_report.h"
#include "presentation/display/window.h"
#include "presentation/display/image_files.h"
#include "presentation/display/present.h"
#include "presentation/menu/menu_art.h"

namespace vardoke::presentation::boss_run_detail {
namespace {

// The delay between paused frames, skipped when unthrottled.
constexpr std::uint32_t kPausedFrameMs = 16;

}  // namespace

// The menu cursor is taken from the player sheet only when that sprite and the palette exist;
// otherwise the menu view gets neither. The form opens from the pause's bug-report action. The
// display's release and make hooks let a rebuild drop the view before the renderer is replaced and
// build it again afterwards.
void BossLevelRun::build_pause() {
  pause_ = std::make_unique<BossPause>(options_, audio(), pipeline_.display->window, pipeline_.device_probes, pipeline_.pad, result_,
                                       tick_.running);
  if (assets_.player_sheet.size() > kMenuCursorSprite && !assets_.player_palette.empty()) {
    marker_sprite_ = &assets_.player_sheet[kMenuCursorSprite];
  }
  pause_view_ = std::make_unique<MenuView>(pause_->menu, pause_->dialog, assets_.font, true, marker_sprite_,
                                           marker_sprite_ != nullptr ? &assets_.player_palette : nullptr);
  form_ = std::make_unique<ReportFormService>(pause_->model);
  pause_->open_bug_report = [this] { form_->open(); };
  display_.bindings = &pause_->bindings;
  display_.flow = &pause_->flow;
  // The view holds textures of the renderer a rebuild replaces.
  display_.release_drawing = [this] { view_.reset(); };
  display_.make_drawing = [this] { make_view(); };
}

ReportFormService::FreezeDeps BossLevelRun::freeze_deps() {
  ReportFormService::FreezeDeps deps;
  // Draws the whole arena, background included, into the form's frame through the current ops.
  deps.render = [this](FrameBuffer& frame) {
    RenderTarget target = make_frame_target(frame);
    if (ops_.draw_full) ops_.draw_full(target);
  };
  // The form's frame changes with every key: shown at 320 columns (the margins left dark) rather than
  // widened, which would upscale the whole wide picture again on every frame.
  deps.present = [this](FrameBuffer& frame) {
    LevelSurface& sf = *display_.surface;
    SDL_Texture* texture = sf.upload_frame(frame.rgba, kArenaWidth, false);
    if (texture == nullptr) return;
    // In wide mode the 320-column texture is placed past the left margin.
    if (view_->wide.active) {
      sf.draw_main_texture(view_->wide.margin);
    } else {
      render_screen_texture(sf.renderer, texture, nullptr);
    }
    view_->presenter.take_pending_shot();
    present_renderer(sf.renderer);
  };
  deps.capture = [this](const FrameBuffer& frame, const BugAnnotations& notes) {
    return write_boss_report(fight_, ops_, tick_.frame, assets_, *view_, frame, notes,
                             pipeline_.bug_reports != nullptr ? *pipeline_.bug_reports : BugReportFolders{});
  };
  deps.font = &assets_.font;
  deps.marker = marker_sprite_;
  deps.palette = marker_sprite_ != nullptr ? &assets_.player_palette : nullptr;
  deps.frame_delay_ms = core::kTickMs;
  deps.unthrottled = options_.unthrottled;
  return deps;
}

void BossLevelRun::open_pause_shot() {
  // When the named screen is missing, the pause opens normally and the shot is taken then.
  if (!pause_->open(env_.pause_screen.c_str())) {
    std::fprintf(stderr, "vardoke: VARDOKE_BOSS_PAUSE_SHOT: no menu screen \"%s\"; the shot waits for a pause\n",
                 env_.pause_screen.c_str());
    return;
  }
  if (!env_.pause_midinterp) return;
  // Half-way into a sub-frame: the player between pixels, the other movers on their own positions.
  view_->smooth_pos = {true, static_cast<float>(fight_.player.x) + 8.0f, static_cast<float>(fight_.player.y) + 8.0f};
  for (systems::L2Projectile& p : fight_.l2.projectiles) p.draw_x = static_cast<float>(p.x);
  fight_.l4.draw_x = static_cast<float>(fight_.l4.x);
  fight_.l4.draw_y = static_cast<float>(fight_.l4.y);
}

bool BossLevelRun::paused_frame() {
  // A pending apply takes the frame. If the rebuild fails, the run ends and the program quits.
  if (pause_->pending.requested) {
    if (apply_boss_display_settings()) return true;
    result_.to_title = true;
    result_.quit_program = true;
    tick_.running = false;
    return false;
  }
  view_->presenter.show_pause(ops_.draw_full, ops_.draw_actors, *pause_view_);
  // A pause shot saves the first paused frame and then quits the program.
  if (!env_.pause_shot.empty()) {
    if (!save_renderer_image(display_.surface->renderer, env_.pause_shot)) {
      std::fprintf(stderr, "vardoke: cannot write %s\n", env_.pause_shot.c_str());
    }
    result_.to_title = true;
    result_.quit_program = true;
    tick_.running = false;
    return false;
  }
  view_->presenter.take_pending_shot();
  present_renderer(display_.surface->renderer);
  if (!options_.unthrottled) SDL_Delay(kPausedFrameMs);
  return true;
}

bool BossLevelRun::apply_boss_display_settings() {
  // Cleared first so that a request is handled once, whatever the rebuild returns.
  pause_->pending.requested = false;
  const int rebuilt = display_.rebuild(pause_->pending.display, pause_->pending.aspect,
                                       [this](bool hd_text) { return reload_arena_frame(hd_text); });
  if (rebuilt == 0) return false;
  // reload_arena_frame may have changed smooth_active_, which the ops read, so they are made
  // again. The music restarts on result 2, but only when the session's archives are at hand.
  make_ops();
  pacer_.vsync_trusted = true;
  if (rebuilt == 2 && pipeline_.archives != nullptr) play_level_music(audio(), *pipeline_.archives, level_);
  return true;
}

bool BossLevelRun::reload_arena_frame(bool hd) {
  static const std::vector<std::int32_t> kNone;
  // With the HD text the bar is drawn by the HUD, so the frame gets no dark columns. Otherwise the
  // fight's drained columns are painted back. The smoothing flags are then worked out as in run(),
  // with replay and recording still forcing tick-for-tick rules. It returns true in every case.
  assets_.reset_frame(hd ? kNone : fight_.dark_columns);
  smooth_active_ = smooth_wanted();
  tick_.subframes = smooth_active_;
  tick_.smooth = smooth_active_ && files_.replay.empty() && !files_.record;
  return true;
}

}  // namespace vardoke::presentation::boss_run_detail
