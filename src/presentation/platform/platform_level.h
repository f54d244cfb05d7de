#pragma once
// One platform level (internal level 1, 3, 5 or 7) from loading to its outcome: the loading screen,
// the frame loop (events, one shared frame step per unpaused frame, presenting, pacing) and the end
// of the level (fade and tally). Lives and score go back into the carried state.
#include <cstdint>
#include <optional>

#include "core/env_text.h"
#include "presentation/level/level_loading.h"
#include "presentation/level/level_test_switches.h"
#include "presentation/level/loaded.h"
#include "presentation/level/save_state.h"
#include "presentation/play/game_options.h"
#include "presentation/play/pipeline.h"
#include "presentation/render/render_switches.h"

namespace vardoke::presentation {

// The switches of a level run, read once where the program starts and handed to every level.
struct LevelRunnerEnv {
  LevelTestSwitches test;                       // what the headless run takes too
  std::int32_t smooth_frames = 2147483647;      // VARDOKE_SMOOTH_FRAMES: a frame limit
  std::int32_t auto_fullscreen = -1;            // VARDOKE_AUTO_FULLSCREEN: the frame that goes fullscreen
  bool pace_trace = false;                      // VARDOKE_PACE_TRACE
  bool perf_log = false;                        // VARDOKE_PERF_LOG
  std::string dump_level_fade;                  // VARDOKE_DUMP_LEVEL_FADE: a folder
  std::string dump_tally;                       // VARDOKE_DUMP_TALLY: a folder
  std::string dump_loading;                     // VARDOKE_DUMP_LOADING: a folder
  std::string dump_descent;                     // VARDOKE_DUMP_DESCENT: a folder
  std::string pause_shot;                       // VARDOKE_PAUSE_SHOT: the paused frame's picture, then quit
  std::string pause_screen = "pause";           // VARDOKE_PAUSE_SCREEN: the menu screen it shows
  std::string banner_fx;                        // VARDOKE_BANNER_FX: wins over the option when set
  bool banner_fx_set = false;
  std::optional<std::int32_t> smooth_subframes; // VARDOKE_SMOOTH_SUBFRAMES (the render switches), when set
};

// The level switches through `lookup`; the trace and sub-frame switches the render switches read
// already are taken from `render`.
LevelRunnerEnv read_level_runner_env(const core::EnvLookup& lookup, const RenderSwitches& render);

struct LevelStartArgs {
  const GameOptions* options = nullptr;
  std::int32_t internal_level = 0;
  CarriedState carried;
  const SaveState* resume = nullptr;
  bool god = false;
  bool hd_text = false;  // the surface is HD with its TrueType face
  const LevelRunnerEnv* env = nullptr;
  const formats::ArchiveSet* archives = nullptr;  // the session's, read once
  const prepare::GameExe* exe = nullptr;          // the session's, read and installed once; null: read here
  std::int32_t display_level = 0;                 // the level as the player counts it, for the lines below
  // Whether the members the level does without are said: once when a level starts, not again when a
  // display rebuild reads the same level anew.
  bool say_absent = true;
};

// Loads the level and puts the level-start values in; false (the reason printed) when it does not load.
// The members the level plays on without are named on stderr when `say_absent` is set.
[[nodiscard]] bool start_platform_level(Loaded& level, const LevelStartArgs& args);

LevelOutcome run_platform_level(GameOptions& options, std::int32_t display_level, std::int32_t internal_level,
                                CarriedState& carried, Pipeline& pipeline, const std::optional<SaveState>& resume,
                                std::optional<SaveState>& out_save, std::int32_t& out_warp);

}  // namespace vardoke::presentation
