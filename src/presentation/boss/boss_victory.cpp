#include "presentation/boss/boss_victory.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "presentation/arena/arena_draw.h"
#include "presentation/display/clock.h"
#include "presentation/display/image_files.h"
#include "presentation/display/smooth_pacer.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/quit_wait.h"
#include "presentation/display/window.h"
#include "presentation/render/sprite_text.h"
#include "presentation/render/transition/fade_rgba.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kL2VictoryFrames = 18;
constexpr std::uint32_t kL2VictoryFrameMs = 388;
constexpr std::int32_t kL6GroundY = 160;
constexpr std::int32_t kL6DropStep = 4;
constexpr std::int32_t kL6HoldTicks = 30;
constexpr std::int32_t kL6SmoothReach = 16;  // a longer step is shown at once
constexpr std::int32_t kFadeLastStep = 18;
constexpr std::int32_t kRealShotFrame = 8;  // the ninth frame of a sequence is the real shot

[[nodiscard]] bool still_open(const BossEnding& e) {
  if (!pump_window_events(e.view->surface().window)) {
    e.result->to_title = true;
    // A close ends the program, not only the sequence: the session must not show the game-over picture.
    if (quit_latched()) e.result->quit_program = true;
  }
  return !e.result->to_title;
}

void wait_rest(const BossEnding& e, std::uint32_t started) {
  if (e.unthrottled) return;
  const auto frame_ms = static_cast<std::uint32_t>(e.frame_ms);
  const std::uint32_t spent = SDL_GetTicks() - started;
  if (spent < frame_ms) SDL_Delay(frame_ms - spent);
}

// The shot VARDOKE_REAL_SHOT asks for in widescreen: the presented window, then the run ends.
bool real_shot_due(const BossEnding& e, std::int32_t frame) {
  return e.real_shot && e.view->wide.active && frame == kRealShotFrame && !e.play_shot.empty();
}

void save_real_shot(const BossEnding& e) {
  if (!save_renderer_image(e.view->surface().renderer, e.play_shot)) {
    std::fprintf(stderr, "vardoke: cannot write %s\n", e.play_shot.c_str());
  }
  e.result->to_title = true;
}

}  // namespace

void play_l2_victory(const BossEnding& e, std::int32_t& victory_frame) {
  BossView& view = *e.view;
  BossArenaPresenter& presenter = view.presenter;
  const BossAssets& assets = *e.assets;
  const ArenaPoint at{e.fight->player.x, e.fight->player.y};
  // "LIVES:" stands without its number in every frame of this sequence, in either output.
  constexpr bool lives = false;
  for (std::int32_t i = 0; i < kL2VictoryFrames && !e.result->to_title; ++i) {
    if (e.stats != nullptr) e.stats->begin_frame();
    const FrameStatsScope frame_scope(e.stats);
    victory_frame = i;
    const ArenaDraw victory = [&assets, at, i](RenderTarget& t) { draw_l2_victory(t, assets, at, i); };
    const bool wide = view.wide.active;
    FrameBuffer native;
    if (wide) {
      native.rgba = assets.arena_frame;
      native.rgba.resize(static_cast<std::size_t>(kArenaRgbaBytes));
      RenderTarget target = make_frame_target(native);
      victory(target);
    } else {
      RenderTarget target = view.canvas_target();
      draw_boss_background(target, assets);
      victory(target);
    }
    if (!still_open(e)) break;
    if (real_shot_due(e, i)) {
      presenter.present_wide_hd(victory, lives, false);
      save_real_shot(e);
      break;
    }
    if (wide && presenter.wide_path_available()) {
      view.wide.last_frame = native;
      presenter.present_wide_hd(victory, lives, true);
    } else if (wide) {
      presenter.present_given_frame(native, lives, true, true);
    } else {
      presenter.present_native(lives, true);
    }
    // A frame stays up longer than a tick: a close or a signal meanwhile ends the sequence at once.
    if (!e.unthrottled && !wait_unless_quit(kL2VictoryFrameMs) && !still_open(e)) break;
  }
}

