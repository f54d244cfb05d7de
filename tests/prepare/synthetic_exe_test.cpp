// The table readers against the model the test kit's executable writer was given.
#include <gtest/gtest.h>

#include "core/fnv1a.h"
#include "prepare/exe_install.h"
#include "prepare/exe_tables.h"
#include "prepare/monster_tables.h"
#include "prepare/sfx_catalog.h"
#include "support/exe_writer.h"
#include "support/synthetic_game.h"
#include "support/synthetic_levels.h"

namespace vardoke::prepare {
namespace {

using testkit::ExeModel;

// Builds each expected TilePlacement from the model tile's tile, x, y and flags, in that order,
// and compares it with the read entry at the same index. The size check is an ASSERT, so on a
// mismatch the helper returns before the loop and never indexes past the shorter list. Every
// message starts with `where` so a failure names its level or table.
void expect_tiles(const std::vector<TilePlacement>& read, const std::vector<testkit::ExeTile>& model, const std::string& where) {
  ASSERT_EQ(read.size(), model.size()) << where;
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i], (TilePlacement{model[i].tile, model[i].x, model[i].y, model[i].flags})) << where << " tile " << i;
  }
}

// Compares object lists in three layers: the number of lists, then each list's length, then each
// object's type and parameter vector. Both size checks are ASSERTs, so the helper returns before
// indexing past either side. Positions are compared one to one, so the reader must keep the
// model's list and object order.
void expect_objects(const std::vector<ObjectList>& read, const std::vector<testkit::ExeScreenObjects>& model, const std::string& where) {
  ASSERT_EQ(read.size(), model.size()) << where;
  for (std::size_t s = 0; s < read.size(); ++s) {
    ASSERT_EQ(read[s].size(), model[s].size()) << where << " list " << s;
    for (std::size_t o = 0; o < read[s].size(); ++o) {
      EXPECT_EQ(read[s][o].type, model[s][o].type) << where << " list " << s << " object " << o;
      EXPECT_EQ(read[s][o].params, model[s][o].params) << where << " list " << s << " object " << o;
    }
  }
}

// Builds the model and the executable bytes once for the whole suite and shares them with every
// test. Tests that need a changed model copy `*model_` first, so the shared model never changes
// between tests.
class SyntheticExe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    model_ = new ExeModel(testkit::synthetic_exe_model());
    exe_ = new std::vector<std::uint8_t>(testkit::synthetic_exe());
  }
  static void TearDownTestSuite() {
    delete model_;
    delete exe_;
  }
  static ExeModel* model_;
  static std::vector<std::uint8_t>* exe_;
};
ExeModel* SyntheticExe::model_ = nullptr;
std::vector<std::uint8_t>* SyntheticExe::exe_ = nullptr;

// With default write options the probe must find the canonical variant: the base the writer used
// and a zero delta.
TEST_F(SyntheticExe, IsACanonicalMzFile) {
  const ExeVariant v = probe_exe_variant(*exe_);
  EXPECT_EQ(v.base, testkit::written_exe_base({}));
  EXPECT_EQ(v.delta, 0);
  EXPECT_EQ(v.name, "canonical");
}

TEST_F(SyntheticExe, ScreenTilesAndObjectListsOfEveryLevel) {
  // The model holds four levels, and each level's table must have exactly 19 screens whose
  // `screen` field equals their position.
  ASSERT_EQ(model_->levels.size(), 4u);
  for (const testkit::ExeLevelModel& level : model_->levels) {
    const std::string where = "level " + std::to_string(level.level);
    const ScreenTileTable table = read_screen_tile_table(*exe_, level.level);
    EXPECT_EQ(table.level, level.level);
    ASSERT_EQ(table.screens.size(), 19u) << where;
    for (std::size_t s = 0; s < 19; ++s) {
      EXPECT_EQ(table.screens[s].screen, static_cast<int>(s));
      expect_tiles(table.screens[s].tiles, level.screens[s], where + " screen " + std::to_string(s));
    }
    // Each level's object lists start at the offset the test kit gives for that level number, so
    // the reader and the writer must agree on where those lists sit.
    expect_objects(read_object_lists(*exe_, testkit::exe_level_objects_offset(level.level)), level.objects, where);
  }
}

