/*
 * Steps one boss tick for both the windowed and the headless runner. It picks the input (replay,
 * live hook or none), records it, steps the rules, presents, settles the health bar, drains the
 * sound flags, writes the trace line, moves the counter, and then decides whether the fight stops.
 * The trace line gets the counter before it moves; play_shot, play_frames and the force switches
 * compare against the moved counter.
 */
#include "presentation/arena/boss_tick.h"

#include <cinttypes>

#include "presentation/arena/boss_subframes.h"
#include "presentation/level/trace_line.h"

namespace vardoke::presentation {

// Frame 0 of a replay gets no input; from frame 1 on, the replay's held state at that same frame
// is used, with "up" read as jump.
systems::BossInputs replay_boss_input(const ReplayInputs& replay, std::int32_t frame) {
  if (frame == 0) return {};
  const systems::TickInput held = replay.input_at(frame);
  return {held.left, held.right, held.up, held.attack};
}

systems::TickInput boss_input_to_record(const systems::BossInputs& in) {
  systems::TickInput recorded;
  recorded.left = in.left;
  recorded.right = in.right;
  recorded.up = in.jump;
  recorded.attack = in.attack;
  return recorded;
}

void step_boss_tick(BossTick& tick, systems::BossFight& fight, BossAssets& assets,
                    const BossTickHooks& hooks) {
  const bool replaying = tick.replay != nullptr && !tick.replay->empty();
  systems::BossInputs in;
  if (replaying) {
    in = replay_boss_input(*tick.replay, tick.frame);
    // The run-out tick itself still runs.
    if (tick.frame > tick.replay->last_tick + kReplayRunOutTicks) {
      tick.to_title = true;
      tick.running = false;
    }
  } else if (hooks.live_input) {
    in = hooks.live_input();
  }
  // Frame 0 is never recorded, matching the input-free frame 0 that replay_boss_input gives.
  if (hooks.record && tick.frame > 0) hooks.record(tick.frame, in);
  // The previous positions must be stored before the rules move anything, so that sub-frame
  // drawing starts from where this tick found the movers.
  if (tick.smooth || tick.subframes) store_previous_positions(fight);

  // The health at the start of the tick, handed to settle_boss_tick after the rules have run.
  const std::int32_t end_before = systems::boss_health(fight);
  systems::BossRuleOptions rules;
  rules.smooth = tick.smooth;
  if (tick.switches.log_l2_spawn) rules.on_l2_spawn = &log_l2_spawn;
  systems::step_boss_fight(fight, in, rules);

  if (hooks.present) hooks.present();

  // Only the columns settle_boss_tick adds from here on are painted, so earlier columns are not
  // painted again.
  const std::size_t dark_before = fight.dark_columns.size();
  const bool won_by_rules = systems::settle_boss_tick(fight, end_before);
  // Classic output shows the bar in the arena picture; an HD HUD draws it from the recorded columns.
  if (tick.classic) {
    for (std::size_t i = dark_before; i < fight.dark_columns.size(); ++i) assets.darken_column(fight.dark_columns[i]);
  }
  // Both flags are cleared whether or not anything plays them.
  const bool hit = systems::take_hit_event(fight);
  const bool launch = fight.player.launch_sound;
  fight.player.launch_sound = false;
  if (hooks.play_sfx) {
    if (hit) hooks.play_sfx("SFX_HIT");
    if (launch) hooks.play_sfx("SFX_JUMP_APEX");
  }
  write_boss_trace_line(tick.trace, tick.frame, fight);
  tick.frame += 1;

  // With the counter already moved, a play_frames of 100 stops after ticks 0 to 99, which is 100
  // ticks.
  if (hooks.play_shot && hooks.play_shot(tick.frame)) tick.running = false;
  if (tick.play_frames > 0 && tick.frame >= tick.play_frames) tick.running = false;
  // The ride-off switch only moves a level-4 fight that is still fighting into waiting; once
  // victory has left kL4Fighting, the switch does nothing.
  if (fight.level == 4 && fight.l4.victory == systems::kL4Fighting && tick.frame >= tick.switches.force_l4_rideoff) {
    fight.l4.victory = systems::kL4Waiting;
  }
  // Won before lost on one tick.
  if (tick.frame >= tick.switches.force_win || won_by_rules) {
    tick.won = true;
    tick.running = false;
  } else if (fight.player.lives < 0) {
    tick.running = false;
  }
}

// The counts live in statics for the whole process and carry over between fights; the percentage
// is of all the starts logged so far.
void log_l2_spawn(bool from_right) {
  static std::int64_t right = 0;
  static std::int64_t left = 0;
  (from_right ? right : left) += 1;
  std::fprintf(stderr, "[L2-spawn] %-5s  running: right=%" PRId64 " left=%" PRId64 " (%.0f%% right)\n",
               from_right ? "RIGHT" : "left", right, left,
               100.0 * static_cast<double>(right) / static_cast<double>(right + left));
}

}  // namespace vardoke::presentation
