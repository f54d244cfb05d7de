// A platform level's start: the level loaded and its start state set, as the runner does before the
// first frame, and the one read of the game's archives a session makes before it; on the synthetic game
// and on one whose archives are filled to the original's size (about a megabyte each). The runner loads
// from the executable the session read when it opened; a start on its own (a tool, a test) reads it.
#include <benchmark/benchmark.h>

#include <memory>

#include "formats/archive_set.h"
#include "prepare/exe_install.h"
#include "prepare/game_archives.h"
#include "prepare/game_exe.h"
#include "presentation/level/level_frame.h"
#include "presentation/level/level_loading.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace {

using namespace vardoke;

constexpr std::size_t kOriginalArchiveBytes = 1'000'000;

// Written once per process: packing four megabytes takes longer than the measurement.
const std::filesystem::path& game_folder(bool original_size) {
  static testkit::TempDir dir;
  static const std::filesystem::path synthetic = testkit::write_synthetic_game(dir.path() / "synthetic");
  static const std::filesystem::path large = [] {
    testkit::SyntheticGameOptions options;
    options.archive_bytes = kOriginalArchiveBytes;
    return testkit::write_synthetic_game(dir.path() / "large", options);
  }();
  return original_size ? large : synthetic;
}

// The level start itself: the archives and the executable are the session's, read before the first
// level.
void BM_LevelStart(benchmark::State& state) {
  const std::filesystem::path& game = game_folder(state.range(0) != 0);
  const formats::ArchiveSet archives = prepare::open_game_archives(game);
  const prepare::GameExe exe = prepare::read_game_exe_probed(game);
  prepare::install_exe_tables(exe.image());
  for (auto _ : state) {
    auto level = std::make_unique<presentation::Loaded>();
    if (!presentation::load_level(game, archives, exe, *level, 1, 0)) std::abort();
    presentation::apply_level_start(*level, {});
  }
}
BENCHMARK(BM_LevelStart)->ArgName("original_size")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A start on its own: the executable read, unpacked, probed and installed again.
void BM_LevelStartReadingExe(benchmark::State& state) {
  const std::filesystem::path& game = game_folder(state.range(0) != 0);
  const formats::ArchiveSet archives = prepare::open_game_archives(game);
  for (auto _ : state) {
    auto level = std::make_unique<presentation::Loaded>();
    if (!presentation::load_level(game, archives, *level, 1, 0)) std::abort();
    presentation::apply_level_start(*level, {});
  }
}
BENCHMARK(BM_LevelStartReadingExe)->ArgName("original_size")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a session pays once, when it opens: all four archives read and every member unpacked.
void BM_OpenGameArchives(benchmark::State& state) {
  const std::filesystem::path& game = game_folder(state.range(0) != 0);
  for (auto _ : state) {
    const formats::ArchiveSet archives = prepare::open_game_archives(game);
    benchmark::DoNotOptimize(archives.entries.size());
  }
}
BENCHMARK(BM_OpenGameArchives)->ArgName("original_size")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
