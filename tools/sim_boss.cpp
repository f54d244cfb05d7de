// vardoke-sim --level 2|4|6: a boss fight without a window, through the same boss tick as the game,
// with recorded input or none, writing the per-tick trace.
#include "sim_boss.h"

#include "sim_common.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_rng.h"
#include "core/number_text.h"
#include "prepare/game_files.h"
#include "presentation/level/boss_run.h"
#include "presentation/level/replay_inputs.h"
#include "systems/boss_assets.h"

namespace vardoke::tools {
namespace {

struct BossSimOptions {
  std::string game_dir;
  std::int32_t level = 0;
  std::int32_t frames = 0;
  std::string replay;
  std::string trace;
  bool god = false;
  bool smooth = false;
  std::int32_t lives = 3;
  std::int32_t score = 0;
};

bool is_boss_level(std::int32_t level) { return level == 2 || level == 4 || level == 6; }

std::optional<BossSimOptions> parse_options(int argc, char** argv) {
  BossSimOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto number = [&](std::int32_t& out) { return take_number(argc, argv, i, out); };
    const auto text = [&](std::string& out) { return take_text(argc, argv, i, out); };
    bool ok = true;
    if (arg == "--game-dir") ok = text(o.game_dir);
    else if (arg == "--level") ok = number(o.level);
    else if (arg == "--frames") ok = number(o.frames);
    else if (arg == "--replay") ok = text(o.replay);
    else if (arg == "--trace") ok = text(o.trace);
    else if (arg == "--god") o.god = true;
    else if (arg == "--smooth") o.smooth = true;
    else if (arg == "--lives") ok = number(o.lives);
    else if (arg == "--score") ok = number(o.score);
    else ok = false;
    if (!ok) {
      std::fprintf(stderr, "vardoke-sim: bad option '%s'\n", argv[i]);
      return std::nullopt;
    }
  }
  if (o.game_dir.empty() || !is_boss_level(o.level)) return std::nullopt;
  return o;
}

}  // namespace

bool wants_boss_level(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--level") {
      const auto level = core::parse_int32(argv[i + 1]);
      return level && is_boss_level(*level);
    }
  }
  return false;
}

const char* boss_sim_usage() {
  return "       vardoke-sim --game-dir DIR --level 2|4|6 [--frames K] [--replay FILE] [--trace FILE]\n"
         "                   [--god] [--lives N] [--score S] [--smooth]\n"
         "  --level 2|4|6    a boss fight (internal level): the T-Rex, the Triceratops, the Giant\n"
         "  --lives N, --score S  carried in from the level before (default 3 and 0); --god: 99 lives\n"
         "  --smooth         the Giant's punch at half speed, as with smooth motion\n"
         "  A fight prints: outcome to-title|won|lost|stopped frames F lives L score S health H rng R\n";
}

int run_boss_sim(int argc, char** argv) {
  const std::optional<BossSimOptions> parsed = parse_options(argc, argv);
  if (!parsed) {
    std::fputs(boss_sim_usage(), stderr);
    return 2;
  }
  const BossSimOptions& o = *parsed;
  // The folder as the game takes it, as for the platform levels.
  const prepare::GameFileCheck check = prepare::check_game_files(o.game_dir);
  if (!check.complete()) {
    std::fputs(prepare::missing_files_message(check).c_str(), stdout);
    return 1;
  }

  presentation::ReplayInputs replay;
  load_replay_or_notice(replay, o.replay);
  TraceFile trace(nullptr, &std::fclose);
  if (!open_trace_file(o.trace, trace)) return 1;

  core::reset_game_rng();
  systems::BossAssets assets;
  try {
    if (!systems::load_boss_assets(check.folder, o.level, assets)) {
      std::fputs("boss: could not load arena assets\n", stderr);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "boss: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "game: level %d (internal %d)\n", o.level, o.level);

  presentation::BossHeadlessRun run;
  run.level = o.level;
  run.frames = o.frames;
  run.replay = &replay;
  run.trace = trace.get();
  run.lives = o.lives;
  run.score = o.score;
  run.god = o.god;
  run.smooth = o.smooth;
  run.switches.force_win = core::parse_int32_or(std::getenv("VARDOKE_FORCE_WIN"), presentation::kNeverFrame);
  run.switches.force_l4_rideoff = core::parse_int32_or(std::getenv("VARDOKE_FORCE_L4_RIDEOFF"), presentation::kNeverFrame);
  run.switches.log_l2_spawn = std::getenv("VARDOKE_LOG_L2_SPAWN") != nullptr;

  const presentation::BossHeadlessResult result = presentation::run_boss_headless(run, assets);
  const systems::ArenaPlayer& p = result.fight.player;
  std::printf("outcome %s frames %d lives %d score %d health %d rng %u\n",
              presentation::boss_outcome_name(result.outcome), result.frames, p.lives, p.score,
              systems::boss_health(result.fight), result.rng);
  return 0;
}

}  // namespace vardoke::tools
