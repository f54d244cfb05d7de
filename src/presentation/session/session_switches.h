#pragma once
// Every environment switch the session and the screens and runners below it act on, read once where
// the program starts and handed down; nothing below the program reads the environment for them.
#include "core/env_text.h"
#include "presentation/audio/audio_config.h"
#include "presentation/boss/boss_run_env.h"
#include "presentation/display/display_switches.h"
#include "presentation/front/front_switches.h"
#include "presentation/menu/menu_script.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/platform/platform_level.h"
#include "presentation/platform/rebuild_test.h"
#include "presentation/render/render_switches.h"

namespace vardoke::presentation {

struct SessionSwitches {
  RenderSwitches render;
  DisplaySwitches display;
  LevelRunnerEnv level;
  BossRunEnv boss;
  FrontSwitches front;
  RebuildTest rebuild;  // not started
  bool stop_after_level = false;  // VARDOKE_STOP_AFTER_LEVEL non-zero: one pass of the levels, then the end
  bool autoload = false;          // VARDOKE_AUTOLOAD: the first pass starts from the save file
  ScriptCursor menu_script;       // VARDOKE_MENU_SCRIPT with VARDOKE_MENU_SCRIPT_DIR
  bool menu_script_set = false;   // VARDOKE_MENU_SCRIPT set, to anything: a scripted run
  bool unthrottled_asked = false; // VARDOKE_UNTHROTTLED=1 exactly: skip every wait of a scripted run
  BugReportFolders bug_reports;   // VARDOKE_BUG_DIR with the setting: the program fills them in
  AudioEnvironment audio;         // what the audio system and the sound-device probe read
};

// All of them through `lookup` (the program passes std::getenv). Makes the output dump folder and the
// menu script's shot folder ready.
SessionSwitches read_session_switches(const core::EnvLookup& lookup);

}  // namespace vardoke::presentation
