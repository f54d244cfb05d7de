// The synthetic game folder: complete for the file check, every member decodes with the format
// readers, and its content has what the rules need.
#include "support/synthetic_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "formats/archive_set.h"
#include "formats/dur.h"
#include "formats/mat.h"
#include "formats/pc1.h"
#include "formats/voc.h"
#include "prepare/exe_tables.h"
#include "prepare/game_exe.h"
#include "prepare/game_files.h"
#include "prepare/monster_tables.h"
#include "support/synthetic_levels.h"
#include "support/temp_dir.h"

namespace vardoke::prepare {
namespace {

using testkit::GameLayout;
using testkit::SyntheticGameOptions;

// The function-local static is built on the first call and returned by reference afterwards. It
// holds the 48 archive members that every layout case must contain.
const std::vector<std::string>& required_members() {
  static const std::vector<std::string> names = {
      "CHARSET1.MAT", "ELEML1.MAT",  "L1SPR.MAT",   "GROT1.MAT",   "LEVEL1.DUR",  "ELEML3.MAT", "ELEML3B.MAT",
      "L3SPR.MAT",    "GROT3.MAT",   "LEVEL3.DUR",  "ELEML5.MAT",  "L5SPR.MAT",   "GROT5.MAT",  "LEVEL5.DUR",
      "ELEML7.MAT",   "L7SPR.MAT",   "LEVEL7.DUR",  "FOND1.PC1",   "FOND5.PC1",   "FOND7.PC1",  "THEEND.PC1",
      "KORVA.PC1",    "TITRE1.PC1",  "TITRE2.PC1",  "BULLE.PC1",   "COOL3.PC1",   "COOL2.MAT",  "RING.PC1",
      "ELEML2.MAT",   "H1.MAT",      "H2.MAT",      "H3.MAT",      "H4.MAT",      "L2SPR.MAT",  "L4SPR.MAT",
      "L6SPR.MAT",    "MASSUE2.VOC", "RESSORT.VOC", "BONUS.VOC",   "FVL1.MDI",    "BOY16.MDI",  "FVL6.MDI",
      "FVL8.MDI",     "ROCKY.MDI",   "BONUS.MDI",   "INTRO.MDI",   "MORT.MDI",    "FIN.MDI",
  };
  return names;
}

struct LayoutCase {
  SyntheticGameOptions options;
  // An empty string means the files sit directly in the temporary folder.
  std::string files_in;  // relative folder of the files
};

class SyntheticGameLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SyntheticGameLayouts, CompleteAndReadable) {
  testkit::TempDir dir;
  const auto written = testkit::write_synthetic_game(dir.path(), GetParam().options);
  // write_synthetic_game returns the folder it wrote the files into. That is the root for an empty
  // `files_in`, otherwise the named subfolder.
  EXPECT_EQ(written, GetParam().files_in.empty() ? dir.path() : dir.path() / GetParam().files_in);
  // The check is given the root, not the subfolder. It must find the nested layout on its own and
  // report that folder in `check.folder`.
  const GameFileCheck check = check_game_files(dir.path());
  EXPECT_TRUE(check.complete()) << check.missing_report();
  EXPECT_EQ(check.folder, written);
  // The last checked file's `alternate` flag must follow the `sqz` option.
  EXPECT_EQ(check.files.back().alternate, GetParam().options.sqz);
  // The executable must be found from the root folder and must match the bytes synthetic_exe()
  // returns.
  EXPECT_EQ(read_game_exe(dir.path()), testkit::synthetic_exe());
  const formats::ArchiveSet set = formats::open_archive_set(written);
  // The archive set must open with an empty error string and must contain every required member.
  EXPECT_EQ(set.errors, "");
  for (const auto& name : required_members()) EXPECT_NE(set.find(name), nullptr) << name;
}

// Six cases cover each layout. In these cases the second option flag is true with the lower-case
// folders and false with the upper-case ones, so both spellings of the nested folders are checked.
INSTANTIATE_TEST_SUITE_P(
    All, SyntheticGameLayouts,
    ::testing::Values(LayoutCase{{false, false, GameLayout::Plain}, ""},
                      LayoutCase{{true, false, GameLayout::Plain}, ""},
                      LayoutCase{{false, true, GameLayout::DataFlvl}, "data/flvl"},
                      LayoutCase{{true, true, GameLayout::Flvl}, "flvl"},
                      LayoutCase{{false, false, GameLayout::DataFlvl}, "DATA/FLVL"},
                      LayoutCase{{true, false, GameLayout::Flvl}, "FLVL"}));

// Writes one game folder and opens its archive set once for the whole suite. TearDownTestSuite
// deletes the set before the folder, the reverse of the order they were made.
class SyntheticGameContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testkit::TempDir;
    testkit::write_synthetic_game(dir_->path());
    set_ = new formats::ArchiveSet(formats::open_archive_set(dir_->path()));
  }
  static void TearDownTestSuite() {
    delete set_;
    delete dir_;
  }
  // Throws instead of returning null, so a name the archive set cannot find fails the test with
  // that name rather than dereferencing a null pointer.
  static const std::vector<std::uint8_t>& member(const std::string& name) {
    const auto* bytes = set_->find(name);
    if (bytes == nullptr) throw std::runtime_error("missing " + name);
    return *bytes;
  }
  static testkit::TempDir* dir_;
  static formats::ArchiveSet* set_;
};
testkit::TempDir* SyntheticGameContent::dir_ = nullptr;
formats::ArchiveSet* SyntheticGameContent::set_ = nullptr;

