// vardoke-sim: runs one platform level without a window, through the same frame step as the game,
// with recorded input or none, and writes the per-frame trace. It can save the level at a frame and
// resume from such a save.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/number_text.h"
#include "presentation/level/headless_run.h"
#include "presentation/level/level_loading.h"
#include "presentation/level/level_table.h"
#include "presentation/level/replay_inputs.h"
#include "presentation/level/save_state.h"
#include "prepare/game_files.h"
#include "sim_present.h"
#include "sim_shot.h"
#include "sim_boss.h"
#include "sim_common.h"
#include "systems/level_rules.h"

namespace {

using namespace vardoke;

constexpr const char* kUsage =
    "usage: vardoke-sim --game-dir DIR --level N [--frames K] [--replay FILE] [--trace FILE]\n"
    "                   [--enhanced] [--god] [--start-screen S] [--save-at F --save FILE]\n"
    "                   [--load FILE [--first-frame F]]\n"
    "  --level N        display level 1, 3, 5 or 7 (the platform levels)\n"
    "  --frames K       stop before frame K (default: run until the level ends)\n"
    "  --save-at F      write the save FILE before frame F\n"
    "  --first-frame F  number the frames of a resumed run from F (the frame the save was taken at)\n";

struct SimOptions {
  std::string game_dir;
  std::int32_t level = 0;
  std::int32_t frames = -1;
  std::string replay;
  std::string trace;
  bool enhanced = false;
  bool god = false;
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
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto number = [&](std::int32_t& out) { return tools::take_number(argc, argv, i, out); };
    const auto text = [&](std::string& out) { return tools::take_text(argc, argv, i, out); };
    bool ok = true;
    if (arg == "--game-dir") ok = text(o.game_dir);
    else if (arg == "--level") ok = number(o.level);
    else if (arg == "--frames") ok = number(o.frames);
    else if (arg == "--replay") ok = text(o.replay);
    else if (arg == "--trace") ok = text(o.trace);
    else if (arg == "--enhanced") o.enhanced = true;
    else if (arg == "--god") o.god = true;
    else if (arg == "--start-screen") ok = number(o.start_screen);
    else if (arg == "--save-at") ok = number(o.save_at);
    else if (arg == "--save") ok = text(o.save);
    else if (arg == "--load") ok = text(o.load);
    else if (arg == "--first-frame") ok = number(o.first_frame);
    else if (tools::take_shot_option(argc, argv, i, o.shot, ok)) {}
    else if (tools::take_present_option(argc, argv, i, o.present, ok)) {}
    else ok = false;
    if (!ok) {
      std::fprintf(stderr, "vardoke-sim: bad option '%s'\n", argv[i]);
      return std::nullopt;
    }
  }
  if (o.game_dir.empty() || presentation::platform_internal_level(o.level) == 0 || (o.save_at >= 0) != !o.save.empty()) return std::nullopt;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(tools::kShotUsage, stdout);
      std::fputs(tools::kPresentUsage, stdout);
      std::fputs(tools::boss_sim_usage(), stdout);
      return 0;
    }
  }
  if (tools::wants_boss_level(argc, argv)) return tools::run_boss_sim(argc, argv);
  const std::optional<SimOptions> parsed = parse_options(argc, argv);
  if (!parsed) {
    std::fputs(kUsage, stderr);
    std::fputs(tools::kShotUsage, stderr);
    std::fputs(tools::kPresentUsage, stderr);
    return 2;
  }
  const SimOptions& o = *parsed;
  if (const int bad = tools::check_shot_options(o.shot)) return bad;
  // The folder as the game takes it: a DATA/FLVL or FLVL sub-folder counts, and missing files are
  // named before anything is read.
  const prepare::GameFileCheck check = prepare::check_game_files(o.game_dir);
  if (!check.complete()) {
    std::fputs(prepare::missing_files_message(check).c_str(), stdout);
    return 1;
  }
  const std::int32_t internal = presentation::platform_internal_level(o.level);

  presentation::ReplayInputs replay;
  tools::load_replay_or_notice(replay, o.replay);
  std::optional<presentation::SaveState> resume;
  if (!o.load.empty()) {
    resume = presentation::read_save_file(o.load);
    if (!resume) {
      std::fprintf(stderr, "save: could not load %s\n", o.load.c_str());
      return 1;
    }
    if (presentation::save_internal_level(*resume) != internal) {
      std::fprintf(stderr, "save: %s is not a save of level %d\n", o.load.c_str(), o.level);
      return 1;
    }
  }
  tools::TraceFile trace(nullptr, &std::fclose);
  if (!tools::open_trace_file(o.trace, trace)) return 1;

  presentation::HeadlessRun run;
  run.game_dir = check.folder;
  run.display_level = o.level;
  run.start_screen = o.start_screen;
  run.frames = o.frames;
  run.replay = &replay;
  run.trace = trace.get();
  run.god = o.god;
  run.enhanced = o.enhanced;
  run.force_food = core::parse_int32_or(std::getenv("VARDOKE_FORCE_FOOD"), -1);
  run.force_level_complete = core::parse_int32_or(std::getenv("VARDOKE_FORCE_LEVEL_COMPLETE"), -1);
  run.force_level3_descent = std::getenv(systems::kForceL3DescentEnv) != nullptr;
  run.start_xy = presentation::parse_start_position(std::getenv("VARDOKE_START_XY"));
  run.resume = resume ? &*resume : nullptr;
  run.first_frame = o.first_frame;
  run.save_at = o.save_at;
  run.on_save = [&o](const presentation::SaveState& save) { return presentation::write_save_file(o.save, save); };

  tools::ShotRecorder shot(o.shot);
  shot.attach(run);
  tools::PresentRecorder present(o.present, o.enhanced, o.shot.scale, o.shot.profile);
  if (!present.attach(run)) return 1;
  const presentation::HeadlessResult result = presentation::run_headless(run);
  if (!result.loaded) {
    std::fputs(presentation::describe_level_load_failure(result.load, run.game_dir).c_str(), stderr);
    std::fprintf(stderr, "game: could not load level data from %s\n", o.game_dir.c_str());
    return 1;
  }
  if (!result.saved) {
    std::fprintf(stderr, "save: could not write %s\n", o.save.c_str());
    return 1;
  }
  const systems::SystemsState& s = result.state;
  std::printf("outcome %s frames %d screen %d lives %d score %d food %d timer %d rng %u\n",
              presentation::headless_outcome_name(result.outcome), result.frames, s.screen, s.lives, s.score,
              s.food_count, s.timer, result.rng);
  const int presented = present.finish(o.level);
  return std::max(shot.finish(), presented);
}
