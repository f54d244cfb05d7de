/*
 * Runs one tick's sub-frames through the pacer. Each sub-frame moves the fight to the pacer's
 * fraction, renders, presents and notes the pace. Two guards hold the after-state on every exit, a
 * throw included. SubframeUndo restores the tick's true positions after each sub-frame.
 * SubframesEnd is made before the pacer runs; at the end it turns the smooth position off and sets
 * the fraction back to 1.
 */
#include "presentation/boss/boss_subframe_run.h"

namespace vardoke::presentation {
namespace {

// Puts the fight back on the tick grid however a sub-frame ends.
class SubframeUndo {
 public:
  SubframeUndo(systems::BossFight& fight, const BossTruePositions& saved) : fight_(fight), saved_(saved) {}
  ~SubframeUndo() { restore_boss_fight(fight_, saved_); }
  SubframeUndo(const SubframeUndo&) = delete;
  SubframeUndo& operator=(const SubframeUndo&) = delete;

 private:
  systems::BossFight& fight_;
  // A reference: the saved positions are a local of the same sub-frame, made before the guard, so
  // they outlive it.
  const BossTruePositions& saved_;
};

// The smooth position off and the fraction whole once the tick's sub-frames are over.
class SubframesEnd {
 public:
  explicit SubframesEnd(const BossSubframeSteps& steps) : steps_(steps) {}
  ~SubframesEnd() {
    steps_.smooth_pos->active = false;
    if (steps_.alpha != nullptr) *steps_.alpha = 1.0f;
  }
  SubframesEnd(const SubframesEnd&) = delete;
  SubframesEnd& operator=(const SubframesEnd&) = delete;

 private:
  const BossSubframeSteps& steps_;
};

}  // namespace

bool run_boss_subframes(SmoothPacer& pacer, const BossSubframeSteps& steps, Clock& clock, bool unthrottled) {
  const SubframesEnd end(steps);
  return pacer.run(
      [&steps, &clock](double t, std::int32_t sub) {
        const float alpha = static_cast<float>(t);
        if (steps.alpha != nullptr) *steps.alpha = alpha;
        const BossTruePositions saved = interpolate_boss_fight(*steps.fight, alpha, *steps.smooth_pos);
        // Made right after the interpolation, so a throw from render or present still puts the
        // fight back.
        const SubframeUndo undo(*steps.fight, saved);
        if (steps.render) steps.render();
        if (steps.present) steps.present();
        if (steps.pace != nullptr) steps.pace->note(sub, clock);
      },
      clock, unthrottled);
}

}  // namespace vardoke::presentation
