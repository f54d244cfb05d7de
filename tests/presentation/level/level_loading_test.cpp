// Level loading on the synthetic game, checked against the generator's own model of its tables.
#include "presentation/level/level_loading.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>

#include "core/stop_request.h"
#include "enhance/sprite_warming.h"
#include "prepare/exe_install.h"
#include "prepare/game_archives.h"
#include "prepare/game_exe.h"
#include "support/cur_writer.h"
#include "support/dur_writer.h"
#include "support/mat_writer.h"
#include "support/pc1_writer.h"
#include "support/synthetic_game.h"
#include "support/synthetic_levels.h"
#include "support/temp_dir.h"
#include "presentation/level/screen_entry.h"

namespace vardoke::presentation {
namespace {

using Mask = std::array<std::uint8_t, systems::kMaskBytes>;

// The tests' own stamping, kept apart from the code under test.
void stamp(Mask& mask, const std::vector<testkit::DurRun>& runs, int x, int y) {
  for (const testkit::DurRun& run : runs) {
    for (int k = 0; k < run.length; ++k) {
      const int px = x + run.x + k;
      const int py = y + run.y;
      if (px >= 0 && px < 320 && py >= 0 && py < 200) mask[static_cast<std::size_t>(py * 40 + px / 8)] |= 0x80 >> (px % 8);
    }
  }
}

void stamp_record(Mask& mask, const std::vector<std::vector<testkit::DurRun>>& records, int record, int x, int y) {
  if (record >= 0 && record < static_cast<int>(records.size())) stamp(mask, records[static_cast<std::size_t>(record)], x, y);
}

Mask row_mask(int row, int end) {
  Mask mask{};
  for (int x = 0; x < end; ++x) mask[static_cast<std::size_t>(row * 40 + x / 8)] |= 0x80 >> (x % 8);
  return mask;
}

const testkit::ExeLevelModel& level_model(const testkit::ExeModel& model, int level) {
  for (const auto& l : model.levels) {
    if (l.level == level) return l;
  }
  throw std::logic_error("no such level in the model");
}

Mask expected_surface_mask(const testkit::ExeModel& model, int level, int screen) {
  const auto records = testkit::synthetic_collision_records(level);
  Mask mask{};
  if (level == 7 && screen >= 10 && screen <= 12) {
    for (int x = 0; x <= 320; x += 64) stamp_record(mask, records, 29, x, 79);
  }
  const int layout = (level == 1 && screen == 11) ? 10 : screen;
  for (const testkit::ExeTile& t : level_model(model, level).screens[static_cast<std::size_t>(layout)]) {
    int tile = t.tile;
    if (tile < 0) continue;
    if (level == 3) {
      if (tile == 28) continue;
      tile = tile == 4 ? 28 : tile == 19 ? 31 : tile == 29 ? 30 : tile;
    }
    stamp_record(mask, records, tile, t.x, t.y);
  }
  return mask;
}

std::size_t entity_count(const testkit::ExeScreenObjects& objects) {
  std::size_t n = 0;
  for (const auto& o : objects) n += o.type == 8 ? 2 : 1;
  return n;
}

class LoadLevelOnSyntheticGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testkit::TempDir();
    folder_ = testkit::write_synthetic_game(dir_->path() / "game");
    model_ = new testkit::ExeModel(testkit::synthetic_exe_model());
  }
  static void TearDownTestSuite() {
    delete dir_;
    delete model_;
  }
  std::unique_ptr<Loaded> load(int level, int start_screen = 0) {
    auto loaded = std::make_unique<Loaded>();
    EXPECT_TRUE(load_level(folder_, prepare::open_game_archives(folder_), *loaded, level, start_screen)) << level;
    return loaded;
  }
  static testkit::TempDir* dir_;
  static std::filesystem::path folder_;
  static testkit::ExeModel* model_;
};
testkit::TempDir* LoadLevelOnSyntheticGame::dir_ = nullptr;
std::filesystem::path LoadLevelOnSyntheticGame::folder_;
testkit::ExeModel* LoadLevelOnSyntheticGame::model_ = nullptr;

