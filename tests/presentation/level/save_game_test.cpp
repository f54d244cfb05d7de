/*
 * Tests the save file from capture to restore. capture_save_state turns a Loaded level into a
 * SaveState: a 328-byte header of little-endian 4-byte slots, the live entity snapshots and the
 * stored per-screen lists. serialize_save_state and parse_save_bytes convert it to bytes and back,
 * and parse rejects damaged or out-of-range files. apply_save_state loads a save into a freshly
 * built level, including the random generator. write_save_file and read_save_file put the same
 * bytes on disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "core/game_rng.h"
#include "support/temp_dir.h"
#include "presentation/level/level_loading.h"
#include "presentation/level/loaded_fixture.h"
#include "presentation/level/save_state.h"
#include "presentation/level/screen_entry.h"

namespace vardoke::presentation {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads four bytes at at, low byte first; at + 4 must lie within b. The result is reinterpreted as
// signed, so 0xFFFFFFFF reads as -1.
std::int32_t i32_at(const Bytes& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
  return static_cast<std::int32_t>(u);
}
// Writes the low four bytes of v, low byte first. Taking a 64-bit value lets the table pass both
// negative numbers and 0xFFFFFFFF.
void put_i32(Bytes& b, std::size_t at, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}
// Writes all eight bytes, for the 64-bit score at 248 and next-life value at 256.
void put_i64(Bytes& b, std::size_t at, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}

// A level with entities on screens 0 and 2, a cave and a secret area, standing on screen 0.
class SaveGame : public ::testing::Test {
 protected:
  SaveGame() { build(L); }
  // Also used by tests that build a second level, so both start from the same objects and the same
  // generator state.
  static void build(Loaded& level) {
    testing::make_level(level, 1);
    level.objects = {{{3, {10, 20}}, {4, {30, 40}}}, {}, {{2, {1, 2}}, {19, {5, 0, 150}}}};
    level.cave_objects = {{{21, {4, 100, 120}}}};
    level.secret_objects = {{{7, {5, 6, 1, 1}}}};
    // Reset before entering the screen, so two builds reach the same generator state and their
    // captures can compare equal.
    core::reset_game_rng();
    enter_screen(level, place_level_start(level, 1, 0));
  }
  // L refers to the object owner_ holds. Members initialise in declaration order, so owner_ must
  // stay declared before L.
  std::unique_ptr<Loaded> owner_ = std::make_unique<Loaded>();
  Loaded& L = *owner_;
};

TEST_F(SaveGame, DefaultHeaderHoldsTheDefaultState) {
  SaveHeader h;
  // Pre-filling with 0xEE makes any byte that default_save_header leaves unwritten show up in the
  // checks below.
  h.fill(0xEE);
  default_save_header(h);
  const Bytes b(h.begin(), h.end());
  EXPECT_EQ(0, std::memcmp(b.data(), "VASV", 4));
  // Version 3, the only one parse accepts; the rejection table turns version 2 away.
  EXPECT_EQ(3, i32_at(b, 4));
  EXPECT_EQ(1, i32_at(b, 8));
  EXPECT_EQ(0, i32_at(b, 12));
  struct Row { std::size_t at; std::int32_t value; };
  // Slot n of the header sits at 16 + 4n. Row 260 is the upper half of the 64-bit next-life value
  // that starts at 256. Row 324, the internal level, matches the display level 1 at offset 8.
  for (const Row& r : {Row{16, 40}, Row{20, 100}, Row{40, 20}, Row{84, 200}, Row{108, 10}, Row{132, 3},
                       Row{136, 40}, Row{140, 100}, Row{148, -1}, Row{152, -1}, Row{168, 0}, Row{172, 199},
                       Row{180, 99}, Row{192, -1}, Row{212, -1}, Row{240, -100}, Row{256, 10000}, Row{260, 0},
                       Row{312, 17}, Row{316, 1}, Row{320, 0}, Row{324, 1}}) {
    EXPECT_EQ(r.value, i32_at(b, r.at)) << "offset " << r.at;
  }
}

// A one-byte state field fills only the first byte of its 4-byte slot and the other three are
// zero. That is why 0xAB reads back as 171 and not as a negative number.
TEST_F(SaveGame, ByteFieldsFillTheFirstByteOfTheirSlot) {
  L.state.transition_request = 0xAB;
  L.state.respawn_carried = 1;
  L.state.player_sprite = 97;
  L.state.score = -5;
  const SaveState save = capture_save_state(L, 1);
  const Bytes b(save.header.begin(), save.header.end());
  EXPECT_EQ(0xAB, i32_at(b, 92));  // slot 19: the other three bytes are zero
  EXPECT_EQ(1, i32_at(b, 156));    // slot 35
  EXPECT_EQ(97, i32_at(b, 164));   // slot 37, the last of the block
  // -5 widened to 64 bits puts -1 in the upper word and -5 in the lower word.
  EXPECT_EQ(-1, i32_at(b, 252));   // the i64 score widened with its sign
  EXPECT_EQ(-5, i32_at(b, 248));
}

TEST_F(SaveGame, FileLayoutAndRoundTrip) {
  L.state.screen_changed = 0;
  L.state.score = 123456;
  L.state.food_count = 7;
  const SaveState save = capture_save_state(L, 1);
  // The two live entities of screen 0, the current screen.
  ASSERT_EQ(2u, save.entities.size());
  // Lists: screens 0 (empty while current), 1, 2, the cave (1000) and the secret area (2000).
  ASSERT_EQ(5u, save.screens.size());
  EXPECT_EQ(0, save.screens[0].key);
  EXPECT_TRUE(save.screens[0].entities.empty());
  EXPECT_EQ(1000, save.screens[3].key);
  EXPECT_EQ(2000, save.screens[4].key);
  EXPECT_EQ(0, save.current_key);

  const Bytes bytes = serialize_save_state(save);
  // The 328-byte header is followed by a header-size word, the entity count and two 100-byte
  // snapshots. Next come the screen count, then for each screen a key and count (8 bytes) plus 100
  // bytes per entity, and finally the current key. That totals 984 bytes.
  const std::size_t expected = 328 + 4 + 4 + 2 * 100 + 4 + (8 + 0) + (8 + 0) + (8 + 200) + (8 + 100) + (8 + 100) + 4;
  ASSERT_EQ(expected, bytes.size());
  // The word after the header repeats the header size, followed by the entity count and then the
  // first snapshot, whose first word is the type.
  EXPECT_EQ(328, i32_at(bytes, 328));
  EXPECT_EQ(2, i32_at(bytes, 332));
  EXPECT_EQ(3, i32_at(bytes, 336));  // first snapshot's type
  const std::optional<SaveState> back = parse_save_bytes(bytes);
  ASSERT_TRUE(back);
  // Comparing whole SaveState values means every captured field must come back unchanged through
  // the bytes.
  EXPECT_EQ(save, *back);
}

TEST_F(SaveGame, ApplyRestoresStateGeneratorAndEntities) {
  L.state.entities[0].hits = 1;
  L.state.entities[1].x = 77;
  L.state.food_count = 12;
  L.state.player_x = 150;
  L.state.carried = 1;
  L.state.timer_bonus_flash = 60;
  L.state.player_pose_frames = 5;  // presentation: not saved
  // Leaving screen 0 stores its edited live entities in its list, and entering it again below
  // brings them back. Screen 2's stored list gets its second entity's changed state in between.
  enter_screen(L, 2);
  L.state.entities[1].state = 1;  // the fire
  enter_screen(L, 0);
  // The fresh level resets the generator before apply. Finding this value afterwards shows the
  // generator state comes from the save.
  core::set_game_rng_state(0xDEADBEEF);
  const SaveState save = capture_save_state(L, 1);

  auto fresh_owner = std::make_unique<Loaded>();
  Loaded& fresh = *fresh_owner;
  build(fresh);
  core::reset_game_rng();
  apply_save_state(save, fresh);
  EXPECT_EQ(0xDEADBEEFu, core::game_rng_state());
  EXPECT_EQ(12, fresh.state.food_count);
  EXPECT_EQ(150, fresh.state.player_x);
  EXPECT_EQ(1, fresh.state.carried);
  EXPECT_EQ(60, fresh.state.timer_bonus_flash);
  EXPECT_EQ(0, fresh.state.player_pose_frames);
  EXPECT_EQ(0, fresh.current_key);
  ASSERT_EQ(2u, fresh.state.entities.size());
  EXPECT_EQ(1, fresh.state.entities[0].hits);
  EXPECT_EQ(77, fresh.state.entities[1].x);
  // Lists of screens that are not current are restored too, not only the live entities.
  EXPECT_EQ(1, fresh.screen_entities[2][1].state);
  // A second capture of the restored level equals the original's, so apply keeps everything
  // capture records.
  EXPECT_EQ(capture_save_state(L, 1), capture_save_state(fresh, 1));
}

// A saved snapshot whose type differs from the entity spawned in its slot is not applied. The
// freshly spawned entity keeps its own values, while the slot with a matching type takes the saved
// x.
TEST_F(SaveGame, ApplyEntersTheSavedScreenAndSkipsChangedTypes) {
  enter_screen(L, 2);
  L.state.entities[0].x = 99;
  L.state.entities[1].x = 98;
  SaveState save = capture_save_state(L, 1);
  save.entities[1].type = 4;  // an object list of another game version
  auto fresh_owner = std::make_unique<Loaded>();
  Loaded& fresh = *fresh_owner;
  build(fresh);
  apply_save_state(save, fresh);
  EXPECT_EQ(2, fresh.state.screen);
  EXPECT_EQ(2, fresh.current_key);
  EXPECT_EQ(99, fresh.state.entities[0].x);
  EXPECT_EQ(5, fresh.state.entities[1].x);  // as spawned
}

TEST_F(SaveGame, FileWriteAndRead) {
  testkit::TempDir dir;
  const auto path = dir.path() / kSaveFileName;
  const SaveState save = capture_save_state(L, 1);
  ASSERT_TRUE(write_save_file(path, save));
  // Writing leaves no temporary file next to the save.
  EXPECT_TRUE(testkit::temporaries_beside(path).empty());
  const std::optional<SaveState> back = read_save_file(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(save, *back);
  EXPECT_FALSE(read_save_file(dir.path() / "missing.sav"));
}

// name labels the failure and becomes the test name; damage edits a valid file in place.
struct Rejection {
  const char* name;
  std::function<void(Bytes&)> damage;
};

class SaveRejections : public SaveGame, public ::testing::WithParamInterface<Rejection> {};

// Every rejection starts from the same serialised capture at save level 1.
Bytes valid_file(const Loaded& level) { return serialize_save_state(capture_save_state(level, 1)); }

TEST_P(SaveRejections, Rejected) {
  Bytes bytes = valid_file(L);
  // The undamaged bytes must parse, so a rejection below can only come from the damage.
  ASSERT_TRUE(parse_save_bytes(bytes));
  GetParam().damage(bytes);
  EXPECT_FALSE(parse_save_bytes(bytes)) << GetParam().name;
}

// Header bytes per slot: slot n lies at 16 + n * kSlot.
constexpr std::size_t kSlot = 4;
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kI32Min = std::numeric_limits<std::int32_t>::min();
// Past this a stepped value, or the difference of two, could overflow 32 bits.
constexpr std::int32_t kMagnitude = 1 << 29;
// The current-screen list holds two snapshots; the screen list follows them.
constexpr std::size_t kScreenCountAt = 328 + 4 + 4 + 200;

// Each case changes one thing in a valid file and parse must refuse it. Several bounds sit one
// step past values that AcceptsTheLimits shows are accepted: screen 3000 against 2999, door
// sequence 4004 against 4003, screen count 4097 against 4096, and 2^29 + 1 against 2^29. Display
// level 3 with internal level 3 is refused, while display 3 with internal 5 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveRejections,
    ::testing::Values(
        Rejection{"shorter than the header", [](Bytes& b) { b.resize(327); }},
        Rejection{"magic", [](Bytes& b) { b[3] = 'X'; }},
        Rejection{"version 2", [](Bytes& b) { put_i32(b, 4, 2); }},
        Rejection{"no header-size word", [](Bytes& b) { b.resize(328); }},
        Rejection{"header-size word 329", [](Bytes& b) { put_i32(b, 328, 329); }},
        Rejection{"only the header-size word", [](Bytes& b) { b.resize(332); }},
        Rejection{"save level 0", [](Bytes& b) { put_i32(b, 8, 0); }},
        Rejection{"save level 8", [](Bytes& b) { put_i32(b, 8, 8); }},
        Rejection{"save level of a boss fight", [](Bytes& b) { put_i32(b, 8, 2); }},
        Rejection{"internal level 0", [](Bytes& b) { put_i32(b, 324, 0); }},
        Rejection{"internal level not the display level's",
                  [](Bytes& b) { put_i32(b, 8, 3); put_i32(b, 324, 3); }},
        Rejection{"screen 3000", [](Bytes& b) { put_i32(b, 168, 3000); }},
        Rejection{"screen -1", [](Bytes& b) { put_i32(b, 168, -1); }},
        Rejection{"score above 32 bits", [](Bytes& b) { put_i64(b, 248, kI32Max + 1); }},
        Rejection{"score below 32 bits", [](Bytes& b) { put_i64(b, 248, kI32Min - 1); }},
        Rejection{"next life above 32 bits", [](Bytes& b) { put_i64(b, 256, kI32Max + 1); }},
        Rejection{"next life below 32 bits", [](Bytes& b) { put_i64(b, 256, kI32Min - 1); }},
        Rejection{"cave index 1000", [](Bytes& b) { put_i32(b, 192, 1000); }},
        Rejection{"cave index -2", [](Bytes& b) { put_i32(b, 192, -2); }},
        Rejection{"secret index 1000", [](Bytes& b) { put_i32(b, 212, 1000); }},
        Rejection{"respawn cave -2", [](Bytes& b) { put_i32(b, 16 + 33 * kSlot, -2); }},
        Rejection{"respawn secret 1000", [](Bytes& b) { put_i32(b, 16 + 34 * kSlot, 1000); }},
        Rejection{"respawn screen 3000", [](Bytes& b) { put_i32(b, 16 + 32 * kSlot, 3000); }},
        Rejection{"cave return screen -1", [](Bytes& b) { put_i32(b, 196, -1); }},
        Rejection{"secret return screen 3000", [](Bytes& b) { put_i32(b, 216, 3000); }},
        Rejection{"club swing 3", [](Bytes& b) { put_i32(b, 16 + 12 * kSlot, 3); }},
        Rejection{"club swing -1", [](Bytes& b) { put_i32(b, 16 + 12 * kSlot, -1); }},
        Rejection{"walk frame 6", [](Bytes& b) { put_i32(b, 16 + 9 * kSlot, 6); }},
        Rejection{"door sequence -1", [](Bytes& b) { put_i32(b, 228, -1); }},
        Rejection{"door sequence past the special exit", [](Bytes& b) { put_i32(b, 228, 4004); }},
        Rejection{"entity count past the end", [](Bytes& b) { put_i32(b, 332, 100); }},
        Rejection{"entity count 2^32 - 1", [](Bytes& b) { put_i32(b, 332, 0xFFFFFFFF); }},
        Rejection{"player x past 2^29", [](Bytes& b) { put_i32(b, 16, kMagnitude + 1); }},
        Rejection{"hazard y below -2^29", [](Bytes& b) { put_i32(b, 296, -kMagnitude - 1); }},
        Rejection{"snapshot x past 2^29", [](Bytes& b) { put_i32(b, 336 + 1 * 4, kMagnitude + 1); }},
        Rejection{"snapshot anim -1", [](Bytes& b) { put_i32(b, 336 + 11 * 4, -1); }},
        Rejection{"snapshot bird pass 4", [](Bytes& b) { put_i32(b, 336 + 20 * 4, 4); }},
        Rejection{"snapshot bird step -1", [](Bytes& b) { put_i32(b, 336 + 21 * 4, -1); }},
        Rejection{"screen count missing", [](Bytes& b) { b.resize(kScreenCountAt); }},
        Rejection{"screen count 4097", [](Bytes& b) { put_i32(b, kScreenCountAt, 4097); }},
        Rejection{"screen list cut short", [](Bytes& b) { b.resize(b.size() - 50); }},
        Rejection{"screen entity count past the end",
                  [](Bytes& b) { put_i32(b, kScreenCountAt + 4 + 4, 0x7FFFFFFF); }},
        Rejection{"current key missing", [](Bytes& b) { b.resize(b.size() - 1); }}),
    [](const ::testing::TestParamInfo<Rejection>& info) {
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // an underscore. For example, "entity count 2^32 - 1" becomes "entity_count_2_32___1".
      std::string name;
      // The cast keeps std::isalnum away from negative char values, which it is not defined for.
      for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// The largest screen count parse allows is 4096.
TEST_F(SaveGame, AcceptsTheLimits) {
  SaveState save = capture_save_state(L, 1);
  save.screens.assign(4096, ScreenSnapshot{});
  EXPECT_TRUE(parse_save_bytes(serialize_save_state(save)));

  // Display levels 3 and 5 pair with internal levels 5 and 3, and levels 1 and 7 with themselves.
  // Each pair is tried with every other checked field set to its extreme accepted value.
  for (const auto& [display, internal] : {std::pair{1, 1}, {3, 5}, {5, 3}, {7, 7}}) {
    Bytes b = valid_file(L);
    put_i32(b, 8, display);
    put_i32(b, 324, internal);
    put_i32(b, 168, 2999);
    put_i64(b, 248, kI32Min);
    put_i64(b, 256, kI32Max);
    put_i32(b, 228, 4003);
    put_i32(b, 16, kMagnitude);
    put_i32(b, 296, -kMagnitude);
    put_i32(b, 336 + 1 * 4, -kMagnitude);
    EXPECT_TRUE(parse_save_bytes(b)) << display;
  }
  Bytes extra = valid_file(L);
  extra.push_back(0);  // a save ends with its current key: anything after it is damage
  std::string problem;
  // This overload of parse_save_bytes also reports why a file was refused.
  EXPECT_FALSE(parse_save_bytes(extra, problem));
  EXPECT_EQ(problem, "damaged (bytes after the end of the save)");
}

}  // namespace
}  // namespace vardoke::presentation
