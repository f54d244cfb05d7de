/*
 * Builds the per-level callback set of a boss fight. make_boss_ops picks level 2, level 4 or
 * anything else (played as 6) once and fills each slot with a lambda that holds pointers to the
 * caller's fight and assets, so every call reads their state as it is then. draw_after wraps the
 * three frame-drawing slots so that an extra draw follows each of them, and moves the other slots
 * across as they are.
 */
#include "presentation/arena/boss_ops.h"

#include <utility>

#include "presentation/arena/arena_draw.h"

namespace vardoke::presentation {
namespace {

// Returns a draw that runs `first` and then `extra` on the same target, skipping whichever is
// empty; `first` is moved into the lambda and `extra` copied, so the caller's `extra` may go away
// afterwards.
ArenaDraw chained(ArenaDraw first, const ArenaDraw& extra) {
  return [first = std::move(first), extra](RenderTarget& target) {
    if (first) first(target);
    if (extra) extra(target);
  };
}

}  // namespace

BossOps make_boss_ops(systems::BossFight& fight, const BossAssets& assets, const std::int32_t& victory_frame,
                      bool smooth) {
  BossOps ops;
  // Every lambda below captures these pointers, not copies, so the callbacks see the fight and the
  // assets as they are at each call.
  systems::BossFight* f = &fight;
  const BossAssets* a = &assets;
  // The level is read only here; changing `fight.level` later does not change which callbacks were
  // chosen.
  const std::int32_t level = fight.level;
  if (level == 2) {
    ops.draw_actors = [f, a](RenderTarget& t) { draw_l2_arena(t, *a, f->player, f->l2); };
    ops.draw_full = [f, a](RenderTarget& t) {
      draw_boss_background(t, *a);
      draw_l2_arena(t, *a, f->player, f->l2);
    };
    ops.draw_tick = ops.draw_full;
    // The victory frame is captured by address, so the overlay draws whatever value the caller's
    // counter holds when it draws.
    ops.draw_overlay = [f, a, frame = &victory_frame](RenderTarget& t) {
      draw_l2_victory(t, *a, {f->player.x, f->player.y}, *frame);
    };
    ops.step = [f](const systems::BossInputs& in) {
      systems::step_l2_boss(f->l2, f->player, in.left, in.right, in.jump, in.attack);
    };
    ops.take_hit_event = [f] { return systems::take_flag(f->l2.hit_event); };
    ops.describe = [f] { return systems::describe_l2(f->l2); };
  } else if (level == 4) {
    ops.draw_actors = [f, a](RenderTarget& t) { draw_l4_arena(t, *a, f->player, f->l4); };
    ops.draw_full = [f, a](RenderTarget& t) {
      draw_boss_background(t, *a);
      draw_l4_arena(t, *a, f->player, f->l4);
    };
    // The tick frame shows the ride-off instead of the arena while victory is 1 to 99; for example
    // victory 0 or 100 draws the arena.
    ops.draw_tick = [f, a](RenderTarget& t) {
      draw_boss_background(t, *a);
      if (f->l4.victory >= 1 && f->l4.victory <= 99) {
        draw_l4_rideoff(t, *a, f->player, f->l4);
      } else {
        draw_l4_arena(t, *a, f->player, f->l4);
      }
    };
    ops.draw_overlay = [f, a](RenderTarget& t) { draw_l4_rideoff(t, *a, f->player, f->l4); };
    ops.step = [f](const systems::BossInputs& in) {
      systems::step_l4_boss(f->l4, f->player, in.left, in.right, in.jump, in.attack);
    };
    ops.take_hit_event = [f] { return systems::take_flag(f->l4.hit_event); };
    ops.describe = [f] { return systems::describe_l4(f->l4); };
  } else {
    ops.draw_actors = [f, a](RenderTarget& t) { draw_l6_arena(t, *a, f->player, f->l6); };
    ops.draw_full = [f, a](RenderTarget& t) {
      draw_boss_background(t, *a);
      draw_l6_arena(t, *a, f->player, f->l6);
    };
    ops.draw_tick = ops.draw_full;
    ops.draw_overlay = [f, a](RenderTarget& t) { draw_l6_overlay(t, *a, f->player, f->l6); };
    // `smooth` is copied into the step, so it stays fixed for these callbacks' whole life.
    ops.step = [f, smooth](const systems::BossInputs& in) {
      systems::step_l6_boss(f->l6, f->player, in.left, in.right, in.jump, in.attack, smooth);
    };
    ops.take_hit_event = [f] { return systems::take_flag(f->l6.hit_event); };
    ops.describe = [f] { return systems::describe_l6(f->l6); };
  }
  // The one slot shared by every level: it reads the level at each call.
  ops.boss_health = [f] { return systems::boss_health(*f); };
  return ops;
}

BossOps draw_after(BossOps ops, const ArenaDraw& extra) {
  BossOps out;
  // Only the three frame draws get `extra`; `draw_overlay` is moved unchanged, so the marker is
  // not drawn after it.
  out.draw_full = chained(std::move(ops.draw_full), extra);
  out.draw_actors = chained(std::move(ops.draw_actors), extra);
  out.draw_tick = chained(std::move(ops.draw_tick), extra);
  out.step = std::move(ops.step);
  out.take_hit_event = std::move(ops.take_hit_event);
  out.draw_overlay = std::move(ops.draw_overlay);
  out.boss_health = std::move(ops.boss_health);
  out.describe = std::move(ops.describe);
  return out;
}

}  // namespace vardoke::presentation