TEST_F(LoadLevelOnSyntheticGame, EveryPlatformLevelLoads) {
  for (int level : {1, 3, 5, 7}) {
    SCOPED_TRACE(level);
    ::testing::internal::CaptureStderr();
    const auto L = load(level);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(L->row.level, level);
    EXPECT_EQ(L->state.level, level);
    EXPECT_EQ(L->state.screen, 0);
    EXPECT_EQ(L->current_key, 0);
    EXPECT_EQ(L->screen_count(), 19);
    EXPECT_EQ(L->collision.size(), 40u);
    EXPECT_FALSE(L->font.empty());
    EXPECT_FALSE(L->assets.sprites.empty());
    EXPECT_FALSE(L->tiles.empty());
    EXPECT_EQ(L->assets.has_background, level == 1 || level == 5);
    EXPECT_EQ(L->assets.status_band.size(), 11520u);  // FOND7.PC1 is read for every level
    EXPECT_TRUE(L->ending.has_value());
    EXPECT_EQ(L->state.intro_countdown, 17);
    EXPECT_EQ(L->state.hurt_timer, 40);
    EXPECT_EQ(L->state.player_x, L->row.start_x);
    EXPECT_EQ(L->monster_tables.records.size(), 10u);
    EXPECT_EQ(prepare::cave_widths[22], 224);
    EXPECT_EQ(L->level3_tables.first.empty(), level != 3);
    EXPECT_EQ(L->level3_cave_tiles.empty(), level != 3);
  }
}

TEST_F(LoadLevelOnSyntheticGame, SurfaceMasksMatchTheModel) {
  for (int level : {1, 3, 5, 7}) {
    const auto L = load(level);
    for (int screen = 0; screen < 19; ++screen) {
      enter_screen(*L, screen);
      EXPECT_EQ(L->state.collision_mask, expected_surface_mask(*model_, level, screen)) << level << "/" << screen;
    }
  }
}

TEST_F(LoadLevelOnSyntheticGame, SpecialLayouts) {
  const auto L1 = load(1);
  enter_screen(*L1, 11);
  EXPECT_EQ(L1->state.collision_mask, expected_surface_mask(*model_, 1, 10));
  const auto L7 = load(7);
  enter_screen(*L7, 10);
  const auto records = testkit::synthetic_collision_records(7);
  ASSERT_GT(records.size(), 29u);
  ASSERT_FALSE(records[29].empty());
  const auto& run = records[29][0];
  EXPECT_TRUE(systems::mask_solid(L7->state, 64 + run.x, 79 + run.y));
}

TEST_F(LoadLevelOnSyntheticGame, CaveAndSecretFloors) {
  const auto L = load(1);
  for (int cave : {0, 1, 2, 3}) {
    L->state.cave_flag = 1;
    L->state.cave_index = cave;
    enter_screen(*L, 100 + cave);
    const int width = model_->cave_widths[static_cast<std::size_t>(cave)];
    EXPECT_EQ(L->state.collision_mask, row_mask(168, std::min(width + 24, 320))) << cave;
    EXPECT_EQ(L->current_key, 1000 + cave);
  }
  L->state.cave_flag = 0;
  L->state.cave_index = -1;
  L->state.secret_flag = 1;
  enter_screen(*L, 100);
  EXPECT_EQ(L->state.collision_mask, row_mask(168, 320));
  EXPECT_EQ(L->current_key, 2000);
  EXPECT_EQ(L->bubbles.bubbles.size(), 60u);
}

TEST_F(LoadLevelOnSyntheticGame, Level3CaveMasksFromItsTables) {
  const auto L = load(3);
  const auto records = testkit::synthetic_collision_records(3);
  const auto remap = [](int t) { return t == 30 ? 31 : t == 29 ? 30 : t == 20 ? 32 : t == 5 ? 29 : t; };
  for (int screen : {104, 105}) {
    enter_screen(*L, screen);
    Mask expected{};
    for (const testkit::ExeTile& t : model_->level3_caves[screen % 2 ? 0 : 1]) {
      const int tile = remap(t.tile);
      if (tile < 30) stamp_record(expected, records, tile - 1, t.x, t.y);
    }
    EXPECT_EQ(L->state.collision_mask, expected) << screen;
  }
}

