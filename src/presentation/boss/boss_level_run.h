#pragma once
// The state of one `run_boss_level` call, shared by the files that make up the runner: the fight
// loop, the paused frames and the in-place display rebuild. Not for use outside the runner.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "presentation/arena/boss_assets.h"
#include "presentation/boss/boss_level.h"
#include "presentation/arena/boss_ops.h"
#include "presentation/boss/boss_pause.h"
#include "presentation/boss/boss_run_env.h"
#include "presentation/arena/boss_tick.h"
#include "presentation/boss/boss_view.h"
#include "presentation/display/frame_stats.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/tick_pacer.h"
#include "presentation/level/level_trace_files.h"
#include "presentation/menu/level_display.h"
#include "presentation/menu/menu_script.h"
#include "presentation/menu/menu_view.h"
#include "presentation/menu/report/report_form.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {

class SdlAudio;

namespace boss_run_detail {

// The sprite that rises from where the player dropped in (enhanced mode only).
struct ArrivalMarker {
  bool active = false;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t prev_y = 0;
};

// Everything one boss run holds, torn down in reverse order.
class BossLevelRun {
 public:
  BossLevelRun(GameOptions& options, std::int32_t level, CarriedState& carried, Pipeline& pipeline)
      : options_(options), level_(level), carried_(carried), pipeline_(pipeline) {}
  ~BossLevelRun();
  BossLevelRun(const BossLevelRun&) = delete;
  BossLevelRun& operator=(const BossLevelRun&) = delete;
  BossRunResult run();

 private:
  void make_view();
  void make_ops();
  [[nodiscard]] bool loading_screen();
  systems::BossInputs live_input() const;
  void step_marker();
  void present_tick();
  void draw_marker(RenderTarget& target) const;
  void end_run();
  SdlAudio* audio() const { return pipeline_.audio_system(); }
  bool smooth_wanted() const;

  // Paused frames (boss_level_pause.cpp).
  void build_pause();
  void open_pause_shot();
  // What the bug-report form borrows for a frame: the arena, the present, the report.
  ReportFormService::FreezeDeps freeze_deps();
  // One paused frame; false when it ended the run.
  [[nodiscard]] bool paused_frame();
  // The rebuild an apply asked for: the display, then the fight's callbacks. False when the
  // rebuild failed (the run ends).
  [[nodiscard]] bool apply_boss_display_settings();
  // The arena frame as the new view needs it: pristine, the dark columns painted again unless the
  // HD HUD draws the bar.
  [[nodiscard]] bool reload_arena_frame(bool hd);

  GameOptions& options_;
  std::int32_t level_;
  CarriedState& carried_;
  Pipeline& pipeline_;
  BossRunResult result_;
  BossRunEnv env_;

  LevelTraceFiles files_;
  BossAssets assets_;
  LevelDisplay display_{pipeline_, options_};
  std::unique_ptr<BossView> view_;
  FrameStats stats_;
  systems::BossFight fight_;
  std::int32_t victory_frame_ = 0;
  bool smooth_active_ = false;
  BossOps ops_;
  ArrivalMarker marker_;
  bool was_dropping_ = false;
  float subframe_alpha_ = 1.0f;
  std::unique_ptr<BossPause> pause_;
  std::unique_ptr<MenuView> pause_view_;
  std::unique_ptr<ReportFormService> form_;
  const formats::Sprite* marker_sprite_ = nullptr;  // the menus' cursor
  TickPacer pacer_;
  BossTick tick_;
  bool paced_ = false;
  LevelScript script_;  // its pending screenshot is taken by the next present
  ScriptTurn script_turn_{script_, pipeline_.script};
};

}  // namespace boss_run_detail
}  // namespace vardoke::presentation
