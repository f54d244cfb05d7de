/*
 * Runs a whole boss fight without a window by calling step_boss_tick until it clears `running`,
 * then turns the tick's flags and the player's lives into an outcome.
 */
#include "presentation/arena/boss_run.h"

#include "core/game_rng.h"

namespace vardoke::presentation {

const char* boss_outcome_name(BossOutcome outcome) {
  switch (outcome) {
    case BossOutcome::ToTitle: return "to-title";
    case BossOutcome::Won: return "won";
    case BossOutcome::Lost: return "lost";
    case BossOutcome::Stopped: break;
  }
  return "stopped";
}

BossHeadlessResult run_boss_headless(const BossHeadlessRun& run, BossAssets& assets) {
  core::reset_game_rng();
  // A replay with no events counts as no replay: god lives may apply and the tick gets a null
  // replay.
  const bool replaying = run.replay != nullptr && !run.replay->empty();
  BossHeadlessResult result;
  // God lives apply only without a replay, so a replay always starts with `run.lives`.
  result.fight = systems::make_boss_fight(run.level, run.god && !replaying ? kGodLives : run.lives, run.score);

  BossTick tick;
  tick.replay = replaying ? run.replay : nullptr;
  tick.trace = run.trace;
  tick.smooth = run.smooth;
  tick.play_frames = run.frames;
  tick.switches = run.switches;
  while (tick.running) {
    step_boss_tick(tick, result.fight, assets);
    // The counter has already moved on, so `frame - 1` is the number of the tick just stepped.
    if (run.after_tick) run.after_tick(tick.frame - 1, result.fight);
  }
  // As the session reads them: the title first, then a win, then a loss.
  if (tick.to_title) result.outcome = BossOutcome::ToTitle;
  else if (tick.won) result.outcome = BossOutcome::Won;
  else if (result.fight.player.lives < 0) result.outcome = BossOutcome::Lost;
  result.frames = tick.frame;
  result.rng = core::game_rng_state();
  return result;
}

}  // namespace vardoke::presentation
