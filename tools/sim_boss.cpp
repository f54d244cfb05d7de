// vardoke-sim --level 2|4|6: a boss fight without a window, through the same boss tick as the game,
// with recorded input or none, writing the per-tick trace.
#include "sim_boss.h"

#include "sim_common.h"
#include "sim_shot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_rng.h"
#include "core/number_text.h"
#include "prepare/game_archives.h"
#include "presentation/arena/boss_run.h"
#include "presentation/level/level_table.h"
#include "presentation/level/replay_inputs.h"
#include "presentation/arena/arena_hud.h"
#include "presentation/arena/boss_assets.h"
#include "presentation/arena/boss_ops.h"
#include "presentation/render/png_file.h"

namespace vardoke::tools {
namespace {

// lives and score start at 3 and 0 unless --lives or --score give the values carried in from the
// level before.
struct BossSimOptions {
  CommonSimOptions common;
  bool smooth = false;
  std::int32_t lives = 3;
  std::int32_t score = 0;
  ShotOptions shot;
};

// Frame F of the fight as the window draws it: the tick's picture, with the classic lives digits on the
// native canvas, or on an HD canvas of --scale with --profile. True when the file was written.
bool write_boss_shot(const ShotOptions& shot, const systems::BossFight& fight, const presentation::BossAssets& assets) {
  // The ops are built over a copy of the fight, which the caller passes as const.
  systems::BossFight drawn = fight;
  const std::int32_t victory_frame = 0;
  const presentation::BossOps ops = presentation::make_boss_ops(drawn, assets, victory_frame, false);
  // The canvas is the arena size times the scale: scale 2 doubles both sides, and scale 1 is the
  // native arena.
  presentation::FrameBuffer canvas(presentation::kArenaWidth * shot.scale, presentation::kArenaHeight * shot.scale);
  enhance::HdAssetCache cache;
  // A scale above 1 is the HD path, which gets an asset cache and the profile. The classic lives
  // digits are drawn only on the native canvas.
  const bool hd = shot.scale > 1;
  presentation::RenderTarget target =
      presentation::make_canvas_target(canvas, shot.scale, hd ? &cache : nullptr, hd ? &shot.profile : nullptr);
  ops.draw_tick(target);
  if (!hd) presentation::draw_classic_lives(canvas, assets, fight.player.lives);
  // Only the canvas's RGBA pixels and size are passed on, and the result says whether the PNG was
  // written.
  return presentation::write_png_rgb(shot.path, canvas.rgba.data(), canvas.width, canvas.height);
}

std::optional<BossSimOptions> parse_options(int argc, char** argv) {
  BossSimOptions o;
  // Reads the boss-only flags. Any other flag is offered to the shot option reader, and its answer
  // is returned.
  const auto mode = [&o](int argc, char** argv, int& i, bool& ok) {
    const std::string_view arg = argv[i];
    if (arg == "--smooth") o.smooth = true;
    else if (arg == "--lives") ok = take_number(argc, argv, i, o.lives);
    else if (arg == "--score") ok = take_number(argc, argv, i, o.score);
    else return take_shot_option(argc, argv, i, o.shot, ok);
    return true;
  };
  if (!parse_sim_options(argc, argv, o.common, mode)) return std::nullopt;
  if (o.common.game_dir.empty()) return std::nullopt;
  // The level must map to an internal boss level, so a platform level is refused here as well as
  // in wants_boss_level.
  if (!presentation::is_boss_level(presentation::internal_level_for(o.common.level))) return std::nullopt;
  return o;
}

}  // namespace

// Looks only at the first --level that has a value after it; a --level as the last argument is
// never examined. An unparsable number gives false, so the platform path reports the error.
bool wants_boss_level(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--level") {
      const auto level = core::parse_int32(argv[i + 1]);
      return level && presentation::is_boss_level(presentation::internal_level_for(*level));
    }
  }
  return false;
}