void play_l6_victory(const BossEnding& e, bool smooth) {
  BossView& view = *e.view;
  BossArenaPresenter& presenter = view.presenter;
  const BossAssets& assets = *e.assets;
  systems::ArenaPlayer& player = e.fight->player;
  systems::L6BossState& boss = e.fight->l6;
  // The Giant's fallen head over the arena, drawn once.
  FrameBuffer base;
  base.rgba = assets.arena_frame;
  base.rgba.resize(static_cast<std::size_t>(kArenaRgbaBytes));
  RenderTarget base_target = make_frame_target(base);
  draw_sheet_sprite(base_target, assets.giant_sheets[2], 0, assets.arena_palette, 80, 7);
  draw_sheet_sprite(base_target, assets.boss_sheet, 49, assets.arena_palette, 213, 7);

  boss.victory = 1;
  boss.victory_hold = 0;
  boss.victory_phase = 0;
  boss.victory_step = 0;
  FrameBuffer shown;
  // Widescreen: the head and the player over the widened arena (the player at its smooth position).
  const auto present_wide = [&](bool present) {
    view.wide.refresh();
    RenderTarget target = make_frame_target(shown);
    draw_l6_victory(target, base.rgba, assets, player, boss);
    if (presenter.wide_path_available()) {
      view.wide.last_frame = shown;
      presenter.present_wide_hd([&](RenderTarget& t) { draw_l6_overlay(t, assets, player, boss); }, true, present);
    } else {
      presenter.present_given_frame(shown, true, present, true);
    }
  };
  const auto show = [&] {
    if (view.wide.active) {
      present_wide(true);
      return;
    }
    RenderTarget target = view.canvas_target();
    draw_l6_victory(target, base.rgba, assets, player, boss);
    presenter.present_native(true, true);
  };
  for (std::int32_t i = 0; !e.result->to_title; ++i) {
    if (e.stats != nullptr) e.stats->begin_frame();
    const FrameStatsScope frame_scope(e.stats);
    const std::uint32_t started = SDL_GetTicks();
    if (!still_open(e)) break;
    const std::int32_t prev_y = player.y;
    if (++boss.victory_step >= 4) {
      boss.victory_step = 0;
      boss.victory_phase = (boss.victory_phase + 1) & 3;
    }
    if (player.y < kL6GroundY) {
      player.y += kL6DropStep;
    } else if (++boss.victory_hold >= kL6HoldTicks) {
      boss.victory = 100;
    }
    if (real_shot_due(e, i)) {
      present_wide(false);
      save_real_shot(e);
      break;
    }
    if (smooth && player.y != prev_y) {
      const std::int32_t y = player.y;
      const bool near = std::abs(y - prev_y) <= kL6SmoothReach;
      const bool paced = view.pacer.run([&](double t, std::int32_t) {
        const double exact = prev_y + (y - prev_y) * t;
        player.y = near ? prev_y + static_cast<std::int32_t>(std::lround((y - prev_y) * t)) : y;
        view.smooth_pos = {true, static_cast<float>(player.x), near ? static_cast<float>(exact) : static_cast<float>(y)};
        show();
        player.y = y;
      }, process_clock(), e.unthrottled);
      view.smooth_pos.active = false;
      // The sub-frames ran to the fight's tick deadline: the pacer moves it on (or waits for it when
      // they ended early). The player falls first, so these ticks follow the fight's own.
      if (e.tick != nullptr) e.tick->end_tick(nullptr, nullptr, paced, false, true);
    } else {
      show();
      wait_rest(e, started);
    }
    if (boss.victory == 100) break;
  }
}

void finish_boss_victory(const BossEnding& e, std::int32_t level, const ArenaDraw& overlay) {
  BossView& view = *e.view;
  BossArenaPresenter& presenter = view.presenter;
  view.wide.refresh();
  if (view.wide.active && presenter.wide_path_available()) {
    // The widened frame once, then darkened step by step: 19 steps from full brightness to black.
    view.wide.apply_logical_size();
    const std::vector<std::uint8_t> image = presenter.render_wide_frame(overlay);
    std::vector<std::uint8_t> step;
    for (std::int32_t i = 0; i <= kFadeLastStep && !e.result->to_title; ++i) {
      const std::uint32_t started = SDL_GetTicks();
      step = image;
      const auto keep = static_cast<unsigned>(kFadeLastStep - i);
      for (std::size_t p = 0; p + 3 < step.size(); p += 4) {
        for (std::size_t c = 0; c < 3; ++c) step[p + c] = static_cast<std::uint8_t>(step[p + c] * keep / kFadeLastStep);
      }
      presenter.upload_and_show(step, false, true, false, nullptr);
      if (!still_open(e)) break;
      wait_rest(e, started);
    }
  } else {
    // The newest frame shown: the one a sequence widened, else the canvas.
    const FrameBuffer last = view.wide.active ? view.wide.last_frame : view.native_frame();
    FrameBuffer step;
    for (std::int32_t i = 0; i <= kFadeLastStep && !e.result->to_title; ++i) {
      const std::uint32_t started = SDL_GetTicks();
      fade_rgba(step.rgba, last.rgba, static_cast<double>(i) / kFadeLastStep);
      presenter.present_given_frame(step, false, true, false);
      if (!still_open(e)) break;
      wait_rest(e, started);
    }
  }
  if (e.result->to_title || e.screens == nullptr || !e.screens->tally) return;
  const LevelScreens::ShowFrame show = [&view](const FrameBuffer& frame, bool present) { view.show_frame(frame, present); };
  const BossAssets& assets = *e.assets;
  const LevelScreens::DrawText text = [&assets](FrameBuffer& frame, std::int32_t x, std::int32_t y,
                                                const std::string& line, std::int32_t colour) {
    draw_sprite_text(frame, assets.font, assets.arena_palette, x, y, line, colour);
  };
  if (!e.screens->tally(view.surface(), show, level, text, e.fight->player.lives, e.fight->player.score)) {
    e.result->to_title = true;
    e.result->quit_program = true;
  }
}

}  // namespace vardoke::presentation
