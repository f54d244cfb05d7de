// A game folder in the store's layout (the files in DATA/FLVL below the folder named) found under an
// install root or picked on the first-run screens: the intro, title and main menu open their
// archives in the sub-folder that holds the files.
#include <gtest/gtest.h>

#include "support/headless_env.h"
#include "support/png_io.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke::app {
namespace {

using testkit::Env;
using testkit::headless_env;

struct StoreLayoutCase {
  const char* name;
  bool picked;  // else found under the install root
};

void PrintTo(const StoreLayoutCase& c, std::ostream* os) { *os << c.name; }

class StoreLayout : public ::testing::TestWithParam<StoreLayoutCase> {};

TEST_P(StoreLayout, FrontScreensOpenTheirArchives) {
  const StoreLayoutCase& c = GetParam();
  testkit::TempDir dir;
  const auto empty = dir.path() / "empty";
  std::filesystem::create_directories(empty);
  testkit::SyntheticGameOptions layout;
  layout.layout = testkit::GameLayout::DataFlvl;
  const auto root = dir.path() / "programs" / "Retroshelf Client" / "Games" / "Flintvale";
  testkit::write_synthetic_game(root, layout);
  const auto shot = dir.path() / "m.png";
  Env env = headless_env({{"HOME", dir.path().string()},
                          {"XDG_CONFIG_HOME", (dir.path() / "cfg").string()},
                          {"VARDOKE_MAINMENU_SHOT", shot.string()}});
  std::vector<std::string> args{"--play", "--music-device", "opl", "--profile", "dos", "--window", "320x200"};
  if (c.picked) {
    env.insert(env.end(), {{"VARDOKE_NO_GUI", "0"}, {"VARDOKE_FIRSTRUN_ANSWER", "locate"},
                           {"VARDOKE_FIRSTRUN_DIR", root.string()}, {"VARDOKE_FIRSTRUN_PRESET", "dos"}});
    args.insert(args.end(), {"--game-dir", empty.string()});
  } else {
    env.emplace_back("ProgramFiles", (dir.path() / "programs").string());
  }
  const auto run = testkit::run_program(VARDOKE_BIN, args, env, empty.string());
  EXPECT_EQ(0, run.exit_code) << run.out << run.err;
  EXPECT_EQ(run.err.find("no main menu"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("assets missing"), std::string::npos) << run.err;
  const auto picture = testkit::read_png(shot);
  ASSERT_TRUE(picture) << run.err;
  EXPECT_EQ(320, picture->width);
}

INSTANTIATE_TEST_SUITE_P(DataFlvl, StoreLayout,
                         ::testing::Values(StoreLayoutCase{"install_root", false}, StoreLayoutCase{"first_run_pick", true}),
                         [](const ::testing::TestParamInfo<StoreLayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke::app
