#pragma once
// The bug report of a boss arena: the form's capture callback turns the fight into what the report
// writer takes. An arena has no platform state, so a default one carries the player's place, lives
// and score, and the boss adds its health, its phase and the fight's frame.
#include <cstdint>

#include "presentation/arena/boss_assets.h"
#include "presentation/arena/boss_ops.h"
#include "presentation/boss/boss_view.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/render/frame_buffer.h"
#include "systems/boss_fight.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// The report writer's input for a fight; `state` is filled here and must outlive the result.
BugReportInput boss_report_input(const systems::BossFight& fight, const BossOps& ops, std::int32_t fight_frame,
                                 const BossAssets& assets, const DisplayInfo& display, const FrameBuffer& frame,
                                 const BugAnnotations& notes, systems::SystemsState& state);

// Writes the report into `folders` (with the presented window when the output is HD or widescreen);
// true when a report folder was written.
[[nodiscard]] bool write_boss_report(const systems::BossFight& fight, const BossOps& ops, std::int32_t fight_frame,
                                     const BossAssets& assets, BossView& view, const FrameBuffer& frame,
                                     const BugAnnotations& notes, const BugReportFolders& folders);

}  // namespace vardoke::presentation