TEST_F(LoadLevelOnSyntheticGame, EntityListsFollowTheKeyRule) {
  const auto L = load(1);
  enter_screen(*L, 5);  // store screen 0's list back
  L->state.entities.clear();
  L->current_key = -1;
  const auto& level = level_model(*model_, 1);
  std::map<int, std::size_t> expected;
  for (std::size_t i = 0; i < level.objects.size(); ++i) expected[static_cast<int>(i)] = entity_count(level.objects[i]);
  for (std::size_t j = 0; j < model_->caves.size(); ++j) expected[1000 + static_cast<int>(j)] = entity_count(model_->caves[j]);
  for (std::size_t k = 0; k < model_->secret_areas.size(); ++k) {
    expected[2000 + static_cast<int>(k)] = entity_count(model_->secret_areas[k]);
  }
  expected[5] = 0;  // live when the list was taken
  std::map<int, std::size_t> actual;
  for (const auto& [key, list] : L->screen_entities) actual[key] = list.size();
  EXPECT_EQ(actual, expected);
}

TEST_F(LoadLevelOnSyntheticGame, SameScreenTwiceKeepsEntities) {
  const auto L = load(1);
  enter_screen(*L, 1);
  const std::size_t count = L->state.entities.size();
  ASSERT_GT(count, 0u);
  L->state.entities[0].x = 311;
  enter_screen(*L, 1);
  ASSERT_EQ(L->state.entities.size(), count);
  EXPECT_EQ(L->state.entities[0].x, 311);
  enter_screen(*L, 2);
  enter_screen(*L, 1);
  EXPECT_EQ(L->state.entities[0].x, 311);
}

// A SIGTERM while loading is acted on between the load's steps, not after the whole level.
TEST_F(LoadLevelOnSyntheticGame, ASignalWhileLoadingStopsTheLoad) {
  struct sigaction counting {}, earlier {};
  static volatile std::sig_atomic_t delivered = 0;
  delivered = 0;
  counting.sa_handler = [](int) { delivered = delivered + 1; };
  sigemptyset(&counting.sa_mask);
  sigaction(SIGTERM, &counting, &earlier);
  {
    // The caller's watch stands for a session reading the archives and then the level.
    const core::StopWatch session;
    std::raise(SIGTERM);
    const formats::ArchiveSet archives = prepare::open_game_archives(folder_);
    EXPECT_TRUE(archives.stopped);
    auto loaded = std::make_unique<Loaded>();
    const LevelLoadReport report = load_level(folder_, archives, *loaded, 1, 0);
    EXPECT_EQ(report.failure, LevelLoadFailure::Stopped);
    EXPECT_EQ(describe_level_load_failure(report, folder_), "game: loading stopped\n");
    EXPECT_EQ(delivered, 0);
  }
  // Once the watch ends the signal takes the effect the process gave it.
  EXPECT_EQ(delivered, 1);
  sigaction(SIGTERM, &earlier, nullptr);
}

TEST_F(LoadLevelOnSyntheticGame, StartScreenPastTheEndClamps) {
  const auto L = load(1, 99);
  EXPECT_EQ(L->state.screen, 18);
  EXPECT_EQ(L->state.intro_countdown, 0);
  const auto M = load(5, 0);
  EXPECT_EQ(M->state.intro_countdown, 17);
}

// A folder of the synthetic game with some archives replaced.
std::filesystem::path write_game_with(const testkit::TempDir& dir, const std::function<void(std::vector<testkit::SyntheticArchive>&)>& change,
                                      const std::string& truncate = "") {
  const std::filesystem::path folder = dir.path() / "broken";
  std::filesystem::create_directories(folder);
  auto archives = testkit::synthetic_archives();
  change(archives);
  for (const auto& archive : archives) {
    auto bytes = testkit::write_cur_archive(archive.members);
    if (archive.file_name == truncate) bytes.resize(bytes.size() / 2);
    dir.write(std::filesystem::path("broken") / archive.file_name, bytes);
  }
  dir.write(std::filesystem::path("broken") / "FLINTVAL.EXE", testkit::synthetic_exe());
  return folder;
}

