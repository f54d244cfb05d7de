#include "presentation/boss/boss_victory.h"

#include <SDL.h>

#include "presentation/boss/arena_draw.h"
#include "presentation/boss/boss_subframes.h"
#include "presentation/display/clock.h"
#include "presentation/display/smooth_pacer.h"
#include "presentation/display/unthrottled.h"
#include "presentation/display/window.h"
#include "presentation/play/game_options.h"
#include "presentation/render/sprite_text.h"
#include "presentation/render/transition/fade_rgba.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kL2VictoryFrames = 18;
constexpr std::uint32_t kL2VictoryFrameMs = 388;
constexpr std::int32_t kL6GroundY = 160;
constexpr std::int32_t kL6DropStep = 4;
constexpr std::int32_t kL6HoldTicks = 30;
constexpr std::int32_t kFadeLastStep = 18;

bool still_open(const BossEnding& e) {
  if (!pump_window_events(e.view->surface().window)) e.result->to_title = true;
  return !e.result->to_title;
}

void wait_rest(std::uint32_t started, std::uint32_t frame_ms) {
  if (unthrottled) return;
  const std::uint32_t spent = SDL_GetTicks() - started;
  if (spent < frame_ms) SDL_Delay(frame_ms - spent);
}

}  // namespace

void play_l2_victory(const BossEnding& e, std::int32_t& victory_frame) {
  BossView& view = *e.view;
  for (std::int32_t i = 0; i < kL2VictoryFrames && !e.result->to_title; ++i) {
    victory_frame = i;
    RenderTarget target = view.canvas_target();
    draw_boss_background(target, *e.assets);
    draw_l2_victory(target, *e.assets, {e.fight->player.x, e.fight->player.y}, i);
    if (!still_open(e)) break;
    view.present_frame(false, true);
    if (!unthrottled) SDL_Delay(kL2VictoryFrameMs);
  }
}

void play_l6_victory(const BossEnding& e, bool smooth) {
  BossView& view = *e.view;
  const BossAssets& assets = *e.assets;
  systems::ArenaPlayer& player = e.fight->player;
  systems::L6BossState& boss = e.fight->l6;
  // The Giant's fallen head over the arena, drawn once.
  FrameBuffer base;
  base.rgba = assets.arena_frame;
  RenderTarget base_target = make_frame_target(base);
  draw_sheet_sprite(base_target, assets.giant_sheets[2], 0, assets.arena_palette, 80, 7);
  draw_sheet_sprite(base_target, assets.boss_sheet, 49, assets.arena_palette, 213, 7);

  boss.victory = 1;
  boss.victory_hold = 0;
  boss.victory_phase = 0;
  boss.victory_step = 0;
  SmoothPacer pacer;
  pacer.period_ms = e.frame_ms;
  if (live_smooth_subframes >= 1 && live_smooth_subframes <= 12) pacer.subframes = live_smooth_subframes;
  const auto draw = [&] {
    RenderTarget target = view.canvas_target();
    draw_l6_victory(target, base.rgba, assets, player, boss);
    view.present_frame(true, true);
  };
  while (!e.result->to_title) {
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
    if (smooth && player.y != prev_y) {
      const std::int32_t y = player.y;
      pacer.run([&](double t, std::int32_t) {
        player.y = prev_y + static_cast<std::int32_t>(std::lround((y - prev_y) * t));
        draw();
        player.y = y;
      }, process_clock(), unthrottled);
    } else {
      draw();
      wait_rest(started, static_cast<std::uint32_t>(e.frame_ms));
    }
    if (boss.victory == 100) break;
  }
}

void finish_boss_victory(const BossEnding& e, std::int32_t level) {
  BossView& view = *e.view;
  const FrameBuffer last = view.native_frame();
  FrameBuffer step;
  for (std::int32_t i = 0; i <= kFadeLastStep && !e.result->to_title; ++i) {
    const std::uint32_t started = SDL_GetTicks();
    fade_rgba(step.rgba, last.rgba, static_cast<double>(i) / kFadeLastStep);
    view.show_frame(step, false, false, true);
    if (!still_open(e)) break;
    wait_rest(started, static_cast<std::uint32_t>(e.frame_ms));
  }
  if (e.result->to_title || e.screens == nullptr || !e.screens->tally) return;
  const LevelScreens::ShowFrame show = [&view](const FrameBuffer& frame, bool present) {
    view.show_frame(frame, false, false, present);
  };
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