TEST_F(SyntheticGameContent, EveryMemberDecodes) {
  for (const auto& name : testkit::synthetic_member_names()) {
    const auto& bytes = member(name);
    // The extension runs from the last '.' in the name. A name without a dot would make substr
    // throw std::out_of_range, so every synthetic member name must have one.
    const std::string ext = name.substr(name.rfind('.'));
    if (ext == ".PC1") {
      const formats::Pc1Image picture = formats::parse_pc1(bytes);
      EXPECT_EQ(picture.width, 320) << name;
      EXPECT_EQ(picture.height, 200) << name;
      EXPECT_EQ(picture.palette.size(), 16u) << name;
    } else if (ext == ".MAT") {
      const auto sheet = formats::parse_mat(bytes, name);
      EXPECT_FALSE(sheet.empty()) << name;
      // Casting the width to std::size_t before multiplying makes the expected indexed size, one
      // entry per pixel, be computed in size_t.
      for (const auto& sprite : sheet) EXPECT_EQ(sprite.to_indexed().size(), std::size_t{sprite.width} * sprite.height);
    } else if (ext == ".DUR") {
      // Every level file must decode to exactly 40 entries.
      EXPECT_EQ(formats::parse_dur(bytes).size(), 40u) << name;
    } else if (ext == ".VOC") {
      const auto blocks = formats::parse_voc(bytes);
      ASSERT_FALSE(blocks.empty()) << name;
      // The ASSERT guards blocks[0]. The first block must hold more than 1000 samples.
      EXPECT_GT(blocks[0].samples.size(), 1000u) << name;
    } else if (ext == ".MDI") {
      EXPECT_FALSE(bytes.empty()) << name;  // the songs are read by the music tests
    } else {
      // Any extension other than the five above fails the test, so new member kinds need a branch
      // here.
      ADD_FAILURE() << "unexpected member " << name;
    }
  }
}

TEST_F(SyntheticGameContent, SheetsAreLargeEnough) {
  for (const char* name : {"L1SPR.MAT", "L3SPR.MAT", "L5SPR.MAT", "L7SPR.MAT"}) {
    const auto sheet = formats::parse_mat(member(name), name);
    // Each level sprite sheet must hold at least 154 sprites.
    EXPECT_GE(sheet.size(), 154u) << name;
    // Every monster frame the records name exists in the sheet.
    const MonsterTables tables = build_monster_tables(testkit::synthetic_exe());
    for (const auto& [type, record] : tables.records) {
      // Stun and wake frames come in pairs, walking adds offsets up to 3, running has one frame.
      const int last = std::max({record.value[7] + 1, record.value[8] + 1, record.value[9] + 3, record.value[10]});
      EXPECT_LT(last, static_cast<int>(sheet.size())) << type;
    }
  }
  const auto font = formats::parse_mat(member("CHARSET1.MAT"), "CHARSET1.MAT");
  // The font sheet must hold 96 sprites, and the first one must be of the font kind.
  EXPECT_EQ(font.size(), 96u);
  EXPECT_EQ(font[0].kind, formats::kSpriteFont);
  // These minimum counts are what the rules need from these sheets: at least 32 sprites in ELEML7
  // and at least two in each of GROT1 and GROT5.
  EXPECT_GE(formats::parse_mat(member("ELEML7.MAT"), "ELEML7.MAT").size(), 32u);
  EXPECT_GE(formats::parse_mat(member("GROT1.MAT"), "GROT1.MAT").size(), 2u);
  EXPECT_GE(formats::parse_mat(member("GROT5.MAT"), "GROT5.MAT").size(), 2u);
  // The top nine rows of FOND7 differ from its top-left pixel somewhere (the band).
  const auto fond7 = formats::parse_pc1(member("FOND7.PC1"));
  int differing = 0;
  // Counts the first 320 × 9 = 2880 pixels, the top nine rows of a 320-wide picture, that differ
  // from pixel 0. More than ten must differ.
  for (int i = 0; i < 320 * 9; ++i) differing += fond7.pixels[static_cast<std::size_t>(i)] != fond7.pixels[0];
  EXPECT_GT(differing, 10);
}

TEST_F(SyntheticGameContent, LevelsHoldEveryKindOfObject) {
  const auto exe = testkit::synthetic_exe();
  std::set<int> types;
  for (int level : {1, 3, 5, 7}) {
    const auto table = read_screen_tile_table(exe, level);
    // Every screen of each of the four levels must have at least one tile.
    for (const auto& screen : table.screens) EXPECT_FALSE(screen.tiles.empty());
    for (const auto& list : read_object_lists(exe, testkit::exe_level_objects_offset(level)))
      for (const auto& object : list) types.insert(object.type);
  }
  for (const auto& list : read_object_lists(exe, 10722))
    for (const auto& object : list) types.insert(object.type);
  for (const auto& list : read_object_lists(exe, 10576))
    for (const auto& object : list) types.insert(object.type);
  // Collects object types from all four levels, the caves and the secret areas. Every type from 1
  // to 39 except 17 must appear at least once.
  for (int type = 1; type <= 39; ++type) {
    if (type == 17) continue;  // no rule uses it
    EXPECT_TRUE(types.count(type)) << "object type " << type;
  }
  // One power-up of each kind in the caves, and enough food for the exits.
  std::set<int> power_ups;
  for (const auto& list : read_object_lists(exe, 10722))
    for (const auto& object : list)
      if (object.type == 20) power_ups.insert(object.params[2]);
  for (int p = 0; p <= 5; ++p) EXPECT_TRUE(power_ups.count(p)) << p;
}

}  // namespace
}  // namespace vardoke::prepare