// A valid picture of the size given, every pixel a colour of its palette.
std::vector<std::uint8_t> valid_picture(std::uint16_t width, std::uint16_t height) {
  testkit::Pc1Picture p;
  p.width = width;
  p.height = height;
  p.cmap.assign(48, 0x80);
  p.pixels.assign(static_cast<std::size_t>(width) * height, 3);
  return testkit::write_pc1(p);
}

// The path of the synthetic game's archive that holds the member.
std::string archive_of(const std::filesystem::path& folder, const std::string& member) {
  for (const auto& archive : testkit::synthetic_archives()) {
    for (const auto& m : archive.members) {
      if (m.name == member) return (folder / archive.file_name).string();
    }
  }
  return {};
}

void remove_member(std::vector<testkit::SyntheticArchive>& archives, const std::string& name) {
  for (auto& archive : archives) {
    std::erase_if(archive.members, [&](const testkit::CurMember& m) { return m.name == name; });
  }
}

// A level start reads no archive itself: it loads from the set the session read once, even when the
// files have gone since.
TEST(LoadLevelArchives, LoadsFromTheSetItIsGiven) {
  testkit::TempDir dir;
  const std::filesystem::path folder = testkit::write_synthetic_game(dir.path());
  const formats::ArchiveSet archives = prepare::open_game_archives(folder);
  for (const std::string_view name : formats::kArchiveFileNames) std::filesystem::remove(folder / name);
  auto L = std::make_unique<Loaded>();
  EXPECT_TRUE(load_level(folder, archives, *L, 1, 0));
  const LevelLoadReport report = load_level(folder, prepare::open_game_archives(folder), *L, 1, 0);
  EXPECT_EQ(report.failure, LevelLoadFailure::MissingMember);
}

// Nor does it read the executable when it is given the one the session read and installed: the level
// loads after the file has gone, where a start on its own finds no game.
TEST(LoadLevelArchives, LoadsFromTheExecutableItIsGiven) {
  testkit::TempDir dir;
  const std::filesystem::path folder = testkit::write_synthetic_game(dir.path());
  const formats::ArchiveSet archives = prepare::open_game_archives(folder);
  const prepare::GameExe exe = prepare::read_game_exe_probed(folder);
  ASSERT_FALSE(exe.file.bytes.empty());
  prepare::install_exe_tables(exe.image());
  std::filesystem::remove(exe.file.file);
  auto L = std::make_unique<Loaded>();
  EXPECT_TRUE(load_level(folder, archives, exe, *L, 1, 0));
  EXPECT_EQ(load_level(folder, archives, *L, 1, 0).failure, LevelLoadFailure::MissingGame);
}

// The large-sprites game's level 1 (sixty distinct screen-sized sprites, about as many sprite pixels as
// a level may hold) passes every check; at the largest scale the warm-up fills the level's cache up to
// its share of the byte cap and no further, where all of it would take over a gigabyte.
TEST(LoadLevelBudget, TheMostSpritesALevelMayHoldStayWithinTheCache) {
  testkit::TempDir dir;
  testkit::SyntheticGameOptions options;
  options.large_sprites = true;
  const std::filesystem::path folder = testkit::write_synthetic_game(dir.path(), options);
  auto L = std::make_unique<Loaded>();
  ASSERT_TRUE(load_level(folder, prepare::open_game_archives(folder), *L, 1, 0));
  ASSERT_EQ(L->assets.sprites.size(), 60u);
  const std::uint64_t added =
      enhance::warm_hd_sprite_cache(L->hd_cache, L->assets.sprites, L->assets.palette, 6, "retro");
  const std::size_t share = enhance::warm_byte_share(L->hd_cache);
  EXPECT_GT(added, 0u);
  EXPECT_LT(added, 120u);
  EXPECT_LE(L->hd_cache.bytes(), share);
  EXPECT_GT(L->hd_cache.bytes() + enhance::HdAssetCache::upscaled_bytes(320, 200, 6), share);
}

