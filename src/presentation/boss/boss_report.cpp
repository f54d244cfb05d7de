/*
 * Turns a boss fight into the report writer's input and writes the report. boss_report_input
 * resets the caller's SystemsState, fills it with the player's place, lives and score and the
 * level, and points the input at it, the frame and the boss sheet. write_boss_report adds the
 * folders and captures through the view's renderer, presenting a frame for the shot.
 */
#include "presentation/boss/boss_report.h"

namespace vardoke::presentation {

BugReportInput boss_report_input(const systems::BossFight& fight, const BossOps& ops, std::int32_t fight_frame,
                                 const BossAssets& assets, const DisplayInfo& display, const FrameBuffer& frame,
                                 const BugAnnotations& notes, systems::SystemsState& state) {
  // Reset first, so that fields an arena never sets hold their defaults and not an earlier
  // report's values.
  state = systems::SystemsState{};
  state.player_x = fight.player.x;
  state.player_y = fight.player.y;
  state.lives = fight.player.lives;
  state.score = fight.player.score;
  state.level = fight.level;
  state.screen = 0;
  BugReportInput in;
  in.state = &state;
  in.frame = &frame;
  in.sprites = &assets.boss_sheet;
  in.display_level = fight.level;
  in.internal_level = fight.level;
  in.notes = notes;
  in.presented_shot = display.hd || display.widescreen_active;
  in.display = display;
  in.is_boss = true;
  // Ops without a callback report a health of 0 and an empty phase.
  in.boss_health = ops.boss_health ? ops.boss_health() : 0;
  in.boss_phase = ops.describe ? ops.describe() : std::string();
  in.fight_frame = fight_frame;
  return in;
}

bool write_boss_report(const systems::BossFight& fight, const BossOps& ops, std::int32_t fight_frame,
                       const BossAssets& assets, BossView& view, const FrameBuffer& frame, const BugAnnotations& notes,
                       const BugReportFolders& folders) {
  systems::SystemsState state;
  BugReportInput in = boss_report_input(fight, ops, fight_frame, assets, view.display_info(), frame, notes, state);
  in.folders = folders;
  const std::string folder =
      capture_bug_report_presented(in, view.surface().renderer, [&view] { view.presenter.present_frame(false); });
  // An empty folder path means no report was written.
  return !folder.empty();
}

}  // namespace vardoke::presentation
