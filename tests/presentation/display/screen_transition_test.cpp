// Screen transitions in whole runs of the synthetic game, through the frame step's hooks as the
// runners wire them, presented to a hidden window: what each screen change plays, that playing it
// leaves the game's trace untouched, and a window closed during a transition.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "presentation/level/headless_run.h"
#include "presentation/display/frame_presenter.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/transition/screen_transition.h"
#include "sdl_fixture.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, so a missing
// trace compares as empty rather than failing here.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One run of the synthetic game: the replay that drives it, the screen it starts on, and whether
// `leave` is told to play the enhanced game's transitions.
struct RunCase {
  const char* replay;       // a scenario replay, or one of this folder's for the enhanced game
  std::int32_t start_screen;
  bool enhanced;
};

// What a presented run returns: the headless result, how many frames each transition series and
// kind showed (keys such as "trans_k1"), and the full text of its trace file.
struct Played {
  HeadlessResult result;
  std::map<std::string, int> frames;  // per "series_kind"
  std::string trace;
};

class ScreenTransitionRuns : public testing::SdlWindow {
 protected:
  // Looks in the scenario folder first and falls back to this test folder's transitions subfolder
  // only when the name is absent there, so a scenario replay of the same name always wins.
  static std::filesystem::path replay_path(const char* name) {
    const std::filesystem::path scenario = std::filesystem::path(VARDOKE_SCENARIO_DIR) / name;
    if (std::filesystem::exists(scenario)) return scenario;
    return std::filesystem::path(VARDOKE_TEST_SOURCE_DIR) / "tests/presentation/display/transitions" / name;
  }

  // Loads the replay into the caller's ReplayInputs, and the returned run keeps a pointer to it,
  // so `replay` must outlive the run. A failed load only records a test failure; the run is still
  // built and returned.
  HeadlessRun base(const RunCase& c, ReplayInputs& replay, std::FILE* trace) {
    EXPECT_TRUE(load_replay_inputs(replay, replay_path(c.replay).string()));
    HeadlessRun run;
    run.game_dir = game;
    run.display_level = 1;
    run.start_screen = c.start_screen;
    run.replay = &replay;
    run.trace = trace;
    run.enhanced = c.enhanced;
    return run;
  }

  // Runs the same case with no hooks at all, as the reference trace. It writes to plain.jsonl,
  // apart from play's shown.jsonl, so both traces can exist and be compared.
  std::string plain_trace(const RunCase& c) {
    const auto path = dir.path() / "plain.jsonl";
    std::FILE* trace = std::fopen(path.string().c_str(), "wb");
    ReplayInputs replay;
    run_headless(base(c, replay, trace));
    std::fclose(trace);
    return file_text(path);
  }