// Sheets that pass the sprite budget together are named by the largest of them, whichever is read
// last; a sheet that is the only large one is named however small the one read after it is.
TEST(LoadLevelBudget, SheetsPastTheBudgetAreNamedByTheLargest) {
  const auto sheet = [](int sprites, std::uint16_t width, std::uint16_t height) {
    return std::vector<formats::Sprite>(static_cast<std::size_t>(sprites), formats::Sprite{width, height, 0, {}});
  };
  struct Sheet {
    const char* name;
    int sprites;
    std::uint16_t width = 320;
    std::uint16_t height = 200;
  };
  struct Case {
    std::vector<Sheet> sheets;  // in the order they are read
    const char* named;          // null when they fit
  };
  const Case cases[] = {
      {{{"CHARSET1.MAT", 96, 8, 8}, {"L2SPR.MAT", 65}, {"ELEML2.MAT", 1}}, "L2SPR.MAT"},
      {{{"CHARSET1.MAT", 96, 8, 8}, {"L2SPR.MAT", 64}, {"ELEML2.MAT", 8, 16, 16}}, nullptr},
      {{{"A.MAT", 30}, {"B.MAT", 30}, {"C.MAT", 6}}, "A.MAT"},  // equals: the first
      {{{"A.MAT", 20}, {"B.MAT", 40}, {"C.MAT", 6}}, "B.MAT"},
      {{{"A.MAT", 66}}, "A.MAT"},
  };
  for (const Case& c : cases) {
    SheetPixelCount count;
    std::string named;
    try {
      for (const Sheet& s : c.sheets) count_sheet_pixels(count, s.name, sheet(s.sprites, s.width, s.height), "an arena");
    } catch (const DamagedMemberError& e) {
      named = e.member;
      EXPECT_STREQ(e.what(), "sprite sheets too large for an arena");
    }
    EXPECT_EQ(named, c.named == nullptr ? "" : c.named) << c.sheets.size() << " sheets, first " << c.sheets[0].name;
  }
}

