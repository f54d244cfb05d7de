#pragma once
// After a boss is beaten: the level-2 T-Rex's 18-frame defeat, the level-6 player floating down while
// the Giant falls, and for all three the fade to black and the level tally. Each blocks, pumps the
// window's events and presents through the boss view; closing the window ends it with `to_title`.
#include <cstdint>
#include <string>

#include "core/tick_ms.h"
#include "presentation/arena/boss_assets.h"
#include "presentation/boss/boss_level.h"
#include "presentation/arena/boss_ops.h"
#include "presentation/boss/boss_view.h"
#include "presentation/display/frame_stats.h"
#include "presentation/display/tick_pacer.h"
#include "presentation/play/level_screens.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {

struct BossEnding {
  BossView* view = nullptr;
  const BossAssets* assets = nullptr;
  systems::BossFight* fight = nullptr;
  const LevelScreens* screens = nullptr;  // the session's tally; null: none
  BossRunResult* result = nullptr;
  std::int32_t frame_ms = core::kTickMs;
  FrameStats* stats = nullptr;  // may be null
  std::string play_shot;        // the --play-shot path
  bool real_shot = false;       // VARDOKE_REAL_SHOT: in widescreen the ninth frame is the shot
  TickPacer* tick = nullptr;    // the fight's: ends the level-6 sequence's sub-framed ticks; may be null
  bool unthrottled = false;     // a scripted run: the sequences' frames do not wait
};

// Frames of 388 ms: the T-Rex alternates its pose over the player's victory sprite. With
// VARDOKE_REAL_SHOT in widescreen the ninth frame of this and of the level-6 sequence is saved to
// the --play-shot path and the run ends.
void play_l2_victory(const BossEnding& ending, std::int32_t& victory_frame);
// One step of 4 pixels a tick down to y 160, then 30 ticks held; sub-frames with `smooth`, paced by
// the view's pacer as the fight's ticks are.
void play_l6_victory(const BossEnding& ending, bool smooth);
// The 19-step fade of the last frame to black and the level's tally; a closed tally also quits. In
// widescreen the fade starts from the widened arena with the fight's `overlay` sprites.
void finish_boss_victory(const BossEnding& ending, std::int32_t level, const ArenaDraw& overlay);

}  // namespace vardoke::presentation
