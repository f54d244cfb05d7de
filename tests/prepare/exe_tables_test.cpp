/*
 * Checks the readers that take fixed tables out of the game executable: the header base and
 * variant delta that turn a data offset into a file offset, the level screen tile table, object
 * lists, monster records, level-3 tile tables, cave widths and sound-effect instruments. It also
 * checks install_exe_tables, which writes the widths and the sound catalog into shared state. Each
 * test builds a headerless Image, where data offset d is file byte 8192 + 121232 + d, writes
 * little-endian words into it, and may cut the file short to reach the past-end errors.
 * install_exe_tables changes globals, so tests that check kept values install a good image first.
 */
#include "prepare/exe_tables.h"

#include <gtest/gtest.h>

#include "prepare/exe_install.h"
#include "prepare/monster_tables.h"
#include "prepare/sfx_catalog.h"

namespace vardoke::prepare {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A headerless image (base 8192) holding words at data offsets; the rest is zero.
class Image {
 public:
  // Zero-filled, so every table reads blank unless a test writes words; the default data size of
  // 33200 covers the last word any test writes, at 33150.
  explicit Image(std::int64_t data_size = 33200) : bytes_(static_cast<std::size_t>(8192 + 121232 + data_size), 0) {}
  Image& word(std::int64_t data_offset, std::uint16_t value) {
    // The low byte goes first, as in a little-endian word; at() throws std::out_of_range when the
    // offset lies past a cut.
    const auto at = static_cast<std::size_t>(8192 + 121232 + data_offset);
    bytes_.at(at) = static_cast<std::uint8_t>(value & 0xFF);
    bytes_.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
    return *this;
  }
  Image& words(std::int64_t data_offset, std::initializer_list<std::uint16_t> values) {
    for (std::uint16_t v : values) {
      word(data_offset, v);
      data_offset += 2;
    }
    return *this;
  }
  // Cuts the file just before a data offset.
  Image& end_at(std::int64_t data_offset) {
    // end_at(d) keeps exactly d data bytes, so a word starting at d - 1 already loses its high
    // byte; tests use this to fail a read by one byte.
    bytes_.resize(static_cast<std::size_t>(8192 + 121232 + data_offset));
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// Passes only if call throws ExeTableError with exactly this message; returning normally fails,
// and an exception of another type is not caught here, so gtest reports it as a failure.
void expect_exe_error(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    FAIL() << "no ExeTableError";
  } catch (const ExeTableError& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
}

TEST(ExeVariant, BaseFromTheHeader) {
  // The little-endian word at bytes 8 and 9 counts 16-byte units, so 0x0020 gives 32 × 16 = 512; a
  // zero field, a file too short for both bytes, a missing MZ signature or an empty file all give
  // 8192, the base Image uses.
  EXPECT_EQ(exe_base(Bytes{'M', 'Z', 0, 0, 0, 0, 0, 0, 0x20, 0x00}), 512);
  EXPECT_EQ(exe_base(Bytes{'M', 'Z', 0, 0, 0, 0, 0, 0, 0x00, 0x00}), 8192);
  EXPECT_EQ(exe_base(Bytes{'M', 'Z', 0, 0, 0, 0, 0, 0, 0x20}), 8192);  // too short for the field
  EXPECT_EQ(exe_base(Bytes{'Z', 'M', 0, 0, 0, 0, 0, 0, 0x20, 0x00}), 8192);
  EXPECT_EQ(exe_base(Bytes{}), 8192);
}

TEST(ExeVariant, FingerprintTable) {
  struct Row {
    std::uint64_t fingerprint;
    std::int64_t delta;
    std::string name;
  };
  // Only the two listed fingerprints name a variant; any other, such as 12345, gives delta 0 and
  // the name canonical.
  for (const Row& row : {Row{4028179746148855148ull, 0, "floppy"}, Row{13084216288207867103ull, 30, "cd"},
                         Row{12345, 0, "canonical"}}) {
    const ExeVariant v = variant_for_fingerprint(row.fingerprint);
    EXPECT_EQ(v.delta, row.delta) << row.name;
    EXPECT_EQ(v.name, row.name);
  }
}

TEST(ExeVariant, OffsetArithmetic) {
  ExeVariant v;
  v.base = 512;
  // File offset = base + delta + 121232 + data offset: base 512, delta 0 and offset 100 give
  // 121844, and delta 30 gives 121874.
  EXPECT_EQ(exe_file_offset(v, 100), 512 + 121232 + 100);
  v.delta = 30;
  EXPECT_EQ(exe_file_offset(v, 100), 512 + 30 + 121232 + 100);
  // An image without MZ probes as base 8192 and the canonical variant, so Image offsets line up
  // with what the readers compute.
  const ExeVariant probed = probe_exe_variant(Image(10).bytes());
  EXPECT_EQ(probed.base, 8192);
  EXPECT_EQ(probed.delta, 0);
  EXPECT_EQ(probed.name, "canonical");
}

TEST(ScreenTileTable, CountWordZeroGivesOneTileAndRecordsRunOn) {
  Image image;
  // Level 1's count words sit two bytes apart from 8310, and a count of n gives n + 1 tiles, so
  // screen 0 gets one tile and screen 1 two, read back to back from 8350.
  image.word(8310, 0).word(8312, 1);
  // x word 0x0025: x 32 with flags 5; y 170; stored tile 3 reads as tile 2.
  image.words(8350, {0x0025, 170, 3, 0xFFF3, 0xFFF0, 1, 64, 20, 0});
  const ScreenTileTable table = read_screen_tile_table(image.bytes(), 1);
  EXPECT_EQ(table.level, 1);
  ASSERT_EQ(table.screens.size(), 19u);
  ASSERT_EQ(table.screens[0].tiles.size(), 1u);
  EXPECT_EQ(table.screens[0].tiles[0], (TilePlacement{2, 32, 170, 5}));
  ASSERT_EQ(table.screens[1].tiles.size(), 2u);
  // 0xFFF3 splits the same way into x 0xFFF0, read signed as -16, and flags 3; y 0xFFF0 is -16 and
  // stored tile 1 becomes 0.
  EXPECT_EQ(table.screens[1].tiles[0], (TilePlacement{0, -16, -16, 3}));
  // Stored tile 0 becomes -1, so the minus one has no floor.
  EXPECT_EQ(table.screens[1].tiles[1], (TilePlacement{-1, 64, 20, 0}));
  EXPECT_EQ(table.screens[18].screen, 18);
}

TEST(ScreenTileTable, Errors) {
  Image image;
  // Level 2 throws even on a full-length image, because this reader only knows level 1.
  expect_exe_error([&] { read_screen_tile_table(image.bytes(), 2); }, "no tile table for this level");
  // Cutting at 8320 leaves only the first five count words, so the past-end error comes before any
  // blank check.
  image.end_at(8320);
  expect_exe_error([&] { read_screen_tile_table(image.bytes(), 1); }, "read past end of executable");
  // Words that are all zero (a body of zeros) make no level: one tile or position is enough.
  expect_exe_error([&] { read_screen_tile_table(Image().bytes(), 1); }, kExeBlankTileTable);
  Image one;
  // 8350 + 6 × 5 + 2 is the y word of the sixth six-byte tile, screen 5's single tile when every
  // count is zero; that one nonzero word clears the blank check.
  one.word(8350 + 6 * 5 + 2, 170);
  EXPECT_EQ(read_screen_tile_table(one.bytes(), 1).screens.size(), 19u);
}

TEST(ObjectLists, SeparatorsAndEnd) {
  Image image;
  // Each 0 closes a screen's list and 255 ends the stream, closing the last list too: two zeros
  // and 255 give three empty screens.
  image.words(10576, {0, 0, 255});
  const auto screens = read_object_lists(image.bytes(), 10576);
  ASSERT_EQ(screens.size(), 3u);
  for (const auto& s : screens) EXPECT_TRUE(s.empty());
}

TEST(ObjectLists, ParameterCounts) {
  Image image;
  // Type 37 takes two parameter words and type 10 takes twelve, so the 0 after 8 closes screen 0
  // and the 255 after the twelfth word closes screen 1; a wrong count would misread a parameter as
  // a type.
  image.words(100, {37, 7, 8, 0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 255});
  const auto screens = read_object_lists(image.bytes(), 100);
  ASSERT_EQ(screens.size(), 2u);
  ASSERT_EQ(screens[0].size(), 1u);
  EXPECT_EQ(screens[0][0].type, 37);
  EXPECT_EQ(screens[0][0].params, (std::vector<std::int16_t>{7, 8}));
  ASSERT_EQ(screens[1].size(), 1u);
  EXPECT_EQ(screens[1][0].type, 10);
  EXPECT_EQ(screens[1][0].params.size(), 12u);
  EXPECT_EQ(screens[1][0].params[11], 12);
}

TEST(ObjectLists, UnterminatedStreamDropsTheListInProgress) {
  Image image(116);
  // Image(116) ends right after the egg's third parameter at data offset 114, so the stream runs
  // out with no 255; screen 0, already closed, is kept and the open list is dropped without an
  // error.
  image.words(100, {2, 5, 6, 0, 3, 1, 2, 3});  // the file ends after the egg, without 255
  const auto screens = read_object_lists(image.bytes(), 100);
  ASSERT_EQ(screens.size(), 1u);
  ASSERT_EQ(screens[0].size(), 1u);
  EXPECT_EQ(screens[0][0].params, (std::vector<std::int16_t>{5, 6}));
}

TEST(ObjectLists, Errors) {
  Image image(106);
  image.words(100, {40, 255});
  // 40 is not a known type and throws even though 255 follows.
  expect_exe_error([&] { read_object_lists(image.bytes(), 100); }, "unknown object type");
  image.words(100, {3, 1, 2});  // an egg needs three parameter words
  // Image(106) ends after the word at 104, so the egg's third parameter at 106 lies past the end.
  expect_exe_error([&] { read_object_lists(image.bytes(), 100); }, "read past end of executable");
}

TEST(MonsterRecord, ValuesAndSigns) {
  Image image;
  std::initializer_list<std::uint16_t> words = {0xFFFF, 2, 99, 4, 5, 6, 7, 8, 9, 10, 99, 12, 99,
                                                14,     15, 16, 0xFFFE, 18, 19, 20, 21, 22, 23, 24};
  image.words(10384, words);
  const MonsterRecord r = read_monster_record(image.bytes(), 10384);
  // The 24 words become 21 signed values, with 0xFFFF giving -1 and 0xFFFE giving -2; none of the
  // words set to 99 shows up in the result, and 11 and 13 match no single input word.
  const std::array<std::int32_t, 21> expected = {-1, 2, 4, 5, 6, 7, 8, 8, 9, 11, 13, 15, 16, -2, 18, 19, 20, 21, 22, 23, 24};
  EXPECT_EQ(r.value, expected);
}

TEST(MonsterRecord, TooShort) {
  Image image(10384 + 47);
  // A data size of 10431 leaves the 48-byte record at 10384 one byte short, and
  // build_monster_tables gives the same message on that image.
  expect_exe_error([&] { read_monster_record(image.bytes(), 10384); }, "executable too short for monster table");
  expect_exe_error([&] { build_monster_tables(image.bytes()); }, "executable too short for monster table");
}

TEST(MonsterTables, TenTypesAndOneSecondRecord) {
  Image image;
  // The word at 18318 becomes the first value of the one second record, keyed 26, next to ten
  // records read from the otherwise zero image.
  image.word(18318, 77);
  const MonsterTables tables = build_monster_tables(image.bytes());
  EXPECT_EQ(tables.records.size(), 10u);
  ASSERT_EQ(tables.second_records.size(), 1u);
  EXPECT_EQ(tables.second_records.at(26).value[0], 77);
}

TEST(Level3TileTables, RemapAndTruncation) {
  Image image;
  // The x word splits as in the screen table (0x0051 is x 80 with flags 1), but stored tiles are
  // mapped rather than decremented: 30 gives 31, 5 gives 29 and 20 gives 32; 32 six-byte entries
  // put the second table 192 bytes after the first.
  image.words(32362, {0x0040, 188, 30, 0x0051, 100, 5});
  image.words(32554, {0x0000, 10, 20});
  const Level3TileTables t = read_level3_tile_tables(image.bytes());
  ASSERT_EQ(t.first.size(), 32u);
  ASSERT_EQ(t.second.size(), 32u);
  EXPECT_EQ(t.first[0], (TilePlacement{31, 64, 188, 0}));
  EXPECT_EQ(t.first[1], (TilePlacement{29, 80, 100, 1}));
  EXPECT_EQ(t.second[0], (TilePlacement{32, 0, 10, 0}));
  EXPECT_EQ(remap_level3_cave_tile(29), 30);
  EXPECT_EQ(remap_level3_cave_tile(7), 7);
  // The second table ends at 32554 + 192 = 32746, so cutting at 32745 loses its last byte, and the
  // reader then returns both tables empty instead of throwing.
  image.end_at(32745);
  const Level3TileTables cut = read_level3_tile_tables(image.bytes());
  EXPECT_TRUE(cut.first.empty());
  EXPECT_TRUE(cut.second.empty());
}

TEST(CaveWidths, SlotsAndDefaults) {
  Image image;
  // 49 words fill 53 slots: words 0 to 21 go to slots 0 to 21, slots 22 to 25 hold a fixed 224,
  // and words 22 to 48 go to slots 26 to 52, so slot 52 is 1048.
  for (int w = 0; w < 49; ++w) image.word(31976 + 2 * w, static_cast<std::uint16_t>(1000 + w));
  const auto widths = read_cave_widths(image.bytes());
  EXPECT_EQ(widths[0], 1000);
  EXPECT_EQ(widths[21], 1021);
  for (int s = 22; s <= 25; ++s) EXPECT_EQ(widths[s], 224);
  EXPECT_EQ(widths[26], 1022);
  EXPECT_EQ(widths[52], 1048);
  // 49 words need data up to 31976 + 98 = 32074, so ending at 32073 cuts the last byte.
  image.end_at(32073);
  expect_exe_error([&] { read_cave_widths(image.bytes()); }, "read past end of executable");
}

TEST(SfxInstruments, ThreeSets) {
  Image image;
  // The sets start at 32972, 33034 and 33096, 62 bytes apart, and slot 27 lies 54 bytes into a
  // set.
  image.word(32972, 1).word(32972 + 54, 2).word(33034, 3).word(33096 + 54, 4);
  const SfxInstruments s = read_sfx_instruments(image.bytes());
  EXPECT_EQ(s.sets[0][0], 1);
  EXPECT_EQ(s.sets[0][27], 2);
  EXPECT_EQ(s.sets[1][0], 3);
  EXPECT_EQ(s.sets[2][27], 4);
  // 33150 is where slot 27 of set 2 starts, so ending there cuts that word.
  image.end_at(33150);
  expect_exe_error([&] { read_sfx_instruments(image.bytes()); }, "read past end of executable");
}

TEST(InstallExeTables, FillsWidthsScoresAndCatalog) {
  Image image;
  // Slot 0 comes from 31976 and slot 53 from 32916, with 32916 + 18, nine words on, feeding slot
  // 62; slot 22 still gets the fixed 224.
  image.word(31976, 300).word(32916, 50).word(32916 + 18, 500);
  // Set 2 from 33096 feeds the catalog: slot 0 becomes the modulator's first value, slot 26 the
  // modulator waveform and slot 27 the carrier waveform.
  image.word(33096, 9).word(33096 + 52, 3).word(33096 + 54, 2);
  install_exe_tables(image.bytes());
  EXPECT_EQ(cave_widths[0], 300);
  EXPECT_EQ(cave_widths[22], 224);
  EXPECT_EQ(cave_widths[53], 50);
  EXPECT_EQ(cave_widths[62], 500);
  EXPECT_EQ(sfx_names(), (std::vector<std::string>{"SFX_HIT", "SFX_JUMP_APEX", "SFX_GENERIC"}));
  const SfxCatalogEntry* hit = find_sfx("SFX_HIT");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->instrument_set, 2);
  EXPECT_EQ(hit->modulator[0], 9);
  EXPECT_EQ(hit->modulator_waveform, 3);
  EXPECT_EQ(hit->carrier_waveform, 2);
  EXPECT_EQ(find_sfx("SFX_NONE"), nullptr);
}

TEST(InstallExeTables, TruncatedExecutableKeepsThePreviousWidths) {
  Image good;
  good.word(31976, 288);
  // cave_widths is shared state, so a good install first gives a known value to compare against
  // after each failed one.
  install_exe_tables(good.bytes());
  ASSERT_EQ(cave_widths[0], 288);
  // 32073 cuts the first width block, 32500 lies between the blocks and 32935 cuts the word at
  // 32934; in each case slot 0 stays 288, so the first block is not written when a later width
  // read fails.
  for (std::int64_t end : {32074 - 1, 32500, 32935}) {
    Image cut;
    cut.word(31976, 111).end_at(end);
    expect_exe_error([&] { install_exe_tables(cut.bytes()); }, "read past end of executable");
    EXPECT_EQ(cave_widths[0], 288) << end;
  }
}

TEST(InstallExeTables, AllZeroWidthsAreRefusedAndKeepThePreviousTables) {
  Image good;
  good.word(31976, 288);
  install_exe_tables(good.bytes());
  // An all-zero image throws kExeBlankCaveWidths and leaves the earlier widths in place.
  expect_exe_error([&] { install_exe_tables(Image().bytes()); }, kExeBlankCaveWidths);
  EXPECT_EQ(cave_widths[0], 288);
  // One cave with a width is enough, the last one included.
  Image last;
  // Word 48 lands in slot 52, as traced in the CaveWidths test.
  last.word(31976 + 2 * 48, 240);
  install_exe_tables(last.bytes());
  EXPECT_EQ(cave_widths[52], 240);
}

TEST(InstallExeTables, InstrumentFailureKeepsTheNewWidths) {
  Image image;
  // The widths fit before 33000 but the instrument sets do not, and the new width 199 stays:
  // widths are installed before the instrument read, and its failure does not undo them.
  image.word(31976, 199).end_at(33000);
  expect_exe_error([&] { install_exe_tables(image.bytes()); }, "read past end of executable");
  EXPECT_EQ(cave_widths[0], 199);
}

}  // namespace
}  // namespace vardoke::prepare
