/*
 * Builds the BossOps callbacks that the runner uses to draw, step and describe a fight. Each one
 * is a lambda holding pointers to the fight, the assets and the victory frame counter, so all
 * three must outlive the ops. Levels 2 and 4 have their own drawing, and any other level draws as
 * level 6. draw_after appends one more draw to the full, actor and tick draws, and moves the rest
 * across unchanged.
 */
#include "presentation/boss/boss_ops.h"

#include <utility>

#include "presentation/boss/arena_draw.h"

namespace vardoke::presentation {
namespace {

// Either draw may be empty and is then skipped.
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
  systems::BossFight* f = &fight;
  const BossAssets* a = &assets;
  const std::int32_t level = fight.level;
  if (level == 2) {
    ops.draw_actors = [f, a](RenderTarget& t) { draw_l2_arena(t, *a, f->player, f->l2); };
    ops.draw_full = [f, a](RenderTarget& t) {
      draw_boss_background(t, *a);
      draw_l2_arena(t, *a, f->player, f->l2);
    };
    ops.draw_tick = ops.draw_full;
    // The victory frame is read through a pointer, so each draw sees its current value.
    ops.draw_overlay = [f, a, frame = &victory_frame](RenderTarget& t) {
      draw_l2_victory(t, *a, {f->player.x, f->player.y}, *frame);
    };
  } else if (level == 4) {
    ops.draw_actors = [f, a](RenderTarget& t) { draw_l4_arena(t, *a, f->player, f->l4); };
    ops.draw_full = [f, a](RenderTarget& t) {
      draw_boss_background(t, *a);
      draw_l4_arena(t, *a, f->player, f->l4);
    };
    ops.draw_tick = [f, a](RenderTarget& t) {
      draw_boss_background(t, *a);
      // While victory is between 1 and 99, the level-4 tick draws the ride-off in place of the
      // arena.
      if (f->l4.victory >= 1 && f->l4.victory <= 99) {
        draw_l4_rideoff(t, *a, f->player, f->l4);
      } else {
        draw_l4_arena(t, *a, f->player, f->l4);
      }
    };
    ops.draw_overlay = [f, a](RenderTarget& t) { draw_l4_rideoff(t, *a, f->player, f->l4); };
  } else {
    ops.draw_actors = [f, a](RenderTarget& t) { draw_l6_arena(t, *a, f->player, f->l6); };
    ops.draw_full = [f, a](RenderTarget& t) {
      draw_boss_background(t, *a);
      draw_l6_arena(t, *a, f->player, f->l6);
    };
    ops.draw_tick = ops.draw_full;
    ops.draw_overlay = [f, a](RenderTarget& t) { draw_l6_overlay(t, *a, f->player, f->l6); };
  }
  systems::BossRuleOptions rules;
  // The smooth rules apply only to levels other than 2 and 4.
  rules.smooth = level != 2 && level != 4 && smooth;
  ops.step = [f, rules](const systems::BossInputs& in) { systems::step_boss_fight(*f, in, rules); };
  ops.take_hit_event = [f] { return systems::take_hit_event(*f); };
  ops.boss_health = [f] { return systems::boss_health(*f); };
  ops.describe = [f] { return systems::describe(*f); };
  return ops;
}

BossOps draw_after(BossOps ops, const ArenaDraw& extra) {
  BossOps out;
  out.draw_full = chained(std::move(ops.draw_full), extra);
  out.draw_actors = chained(std::move(ops.draw_actors), extra);
  out.draw_tick = chained(std::move(ops.draw_tick), extra);
  out.step = std::move(ops.step);
  out.take_hit_event = std::move(ops.take_hit_event);
  // The overlay is not chained, so the extra draw never appears over the victory overlays.
  out.draw_overlay = std::move(ops.draw_overlay);
  out.boss_health = std::move(ops.boss_health);
  out.describe = std::move(ops.describe);
  return out;
}

}  // namespace vardoke::presentation