  // Pushes SDL_QUIT while the `quit_at`-th transition frame is shown (0: never).
  Played play(const RunCase& c, int quit_at = 0) {
    const auto path = dir.path() / "shown.jsonl";
    std::FILE* trace = std::fopen(path.string().c_str(), "wb");
    ReplayInputs replay;
    HeadlessRun run = base(c, replay, trace);
    LevelSurface surface(window, renderer, false, 1, "", "none.ttf", 320, 200, "/nonexistent");
    FramePresenter presenter;
    FrameBuffer canvas;
    ScreenTransitions transitions;
    TransitionEnv env;
    env.unthrottled = true;  // as scripted runs go: nothing waits for the frame slots
    Played out;
    int shown = 0;
    // Counts each frame a transition shows under its series and kind. On the `quit_at`-th frame it
    // queues SDL_QUIT. With `quit_at` 0 this never fires, because `shown` is at least 1 once
    // incremented.
    env.on_frame = [&](const TransitionFrame& f) {
      out.frames[std::string(f.series) + "_k" + std::to_string(f.kind)] += 1;
      if (++shown == quit_at) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      }
    };
    // Runs before every frame. It re-points the presenter and the env at the level and frame
    // handed in for this frame, then has the transitions note the state they start from.
    run.before_frame = [&](LevelFrame& frame, Loaded& level) {
      presenter.surface = &surface;
      presenter.assets = &level.assets;
      presenter.font = &level.font;
      presenter.hd_cache = &level.hd_cache;
      presenter.state = &level.state;
      env.running = &frame.running;
      transitions.note_origin(level.state);
    };
    // `leave` and `entered` queue work that `present` later plays through `play_pending`; both
    // hooks return true in every case.
    run.hooks.leave_screen = [&](Loaded& level, const ScreenChange& change) {
      transitions.leave(level, change, presenter, canvas, c.enhanced);
      return true;
    };
    run.hooks.screen_entered = [&](Loaded&, const ScreenChange& change) {
      transitions.entered(change, presenter);
      return true;
    };
    // The world is composed into `canvas` and the HUD is drawn onto the same canvas. `present`
    // then plays any pending transition before presenting that canvas.
    run.hooks.compose = [&](Loaded& level) {
      RenderTarget target = make_frame_target(canvas);
      compose_world_frame(target, level.state, level.assets, true);
    };
    run.hooks.hud = [&](Loaded&) { presenter.draw_hud(canvas); };
    run.hooks.present = [&](Loaded& level) {
      transitions.play_pending(level, presenter, canvas, env, {});
      presenter.present(canvas, true, true);
    };
    out.result = run_headless(run);
    std::fclose(trace);
    out.trace = file_text(path);
    // Every transition queued during the run must have been played by the time the run ends.
    EXPECT_FALSE(transitions.pending());
    return out;
  }

  testkit::TempDir dir;
  std::filesystem::path game = testkit::write_synthetic_game(dir.path() / "game");
};

// For each case the frame counts per series and kind must match exactly, and the presented run's
// trace must equal the unhooked run's byte for byte.
TEST_F(ScreenTransitionRuns, EachScreenChangePlaysItsKindAndTheTraceStaysThePlainOne) {
  struct Expect {
    RunCase run;
    std::map<std::string, int> frames;
  };
  const Expect cases[] = {
      {{"walk_jump_edge.replay.jsonl", 0, false}, {{"trans_k1", 12}}},
      {{"cave_power_ups.replay.jsonl", 7, false}, {{"trans_k1", 12}, {"trans_k2", 76}}},  // into the cave and out
      {{"secret_area.replay.jsonl", 5, false}, {{"trans_k2", 76}}},  // classic: the secret area fades
      {{"secret_area_enhanced.replay.jsonl", 5, true}, {{"trans_k3", 12}, {"trans_k4", 56}}},
  };
  for (const Expect& e : cases) {
    const Played played = play(e.run);
    EXPECT_EQ(e.frames, played.frames) << e.run.replay;
    EXPECT_EQ(plain_trace(e.run), played.trace) << e.run.replay;
  }
}

TEST_F(ScreenTransitionRuns, AWindowClosedMidTransitionEndsTheLevelOnTheNewScreen) {
  const RunCase edge{"walk_jump_edge.replay.jsonl", 0, false};
  // Quits on the third frame of the first kind-1 transition, so exactly 3 frames are shown and the
  // run ends Stopped. The state is already on screen 1 with `screen_changed` back at 0.
  const Played played = play(edge, 3);
  EXPECT_EQ((std::map<std::string, int>{{"trans_k1", 3}}), played.frames);
  EXPECT_EQ(HeadlessOutcome::Stopped, played.result.outcome);
  EXPECT_EQ(1, played.result.state.screen);
  EXPECT_EQ(0, played.result.state.screen_changed);
  // The frame of the crossing is the last one, its trace line written.
  const std::string plain = plain_trace(edge);
  // A strict prefix: the stopped run wrote the plain run's lines up to and including the crossing,
  // and nothing after.
  ASSERT_LT(played.trace.size(), plain.size());
  EXPECT_EQ(plain.substr(0, played.trace.size()), played.trace);
  EXPECT_NE(std::string::npos, played.trace.rfind("\"screen\":1,"));
}

}  // namespace
}  // namespace vardoke::presentation