const char* boss_sim_usage() {
  return "       vardoke-sim --game-dir DIR --level 2|4|6 [--frames K] [--replay FILE] [--trace FILE]\n"
         "                   [--god] [--lives N] [--score S] [--smooth]\n"
         "  --level 2|4|6    a boss fight (internal level): the T-Rex, the Triceratops, the Giant\n"
         "  --lives N, --score S  carried in from the level before (default 3 and 0); --god: 99 lives\n"
         "                   [--shot F FILE.png [--scale N] [--profile ID]]\n"
         "  --smooth         the Giant's punch at half speed, as with smooth motion\n"
         "  --shot F FILE    write tick F as the window draws it (classic lives digits; --scale 2-6 in HD)\n"
         "  A fight prints: outcome to-title|won|lost|stopped frames F lives L score S health H rng R\n";
}

int run_boss_sim(int argc, char** argv, const presentation::BossSwitches& switches) {
  const std::optional<BossSimOptions> parsed = parse_options(argc, argv);
  if (!parsed) {
    std::fputs(boss_sim_usage(), stderr);
    return 2;
  }
  const BossSimOptions& o = *parsed;
  if (const int bad = check_shot_options(o.shot)) return bad;
  const CommonSimOptions& c = o.common;
  const std::optional<std::filesystem::path> folder = checked_game_folder(c.game_dir);
  if (!folder) return 1;

  presentation::ReplayInputs replay;
  if (!load_replay_or_notice(replay, c.replay)) return 1;
  TraceFile trace;
  if (!open_trace_file(c.trace, trace)) return 1;

  // The game RNG is reset before the assets load and the fight runs, so each run starts from the
  // reset state.
  core::reset_game_rng();
  presentation::BossAssets assets;
  const presentation::LevelLoadReport loaded =
      presentation::load_boss_assets(prepare::open_game_archives(*folder), c.level, assets);
  if (!loaded) {
    std::fputs(presentation::describe_arena_load_failure(loaded).c_str(), stderr);
    return 1;
  }
  // This is written even after a successful load, and describes the members that the load report
  // marks as absent.
  std::fputs(presentation::describe_absent_members(loaded, *folder, c.level).c_str(), stderr);
  std::fprintf(stderr, "game: level %d (internal %d)\n", c.level, c.level);

  presentation::BossHeadlessRun run;
  run.level = c.level;
  run.frames = c.frames;
  run.replay = &replay;
  run.trace = trace.get();
  run.lives = o.lives;
  run.score = o.score;
  run.god = c.god;
  run.smooth = o.smooth;
  run.switches = switches;

  bool shot_reached = false;
  bool shot_written = false;
  if (o.shot.wanted()) {
    // The hook runs after every tick but acts only on the requested frame. It records reaching the
    // frame separately from the write's success, so the two failures get different messages below.
    run.after_tick = [&](std::int32_t frame, const systems::BossFight& fight) {
      if (frame != o.shot.frame) return;
      shot_reached = true;
      // assets is captured by reference and outlives run_boss_headless, so the hook can draw with
      // it.
      shot_written = write_boss_shot(o.shot, fight, assets);
    };
  }
  const presentation::BossHeadlessResult result = presentation::run_boss_headless(run, assets);
  const systems::ArenaPlayer& p = result.fight.player;
  std::printf("outcome %s frames %d lives %d score %d health %d rng %u\n",
              presentation::boss_outcome_name(result.outcome), result.frames, p.lives, p.score,
              systems::boss_health(result.fight), result.rng);
  // The trace is closed before the shot is checked, and a failed close returns 1 without judging
  // the shot.
  if (!close_trace_file(c.trace, trace)) return 1;
  if (o.shot.wanted() && !shot_written) {
    if (!shot_reached) {
      std::fprintf(stderr, "vardoke-sim: the run ended before frame %d; no picture written\n", o.shot.frame);
    } else {
      std::fprintf(stderr, "vardoke-sim: could not write %s\n", o.shot.path.c_str());
    }
    return 1;
  }
  return 0;
}

}  // namespace vardoke::tools
