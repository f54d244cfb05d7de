#pragma once
// One run of the game: the video subsystem, the executable's tables, the audio system and the
// window, then title, level sequence and end screens until the player quits or a one-pass run ends;
// finally everything is closed in order. The session alone owns the window, the renderer and the
// audio system; the level runners borrow them through the pipeline.
#include <cstdint>
#include <memory>
#include <optional>

#include "enhance/hd_profiles.h"
#include "formats/archive_set.h"
#include "prepare/game_exe.h"
#include "presentation/level/save_state.h"
#include "presentation/play/game_options.h"
#include "presentation/play/level_screens.h"
#include "presentation/play/pipeline.h"
#include "presentation/display/display_switches.h"
#include "presentation/display/quit_latch.h"
#include "presentation/display/window.h"
#include "presentation/input/pad_state.h"
#include "presentation/menu/device_probe.h"
#include "presentation/menu/menu_script.h"
#include "presentation/front/front_archives.h"
#include "presentation/session/session_switches.h"

namespace vardoke::presentation {

struct SessionLoopResult {
  bool game_over = false;  // show the game-over screen
  bool quit = false;       // leave the program
  std::int32_t exit_code = 0;
};

class GameSession {
 public:
  GameSession(const GameOptions& options, const SessionSwitches& switches);
  // Closes renderer, window, audio and SDL in that order, whatever ended the session.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  [[nodiscard]] bool open();
  void open_audio();
  // The window and renderer of a scale.
  DisplayHandles window_spec(int scale);
  SessionLoopResult play_levels();
  [[nodiscard]] int run();

 private:
  [[nodiscard]] bool apply_settings(const DisplaySettings& settings, const std::optional<std::string>& aspect);
  void close_display();

  const GameOptions* source_;
  GameOptions options_;
  const SessionSwitches& run_switches_;  // the program's, read where it started
  bool one_shot_ = false;
  bool video_ = false;
  std::optional<QuitLatch> quit_latch_;  // from the video start to just before SDL shuts down
  std::unique_ptr<SdlAudio, void (*)(SdlAudio*)> audio_{nullptr, [](SdlAudio*) {}};
  SdlAudio* audio_view_ = nullptr;  // the pipeline points here
  formats::ArchiveSet archives_;     // the game folder's, read once in open(); the pipeline points here
  prepare::GameExe exe_;             // read and its tables installed once in open(); the pipeline points here
  RebuildTest rebuild_test_;         // the rebuild self-test across the session's levels
  DeviceProbeCache device_probes_;   // what the menus found of the sound devices, once per pair
  PadState pad_;                     // the controller, from the video start to SDL's end; the pipeline points here
  FrontArchiveSource front_;         // FILESA.VGA and FILESA.CUR for the title, game over and ending
  DisplayHandles display_;
  DisplaySwitches switches_;
  Pipeline pipeline_;
  LevelScreens screens_;
  ScriptCursor script_;  // the run's menu script, read once; the pipeline points here
  enhance::HdOutput output_;
  CarriedState carried_;
  std::int32_t display_level_ = 0;
  bool quit_ = false;  // the player chose to leave, or a close was latched
  std::optional<SaveState> pending_save_;
};

// The whole session with the program's switches; returns the process exit code.
int run_game_session(const GameOptions& options, const SessionSwitches& switches = {});

}  // namespace vardoke::presentation