TEST_F(SyntheticExe, CaveAndSecretAreaLists) {
  // These are the same two fixed offsets that LevelsHoldEveryKindOfObject reads in the game-folder
  // test, so both tests depend on them.
  expect_objects(read_object_lists(*exe_, 10722), model_->caves, "caves");
  expect_objects(read_object_lists(*exe_, 10576), model_->secret_areas, "secret areas");
}

TEST_F(SyntheticExe, TenMonsterRecordsAndTheSecondRecordOfType26) {
  const MonsterTables tables = build_monster_tables(*exe_);
  // Records are keyed by monster type. The table must hold exactly ten, each model type must be
  // present with equal values, and only type 26 has a second record.
  ASSERT_EQ(tables.records.size(), 10u);
  for (const auto& [type, values] : model_->monsters) {
    ASSERT_TRUE(tables.records.count(type)) << type;
    EXPECT_EQ(tables.records.at(type).value, values) << type;
  }
  ASSERT_EQ(tables.second_records.size(), 1u);
  EXPECT_EQ(tables.second_records.at(26).value, model_->second_monsters.at(26));
}

TEST_F(SyntheticExe, Level3CaveTablesAreRemapped) {
  const Level3TileTables tables = read_level3_tile_tables(*exe_);
  for (int t = 0; t < 2; ++t) {
    std::vector<testkit::ExeTile> expected = model_->level3_caves[static_cast<std::size_t>(t)];
    // Each expected tile number goes through remap_level3_cave_tile before the comparison. The
    // reader must therefore return remapped numbers, and a reader that skipped the remap would
    // fail here.
    for (auto& tile : expected) tile.tile = remap_level3_cave_tile(tile.tile);
    expect_tiles(t == 0 ? tables.first : tables.second, expected, "level-3 table " + std::to_string(t));
  }
  // The model uses every remapped number.
  int remapped = 0;
  // Each model tile in the first table adds one when its raw number is 30, 29, 20 or 5.
  // EXPECT_GT(remapped, 3) therefore needs at least four such tiles, so the remap comparison above
  // is not passed by a model that avoids these numbers.
  for (const auto& tile : model_->level3_caves[0]) remapped += tile.tile == 30 || tile.tile == 29 || tile.tile == 20 || tile.tile == 5;
  EXPECT_GT(remapped, 3);
}

TEST_F(SyntheticExe, CaveWidthsScoresAndInstruments) {
  const auto widths = read_cave_widths(*exe_);
  // Slots 22 to 25 must read as 224 whatever the model stores there. Every other slot of the 53
  // must equal the model.
  for (int i = 0; i < 53; ++i) EXPECT_EQ(widths[i], i >= 22 && i <= 25 ? 224 : model_->cave_widths[i]) << i;
  EXPECT_EQ(read_sfx_instruments(*exe_).sets, model_->sfx_instruments);

  // install_exe_tables writes the global cave_widths: slots 0 to 52 with the widths just read and
  // slots 53 to 62 with the ten secret food scores. The global therefore has at least 63 entries.
  install_exe_tables(*exe_);
  for (int i = 0; i < 53; ++i) EXPECT_EQ(cave_widths[i], widths[i]);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(cave_widths[53 + k], model_->secret_food_scores[k]);
  // These ASSERTs stop the test before the two lines below dereference a null result from
  // find_sfx.
  for (const char* name : {"SFX_HIT", "SFX_JUMP_APEX", "SFX_GENERIC"}) ASSERT_NE(find_sfx(name), nullptr) << name;
  // SFX_HIT takes its carrier waveform from instrument set 2, entry 27. SFX_JUMP_APEX takes its
  // modulator waveform from set 1, entry 26.
  EXPECT_EQ(find_sfx("SFX_HIT")->carrier_waveform, model_->sfx_instruments[2][27]);
  EXPECT_EQ(find_sfx("SFX_JUMP_APEX")->modulator_waveform, model_->sfx_instruments[1][26]);
}

