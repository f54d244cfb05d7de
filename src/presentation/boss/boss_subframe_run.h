#pragma once
// The sub-frames of one boss tick with smooth motion: for each, the fight is moved part of the way
// through its tick, drawn and presented, and put back. How many there are and when they end is the
// platform levels' pacer's rule: a fixed count spread over the tick without vsync, else presents
// until the tick pacer's deadline (at most the fixed count when one is set, never more than 64).
#include <functional>

#include "presentation/arena/boss_subframes.h"
#include "presentation/display/clock.h"
#include "presentation/display/pace_trace.h"
#include "presentation/display/smooth_pacer.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {

struct BossSubframeSteps {
  float* alpha = nullptr;                 // the runner's sub-frame fraction (the arrival marker reads it)
  systems::BossFight* fight = nullptr;
  ArenaSmoothPos* smooth_pos = nullptr;   // the view's: the player's drawing position
  std::function<void()> render;           // the frame into the canvas; may be empty (the wide path)
  std::function<void()> present;          // the presenter's frame
  PaceTrace* pace = nullptr;              // told of every presented sub-frame; may be null
};

// True when the sub-frames used up the tick's time (the tick pacer then does not wait again). The
// fight holds the tick's own positions afterwards, a throw included; the smooth position is off and
// the fraction back at 1.
bool run_boss_subframes(SmoothPacer& pacer, const BossSubframeSteps& steps, Clock& clock, bool unthrottled);

}  // namespace vardoke::presentation
