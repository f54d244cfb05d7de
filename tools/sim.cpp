// vardoke-sim: runs one platform level without a window, through the same frame step as the game,
// with recorded input or none, and writes the per-frame trace. It can save the level at a frame and
// resume from such a save.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/file_write.h"
#include "core/guarded_run.h"
#include "core/number_text.h"
#include "enhance/upscale.h"
#include "enhance/upscale_pool.h"
#include "core/env_text.h"
#include "presentation/level/headless_run.h"
#include "presentation/level/level_loading.h"
#include "presentation/level/level_table.h"
#include "presentation/level/level_test_switches.h"
#include "presentation/render/render_switches.h"
#include "presentation/level/replay_inputs.h"
#include "presentation/level/save_state.h"
#include "sim_present.h"
#include "sim_shot.h"
#include "sim_boss.h"
#include "sim_common.h"
#include "prepare/game_archives.h"

namespace {

using namespace vardoke;

// The usage covers only the platform-level options. Both --help and a parse error print the shot
// and present texts after it.
constexpr const char* kUsage =
    "usage: vardoke-sim --game-dir DIR --level N [--frames K] [--replay FILE] [--trace FILE]\n"
    "                   [--enhanced] [--god] [--start-screen S] [--save-at F --save FILE]\n"
    "                   [--load FILE [--first-frame F]]\n"
    "  --level N        display level 1, 3, 5 or 7 (the platform levels)\n"
    "  --frames K       stop before frame K (default: run until the level ends)\n"
    "  --save-at F      write the save FILE before frame F\n"
    "  --first-frame F  number the frames of a resumed run from F (the frame the save was taken at)\n";

// A save_at of -1 means no save is taken, and first_frame only renumbers the frames of a resumed
// run. The common field holds the options shared with the boss path: game folder, level, frames,
// replay, trace and god.
struct SimOptions {
  tools::CommonSimOptions common;
  bool enhanced = false;
  std::int32_t start_screen = 0;
  std::int32_t save_at = -1;
  std::string save;
  std::string load;
  std::int32_t first_frame = 0;
  tools::ShotOptions shot;
  tools::PresentOptions present;
};

std::optional<SimOptions> parse_options(int argc, char** argv) {
  SimOptions o;
  // Handles this tool's own flags, with ok taking each value reader's result. Any other flag is
  // offered to the shot option reader and then, only if that declines, to the present option
  // reader, and the lambda returns their answer.
  const auto mode = [&o](int argc, char** argv, int& i, bool& ok) {
    const std::string_view arg = argv[i];
    if (arg == "--enhanced") o.enhanced = true;
    else if (arg == "--start-screen") ok = tools::take_number(argc, argv, i, o.start_screen);
    else if (arg == "--save-at") ok = tools::take_number(argc, argv, i, o.save_at);
    else if (arg == "--save") ok = tools::take_text(argc, argv, i, o.save);
    else if (arg == "--load") ok = tools::take_text(argc, argv, i, o.load);
    else if (arg == "--first-frame") ok = tools::take_number(argc, argv, i, o.first_frame);
    else return tools::take_shot_option(argc, argv, i, o.shot, ok) || tools::take_present_option(argc, argv, i, o.present, ok);
    return true;
  };
  if (!tools::parse_sim_options(argc, argv, o.common, mode)) return std::nullopt;
  // Rejects three cases: a missing game folder, a display level that maps to no platform level
  // (internal 0), and --save-at and --save given without each other. For example, --save-at 100
  // alone gives true != false and is refused.
  if (o.common.game_dir.empty() || presentation::platform_internal_level(o.common.level) == 0 ||
      (o.save_at >= 0) != !o.save.empty()) {
    return std::nullopt;
  }
  return o;
}

int run_sim(int argc, char** argv) {
  // As the program does: the upscalers' notices ("has no 3x form") on stderr, the thread count from
  // the environment.
  vardoke::enhance::set_upscale_notice_sink([](const char* line) { std::fputs(line, stderr); });
  // Every switch the tool acts on is read here, once, through the game's own readers.
  const core::EnvLookup env = [](const char* name) -> const char* { return std::getenv(name); };
  // The thread setup returns text, which goes straight to stderr.
  std::fputs(vardoke::enhance::configure_upscale_threads(env, std::thread::hardware_concurrency()).c_str(), stderr);
  const presentation::RenderSwitches render = presentation::read_render_switches(env);
  const presentation::LevelTestSwitches level_switches = presentation::read_level_test_switches(env);
  // --help is checked before any other parsing. So it prints every usage text and exits 0 even
  // beside bad or boss arguments.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(tools::kShotUsage, stdout);
      std::fputs(tools::kPresentUsage, stdout);
      std::fputs(tools::boss_sim_usage(), stdout);
      return 0;
    }
  }
  // Boss levels are detected from --level alone and handed the whole argv, which the boss
  // simulator parses itself. The platform parser below never sees them.
  if (tools::wants_boss_level(argc, argv)) return tools::run_boss_sim(argc, argv, presentation::read_boss_switches(env));
  const std::optional<SimOptions> parsed = parse_options(argc, argv);
  if (!parsed) {
    std::fputs(kUsage, stderr);
    std::fputs(tools::kShotUsage, stderr);
    std::fputs(tools::kPresentUsage, stderr);
    return 2;
  }
  const SimOptions& o = *parsed;
  // The save is written as the game writes its own, through a temporary beside it: what a killed
  // earlier run left there goes before this one writes.
  if (!o.save.empty()) core::remove_stale_temporaries(o.save);
  // A non-zero code from the shot check becomes the exit code.
  if (const int bad = tools::check_shot_options(o.shot)) return bad;
  const tools::CommonSimOptions& c = o.common;
  const std::optional<std::filesystem::path> folder = tools::checked_game_folder(c.game_dir);
  if (!folder) return 1;
  // This value is known to be non-zero, since parse_options refused any level that maps to 0.
  const std::int32_t internal = presentation::platform_internal_level(c.level);

  presentation::ReplayInputs replay;
  if (!tools::load_replay_or_notice(replay, c.replay)) return 1;
  std::optional<presentation::SaveState> resume;
  if (!o.load.empty()) {
    std::string problem;
    resume = presentation::read_save_file(o.load, problem);
    if (!resume) {
      std::fprintf(stderr, "save: could not load %s\n", problem.c_str());
      return 1;
    }
    // A save is accepted only when its internal level matches the one --level selects.
    if (presentation::save_internal_level(*resume) != internal) {
      std::fprintf(stderr, "save: %s is not a save of level %d\n", o.load.c_str(), c.level);
      return 1;
    }
  }
  tools::TraceFile trace;
  if (!tools::open_trace_file(c.trace, trace)) return 1;

  // archives, replay, trace and resume must outlive run_headless, because run holds pointers to
  // them.
  const formats::ArchiveSet archives = prepare::open_game_archives(*folder);
  presentation::HeadlessRun run;
  run.game_dir = *folder;
  run.archives = &archives;
  run.display_level = c.level;
  run.start_screen = o.start_screen;
  run.frames = c.frames;
  run.replay = &replay;
  run.trace = trace.get();
  run.god = c.god;
  run.enhanced = o.enhanced;
  run.force_food = level_switches.force_food;
  run.force_level_complete = level_switches.force_level_complete;
  run.force_level3_descent = level_switches.force_level3_descent;
  run.start_xy = level_switches.start_xy;
  // run.resume points into the optional, which lives until run_sim returns.
  run.resume = resume ? &*resume : nullptr;
  run.first_frame = o.first_frame;
  run.save_at = o.save_at;
  std::string save_problem;
  // on_save writes to o.save. When it fails, its reason is left in save_problem for the report
  // after the run.
  run.on_save = [&o, &save_problem](const presentation::SaveState& save) {
    return presentation::write_save_file(o.save, save, save_problem);
  };

  tools::ShotRecorder shot(o.shot, render.bg_cache_verify);
  // Both recorders hook into run before it starts. Only present.attach can end the tool at this
  // point.
  shot.attach(run);
  tools::PresentRecorder present(o.present, o.enhanced, o.shot.scale, o.shot.profile, render, level_switches);
  if (!present.attach(run)) return 1;
  const presentation::HeadlessResult result = presentation::run_headless(run);
  // A failed level load is reported before the save result is looked at.
  if (!result.loaded) {
    std::fputs(presentation::describe_level_load_failure(result.load, run.game_dir).c_str(), stderr);
    return 1;
  }
  if (!result.saved) {
    // When the writer left no reason, a generic "could not write FILE" line is printed instead.
    std::fprintf(stderr, "save: %s\n", save_problem.empty() ? ("could not write " + o.save).c_str() : save_problem.c_str());
    return 1;
  }
  const systems::SystemsState& s = result.state;
  // One summary line on stdout, built from the final systems state and the run's RNG value.
  std::printf("outcome %s frames %d screen %d lives %d score %d food %d timer %d rng %u\n",
              presentation::headless_outcome_name(result.outcome), result.frames, s.screen, s.lives, s.score,
              s.food_count, s.timer, result.rng);
  // The present recorder, the shot recorder and the trace are all finished whatever the others
  // returned, and the highest code wins. For example, a failed trace close (1) with shot 0 and
  // present 0 returns 1.
  const int presented = present.finish(c.level);
  const int shot_code = shot.finish();
  const int traced = tools::close_trace_file(c.trace, trace) ? 0 : 1;
  return std::max({shot_code, presented, traced});
}

}  // namespace

// Anything unexpected ends the run with one line and exit code 1, never with an abort.
int main(int argc, char** argv) {
  return vardoke::core::run_guarded("vardoke-sim", [&] { return run_sim(argc, argv); });
}
