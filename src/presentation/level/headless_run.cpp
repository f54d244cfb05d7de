/*
 * Runs one platform level without a window and reports how it ended. run_headless maps the display
 * level to the internal one, resets the game RNG and loads the level from the caller's archives or
 * its own. It then applies the start values and loops over step_level_frame until the frame limit,
 * the level's end, a stopped run or a refused save. With a replay, input is sampled frame by frame
 * from the recording; without one, every tick gets empty input. The result carries the final
 * state, the frame reached and the RNG state, and its outcome follows from the way the loop ended.
 */
#include "presentation/level/headless_run.h"

#include <memory>

#include "core/game_rng.h"
#include "prepare/game_archives.h"
#include "presentation/level/level_loading.h"

namespace vardoke::presentation {

// Stopped, and any value outside the enum, give "stopped".
const char* headless_outcome_name(HeadlessOutcome outcome) {
  switch (outcome) {
    case HeadlessOutcome::Next: return "next";
    case HeadlessOutcome::GameOver: return "game-over";
    case HeadlessOutcome::Stopped: break;
  }
  return "stopped";
}

HeadlessResult run_headless(const HeadlessRun& run) {
  HeadlessResult result;
  const std::int32_t internal = platform_internal_level(run.display_level);
  // An unknown display level returns the defaults: loaded is false and the outcome is Stopped.
  if (internal == 0) return result;
  core::reset_game_rng();
  auto level = std::make_unique<Loaded>();
  set_hd_top_band(*level, run.hd_text);
  std::optional<formats::ArchiveSet> own_archives;
  // own_archives lives until the function returns, so `archives` stays valid through the load.
  if (run.archives == nullptr) own_archives = prepare::open_game_archives(run.game_dir);
  const formats::ArchiveSet& archives = run.archives != nullptr ? *run.archives : *own_archives;
  result.load = load_level(run.game_dir, archives, *level, internal, run.start_screen, run.start_xy);
  if (!result.load) return result;
  result.loaded = true;
  std::fputs(describe_absent_members(result.load, run.game_dir, run.display_level).c_str(), stderr);
  std::fprintf(stderr, "game: level %d (internal %d)\n", run.display_level, internal);

  // An empty replay counts as no replay, so god mode stays available.
  const bool replaying = run.replay != nullptr && !run.replay->empty();
  LevelStartValues start;
  start.lives = run.lives;
  start.score = run.score;
  start.god = run.god && !replaying;
  start.enhanced = run.enhanced;
  start.force_food = run.force_food;
  start.resume = run.resume;
  start.hd_text = run.hd_text;
  apply_level_start(*level, start);

  LevelFrame frame;
  frame.frame = run.first_frame;
  frame.force_level_complete = run.force_level_complete;
  frame.rule_switches.force_level3_descent = run.force_level3_descent;
  frame.trace = run.trace;
  // The lambda captures frame by reference, so each call reads the current frame number. When
  // sample_replay_input gives no value, the tick gets empty input.
  const std::function<systems::TickInput()> sample = [&]() {
    if (!replaying) return systems::TickInput{};
    return sample_replay_input(*run.replay, frame.frame, frame.running).value_or(systems::TickInput{});
  };

  bool complete = false;
  while (frame.running) {
    // A save at the frame limit is still written: it is how a run is cut in two.
    if (frame.frame == run.save_at && run.on_save) {
      if (!run.on_save(capture_save_state(*level, run.display_level))) {
        result.saved = false;
        break;
      }
    }
    // Example: frames 100 from first frame 0 steps frames 0 to 99, and a save_at of 100 is still
    // written just above before this break.
    if (run.frames >= 0 && frame.frame >= run.frames) break;
    if (run.before_frame) run.before_frame(frame, *level);
    if (step_level_frame(frame, *level, sample, run.hooks) == FrameEnd::LevelComplete) {
      complete = true;
      break;
    }
    // step_level_frame has already advanced frame.frame, so the frame just run is frame.frame - 1.
    if (run.after_frame) run.after_frame(frame.frame - 1, *level);
  }
  // As the runner decides it: a completed level leads on unless the last life went with it.
  if (frame.game_over || (complete && level->state.level_ended)) {
    result.outcome = HeadlessOutcome::GameOver;
  } else if (complete) {
    result.outcome = HeadlessOutcome::Next;
  }
  // After a completed level, this is the number of the completing frame, because step_level_frame
  // returns before advancing it.
  result.frames = frame.frame;
  result.rng = core::game_rng_state();
  // The state is moved out last, once nothing reads the level any more.
  result.state = std::move(level->state);
  return result;
}

}  // namespace vardoke::presentation