TEST(LoadLevelFailures, MissingRequiredMembers) {
  for (const char* name : {"CHARSET1.MAT", "L1SPR.MAT", "ELEML1.MAT", "LEVEL1.DUR"}) {
    testkit::TempDir dir;
    const auto folder = write_game_with(dir, [&](auto& archives) { remove_member(archives, name); });
    auto L = std::make_unique<Loaded>();
    ::testing::internal::CaptureStderr();
    const LevelLoadReport report = load_level(folder, prepare::open_game_archives(folder), *L, 1, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << name;
    EXPECT_EQ(report.failure, LevelLoadFailure::MissingMember) << name;
    EXPECT_EQ(report.member, name);
    EXPECT_EQ(describe_level_load_failure(report, folder),
              "vardoke: " + folder.string() + ": " + name + ": not in any of the game's archives\n")
        << name;
  }
}

// A level plays on without its background picture, its cave sheets or the status band when they are
// in none of the archives, and says so once, counting the level as the player does; the surface then
// takes its caves' palette, so that nothing is drawn past the end of an empty one.
TEST(LoadLevelAbsentMembers, PlaysOnAndSaysEachOnce) {
  struct Case {
    const char* member;
    int internal;
    int display;
  } cases[] = {
      {"FOND1.PC1", 1, 1}, {"GROT1.MAT", 1, 1}, {"FOND7.PC1", 1, 1}, {"GROT3.MAT", 3, 5},
      {"FOND5.PC1", 5, 3}, {"FOND7.PC1", 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " on level " + std::to_string(c.internal));
    testkit::TempDir dir;
    const auto folder = write_game_with(dir, [&](auto& archives) { remove_member(archives, c.member); });
    auto L = std::make_unique<Loaded>();
    ::testing::internal::CaptureStderr();
    const LevelLoadReport report = load_level(folder, prepare::open_game_archives(folder), *L, c.internal, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(report);
    EXPECT_EQ(report.absent, std::vector<std::string>{c.member});
    EXPECT_EQ(describe_absent_members(report, folder, c.display),
              "vardoke: " + folder.string() + ": " + c.member + ": not in any of the game's archives; level " +
                  std::to_string(c.display) + " is drawn without it\n");
    EXPECT_EQ(L->assets.palette.size(), 16u);
  }
  // Nothing to say for the whole game, nor for a picture that only the ending would show.
  for (const int level : {1, 3, 5, 7}) {
    auto L = std::make_unique<Loaded>();
    const LevelLoadReport report = load_level(testkit::shared_synthetic_game(),
                                              prepare::open_game_archives(testkit::shared_synthetic_game()), *L, level, 0);
    ASSERT_TRUE(report) << level;
    EXPECT_TRUE(report.absent.empty()) << level;
    EXPECT_EQ(describe_absent_members(report, testkit::shared_synthetic_game(), level), "") << level;
  }
  testkit::TempDir dir;
  const auto folder = write_game_with(dir, [](auto& archives) { remove_member(archives, "THEEND.PC1"); });
  auto L = std::make_unique<Loaded>();
  const LevelLoadReport report = load_level(folder, prepare::open_game_archives(folder), *L, 1, 0);
  ASSERT_TRUE(report);
  EXPECT_TRUE(report.absent.empty());
}

// A member the level can do without that is there but holds nothing to use stops the load, as a
// damaged required member does.
TEST(LoadLevelFailures, OptionalMembersThatAreThereButEmptyAreDamaged) {
  std::vector<testkit::MatSprite> blank;
  for (int i = 0; i < 4; ++i) blank.push_back({16, 16, std::vector<std::uint16_t>(256, 0), false});
  const auto background = [](const char* size) {
    return "a " + std::string(size) + " picture; the level's background needs one 320 wide and at least 200 high";
  };
  const auto band = [](const char* size) {
    return "a " + std::string(size) + " picture; the status band needs one 320 wide and at least 9 high";
  };
  struct Case {
    const char* name;
    const char* member;
    std::vector<std::uint8_t> bytes;
    int internal;
    std::string reason;
  } cases[] = {
      {"an empty cave sheet", "GROT1.MAT", {}, 1, "holds no sprites"},
      {"a cave sheet of no sprites", "GROT1.MAT", {0, 0}, 1, "holds no sprites"},
      {"a cave sheet without a visible pixel", "GROT1.MAT", testkit::write_mat(blank), 1,
       "no sprite in it has a visible pixel"},
      {"level 3's cave sheet without a sprite", "GROT3.MAT", {0, 0}, 3, "holds no sprites"},
      {"a collision table of zeros", "LEVEL1.DUR", std::vector<std::uint8_t>(960, 0), 1, "no tile in it is solid"},
      {"a collision table of empty runs", "LEVEL5.DUR", testkit::write_dur(std::vector<std::vector<testkit::DurRun>>(40, {{3, 4, 0}})),
       5, "no tile in it is solid"},
      // A picture is usable when it holds what is drawn from it: the whole screen for a background,
      // the top nine rows of 320 for the status band (FOND7.PC1, read on every level).
      {"a background of 16x4", "FOND1.PC1", valid_picture(16, 4), 1, background("16x4")},
      {"a background of 16x16", "FOND5.PC1", valid_picture(16, 16), 5, background("16x16")},
      {"a background of one pixel", "FOND1.PC1", valid_picture(1, 1), 1, background("1x1")},
      {"a background one row short", "FOND1.PC1", valid_picture(320, 199), 1, background("320x199")},
      {"a background too wide", "FOND5.PC1", valid_picture(640, 200), 5, background("640x200")},
      {"a status band of 16x4", "FOND7.PC1", valid_picture(16, 4), 1, band("16x4")},
      {"a status band of 16x16 on its own level", "FOND7.PC1", valid_picture(16, 16), 7, band("16x16")},
      {"a status band of one pixel on level 3", "FOND7.PC1", valid_picture(1, 1), 3, band("1x1")},
      {"a status band of eight rows", "FOND7.PC1", valid_picture(320, 8), 5, band("320x8")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    const auto folder = write_game_with(dir, [&](auto& archives) {
      for (auto& archive : archives) {
        for (auto& m : archive.members) {
          if (m.name != c.member) continue;
          m.data = c.bytes;
          m.raw.reset();
        }
      }
    });
    auto L = std::make_unique<Loaded>();
    const LevelLoadReport report = load_level(folder, prepare::open_game_archives(folder), *L, c.internal, 0);
    EXPECT_EQ(report.failure, LevelLoadFailure::DamagedMember);
    EXPECT_EQ(describe_level_load_failure(report, folder),
              "vardoke: " + archive_of(folder, c.member) + ": " + c.member + ": " + c.reason + "\n");
  }
}

// The least a picture may be is what is drawn from it: a background of 320x200 or taller, a status
// band of 320x9 (level 7 draws no background, so its picture may be just the band).
TEST(LoadLevelAbsentMembers, PicturesJustLargeEnoughLoad) {
  struct Case {
    const char* member;
    std::uint16_t width;
    std::uint16_t height;
    int internal;
  } cases[] = {{"FOND1.PC1", 320, 200, 1}, {"FOND5.PC1", 320, 240, 5}, {"FOND7.PC1", 320, 9, 1}, {"FOND7.PC1", 320, 9, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " on level " +
                 std::to_string(c.internal));
    testkit::TempDir dir;
    const auto folder = write_game_with(dir, [&](auto& archives) {
      for (auto& archive : archives) {
        for (auto& m : archive.members) {
          if (m.name != c.member) continue;
          m.data = valid_picture(c.width, c.height);
          m.raw.reset();
        }
      }
    });
    auto L = std::make_unique<Loaded>();
    const LevelLoadReport report = load_level(folder, prepare::open_game_archives(folder), *L, c.internal, 0);
    EXPECT_TRUE(report) << describe_level_load_failure(report, folder);
    EXPECT_TRUE(report.absent.empty());
    EXPECT_EQ(L->assets.status_band.size(), 11520u);
  }
}

TEST(LoadLevelFailures, CorruptArchiveIsNamed) {
  testkit::TempDir dir;
  auto archives = testkit::synthetic_archives();
  std::string holder;
  for (const auto& archive : archives) {
    for (const auto& m : archive.members) {
      if (m.name == "LEVEL1.DUR") holder = archive.file_name;
    }
  }
  ASSERT_FALSE(holder.empty());
  const auto folder = write_game_with(dir, [](auto&) {}, holder);
  auto L = std::make_unique<Loaded>();
  const LevelLoadReport report = load_level(folder, prepare::open_game_archives(folder), *L, 1, 0);
  // An archive that is there but does not read stops the level, even when only optional members
  // would have gone missing.
  EXPECT_EQ(report.failure, LevelLoadFailure::DamagedArchive);
  const std::string err = describe_level_load_failure(report, folder);
  EXPECT_EQ(err.rfind("vardoke: " + (folder / holder).string() + ": ", 0), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

TEST(LoadLevelFailures, CorruptMemberIsReportedWithTheReadersMessage) {
  testkit::TempDir dir;
  const auto folder = write_game_with(dir, [](auto& archives) {
    for (auto& archive : archives) {
      for (auto& m : archive.members) {
        if (m.name == "LEVEL1.DUR") m.data.resize(100);
      }
    }
  });
  auto L = std::make_unique<Loaded>();
  ::testing::internal::CaptureStderr();
  const LevelLoadReport report = load_level(folder, prepare::open_game_archives(folder), *L, 1, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(report.failure, LevelLoadFailure::DamagedMember);
  EXPECT_EQ(report.member, "LEVEL1.DUR");
  EXPECT_EQ(describe_level_load_failure(report, folder),
            "vardoke: " + archive_of(folder, "LEVEL1.DUR") + ": LEVEL1.DUR: DUR table must be exactly 960 bytes\n");
}

TEST(LoadLevelFailures, TruncatedExecutableIsReported) {
  testkit::TempDir dir;
  const auto folder = write_game_with(dir, [](auto&) {});
  auto exe = testkit::synthetic_exe();
  exe.resize(exe.size() / 2);
  dir.write(std::filesystem::path("broken") / "FLINTVAL.EXE", exe);
  auto L = std::make_unique<Loaded>();
  const LevelLoadReport report = load_level(folder, prepare::open_game_archives(folder), *L, 1, 0);
  EXPECT_EQ(report.failure, LevelLoadFailure::BadTable);
  EXPECT_EQ(describe_level_load_failure(report, folder),
            "vardoke: " + (folder / "FLINTVAL.EXE").string() + ": read past end of executable\n");
}

}  // namespace
}  // namespace vardoke::presentation