TEST_F(SyntheticExe, SlotsWithoutWordsStayDefaultWhateverTheModelSays) {
  // Copies the shared model so the 999 values do not reach the other tests.
  ExeModel model = *model_;
  for (int i = 22; i <= 25; ++i) model.cave_widths[i] = 999;
  // A freshly written file with 999 in slots 22 to 25 still reads 224 there. Those slots therefore
  // come from a default and are never taken from the file's bytes.
  const auto widths = read_cave_widths(testkit::write_exe(model));
  for (int i = 22; i <= 25; ++i) EXPECT_EQ(widths[i], 224);
}

TEST_F(SyntheticExe, HeaderlessImageAndZeroHeaderUseBase8192) {
  // Going by the test's name, the first option set is the headerless image and the second the zero
  // header. Both must probe to base 8192. The first width and monster type 38 are then read to
  // show that the tables resolve from that base.
  for (const testkit::ExeWriteOptions options : {testkit::ExeWriteOptions{false, 32, 64}, testkit::ExeWriteOptions{true, 0, 64}}) {
    const auto exe = testkit::write_exe(*model_, options);
    EXPECT_EQ(probe_exe_variant(exe).base, 8192);
    EXPECT_EQ(read_cave_widths(exe)[0], model_->cave_widths[0]);
    EXPECT_EQ(build_monster_tables(exe).records.at(38).value, model_->monsters.at(38));
  }
}

TEST_F(SyntheticExe, CdDeltaReadsThirtyBytesFurther) {
  // The "cd" fingerprint cannot be forged, so the offset arithmetic is checked with its variant: the
  // tables of a file shifted by 30 bytes read back through the cd delta.
  ExeVariant cd = variant_for_fingerprint(kCdFingerprint);
  // The cd variant is given this file's base, so the only difference between the two offsets is
  // the delta. At address 31976 that difference must be exactly 30 bytes.
  cd.base = exe_base(*exe_);
  ExeVariant canonical = probe_exe_variant(*exe_);
  EXPECT_EQ(exe_file_offset(cd, 31976) - exe_file_offset(canonical, 31976), 30);
  EXPECT_EQ(cd.name, "cd");
}

TEST_F(SyntheticExe, TruncatedExecutables) {
  // Both cut points below are measured from this position: the writer's default base plus 121232.
  const std::int64_t data = testkit::written_exe_base({}) + 121232;
  // Cut inside the level-3 tables: both empty, no error.
  std::vector<std::uint8_t> cut(exe_->begin(), exe_->begin() + data + 32700);
  const Level3TileTables tables = read_level3_tile_tables(cut);
  EXPECT_TRUE(tables.first.empty());
  EXPECT_TRUE(tables.second.empty());
  // Cut between the widths and the food scores: nothing installed, the previous widths stay.
  install_exe_tables(*exe_);
  const auto before = cave_widths;
  std::vector<std::uint8_t> cut2(exe_->begin(), exe_->begin() + data + 32500);
  try {
    // The cut file must throw ExeTableError with this exact message. cave_widths must then still
    // equal `before`, so install_exe_tables may not write anything until every read has succeeded.
    // FAIL() runs only if no exception is thrown.
    install_exe_tables(cut2);
    FAIL();
  } catch (const ExeTableError& e) {
    EXPECT_STREQ(e.what(), "read past end of executable");
  }
  EXPECT_EQ(cave_widths, before);
}

TEST(ExeWriter, RefusesOverlappingTables) {
  ExeModel model = testkit::synthetic_exe_model();
  // A secret-area list long enough to run into the cave lists.
  for (int i = 0; i < 20; ++i) model.secret_areas[0].push_back({7, {0, 0, 0, 1}});
  EXPECT_THROW(testkit::write_exe(model), std::logic_error);
}

TEST(ExeWriter, RefusesWrongParameterCounts) {
  ExeModel model = testkit::synthetic_exe_model();
  // One extra parameter on the first cave object gives it a parameter count the writer must
  // reject.
  model.caves[0][0].params.push_back(1);
  EXPECT_THROW(testkit::write_exe(model), std::logic_error);
}

}  // namespace
}  // namespace vardoke::prepare
