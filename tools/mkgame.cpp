// vardoke-mkgame <dir> [--sqz] [--lowercase] [--layout plain|data-flvl|flvl] [--large-sprites]
//                [--large-arena-sprites N] [--omit MEMBER]...
// Writes the synthetic game folder, so the program can be tried without the original files.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/guarded_run.h"
#include "core/number_text.h"
#include "support/synthetic_game.h"

namespace {

// The most a boss sheet of screen-sized sprites holds within the size a sprite sheet may have.
constexpr std::int32_t kMostArenaSprites = 100;

int usage() {
  std::fputs("usage: vardoke-mkgame <dir> [--sqz] [--lowercase] [--layout plain|data-flvl|flvl] [--large-sprites]\n"
             "                      [--large-arena-sprites N] [--omit MEMBER]...\n"
             "  --large-sprites          level 1's sheet holds 60 distinct 320x200 sprites (the level's sprite budget)\n"
             "  --large-arena-sprites N  level 2's boss sheet holds N distinct 320x200 sprites (1-100; up to 64\n"
             "                           fit the arena's sprite budget, more are refused)\n"
             "  --omit MEMBER            leave an archive member out (exact name, e.g. L6SPR.MAT); repeatable\n",
             stderr);
  return 2;
}

int run(int argc, char** argv) {
  using vardoke::testkit::GameLayout;
  vardoke::testkit::SyntheticGameOptions options;
  std::string dir;
  std::vector<std::string> omit;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sqz") {
      options.sqz = true;
    } else if (arg == "--lowercase") {
      options.lowercase = true;
    } else if (arg == "--large-sprites") {
      options.large_sprites = true;
    } else if (arg == "--large-arena-sprites" && i + 1 < argc) {
      const std::optional<std::int32_t> count = vardoke::core::parse_int32(argv[++i]);
      if (!count || *count < 1 || *count > kMostArenaSprites) return usage();
      options.large_arena_sprites = static_cast<int>(*count);
    } else if (arg == "--layout" && i + 1 < argc) {
      const std::string layout = argv[++i];
      if (layout == "plain") options.layout = GameLayout::Plain;
      else if (layout == "data-flvl") options.layout = GameLayout::DataFlvl;
      else if (layout == "flvl") options.layout = GameLayout::Flvl;
      else return usage();
    } else if (arg == "--omit" && i + 1 < argc) {
      omit.push_back(argv[++i]);
    } else if (!arg.empty() && arg[0] != '-' && dir.empty()) {
      dir = arg;
    } else {
      return usage();
    }
  }
  if (dir.empty()) return usage();
  try {
    const auto written = vardoke::testkit::write_synthetic_game(dir, options, omit);
    std::printf("vardoke-mkgame: synthetic game written to %s\n", written.string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vardoke-mkgame: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

// Anything unexpected ends the tool with one line and exit code 1, never with an abort.
int main(int argc, char** argv) {
  return vardoke::core::run_guarded("vardoke-mkgame", [&] { return run(argc, argv); });
}
