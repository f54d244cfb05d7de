/*
 * Builds the model of the synthetic executable's rule tables. A LevelBuilder gives each of a
 * level's 19 screens its number in digit tiles and a bush or tree. The level functions then chain
 * Screen calls to add floors, decorations and objects, and finish() turns the screens into
 * parallel lists of tiles and objects. synthetic_exe_model gathers the four levels with the cave
 * lists, secret areas, monster records, level 3 cave tiles, cave widths, food scores and effect
 * instruments. synthetic_collision_records gives the tile collision runs written as each level's
 * DUR member.
 */
#include "support/synthetic_levels.h"

#include "support/synthetic_art.h"

namespace vardoke::testkit {
namespace {

using P = std::vector<std::int16_t>;

// One screen's tile placements and object list. Every builder returns *this so the level functions
// can chain calls.
struct Screen {
  std::vector<ExeTile> tiles;
  ExeScreenObjects objects;

  // Places a tile every 32 pixels while x < x1. For example, 0..320 gives ten tiles at 0, 32, …,
  // 288, and 96..224 gives four tiles at 96, 128, 160 and 192.
  Screen& floor(int row, int x0, int x1, int tile_number = tile::kFloor) {
    for (int x = x0; x < x1; x += 32) tiles.push_back({tile_number, x, row, 0});
    return *this;
  }
  Screen& deco(int tile_number, int x, int y, int flags = 0) {
    tiles.push_back({tile_number, x, y, flags});
    return *this;
  }
  // `type` is the object kind number, and `params` are its raw 16-bit values in the order that
  // kind reads them.
  Screen& add(int type, P params) {
    objects.push_back({type, std::move(params)});
    return *this;
  }
  // Objects by kind; y values are where the hit tests meet a hero standing at `kStandY`.
  Screen& stairs(int x, int bottom, int top) { return add(1, {P::value_type(x), P::value_type(bottom), P::value_type(top)}); }
  Screen& vine(int x, int bottom, int top) { return add(25, {P::value_type(x), P::value_type(bottom), P::value_type(top)}); }
  Screen& peak(int x) { return add(2, {P::value_type(x), 160}); }
  // Levels 5 and 7 get eggs at y 154; levels 1 and 3 get them at 150.
  Screen& egg(int x, int level) { return add(3, {P::value_type(x), P::value_type(level >= 5 ? 154 : 150), 0}); }
  Screen& rock(int x) { return add(4, {P::value_type(x), kStandY + 2, 0}); }
  Screen& ghost(int x) { return add(5, {P::value_type(x), kStandY, 0, 0, 0}); }
  Screen& hidden_food(int x, int kind) { return add(6, {P::value_type(x), kStandY, P::value_type(kind), 0}); }
  // Twelve values: state, respawns, x, y, four zeros, dir, then three zeros. `type` is the monster
  // type, which also keys its record in synthetic_exe_model.
  Screen& monster(int type, int state, int respawns, int x, int dir, int y = kStandY) {
    return add(type, {P::value_type(state), P::value_type(respawns), P::value_type(x), P::value_type(y), 0, 0, 0, 0,
                      P::value_type(dir), 0, 0, 0});
  }
  // `cave` indexes ExeModel::caves.
  Screen& cave_door(int x, int cave, int y = kStandY) { return add(18, {P::value_type(x), P::value_type(y), P::value_type(cave)}); }
  Screen& fire(int x) { return add(19, {P::value_type(x), 0, 150}); }
};

struct LevelBuilder {
  int level;
  std::vector<Screen> screens;

  // Every level has exactly 19 screens, numbered 0..18.
  explicit LevelBuilder(int n) : level(n), screens(19) {
    for (int s = 0; s < 19; ++s) {
      // The screen number in digit tiles, and a bush or a tree.
      if (s >= 10) screens[s].deco(tile::kDigit0 + s / 10, 16, 24);
      screens[s].deco(tile::kDigit0 + s % 10, 32, 24);
      // Odd screens get a tree at y 122; even screens get a bush at y 154. The x is rounded down
      // to a multiple of 16. For screen 3: 48 + 111 = 159, which becomes a tree at 144 with flags
      // 3.
      screens[s].deco(s % 2 ? tile::kTree : tile::kBush, (48 + (s * 37) % 200) & ~15, s % 2 ? 122 : 154, s % 16);
    }
  }
  // Screen i's tiles and objects land at the same index in the two lists.
  ExeLevelModel finish() const {
    ExeLevelModel model;
    model.level = level;
    for (const Screen& s : screens) {
      model.screens.push_back(s.tiles);
      model.objects.push_back(s.objects);
    }
    return model;
  }
};

ExeLevelModel level1() {
  LevelBuilder b(1);
  auto& s = b.screens;
  for (int i = 0; i < 19; ++i) {
    // Screens 5 and 14 get split floors below, screen 8 a floor with a gap at 128..192, and screen
    // 11 a floor at row 160.
    if (i == 5 || i == 14 || i == 8 || i == 11) continue;
    s[i].floor(kStandardFloorRow, 0, 320);
  }
  s[0].egg(60, 1).egg(220, 1).hidden_food(150, 0);
  s[1].monster(10, 0, 2, 200, 1).egg(80, 1).egg(260, 1);
  // A three-tile platform at row 90 (x 160, 192, 224), stairs at x 140 from standing height up to
  // 61, and an egg added raw at y 70 on the platform.
  s[2].floor(90, 160, 256).stairs(140, kStandY, 61).add(3, {200, 70, 0}).peak(60);
  s[3].cave_door(200, 0).rock(100).egg(40, 1);
  s[4].monster(11, 3, 0, 220, 1).fire(90).egg(150, 1);
  s[5].floor(190, 0, 96).floor(kStandardFloorRow, 96, 320).egg(200, 1).egg(260, 1);
  s[6].monster(12, 0, 0, 220, 1).add(15, {300, 120, 0, 0, kStandY, 120, kStandY, 110}).egg(60, 1);
  s[7].cave_door(230, 1).ghost(120).egg(60, 1);
  s[8].floor(kStandardFloorRow, 0, 128).floor(kStandardFloorRow, 192, 320).add(9, {150, 0, 0, 0}).monster(13, 3, 1, 240, 1);
  // The two balloon frames are stored one above kBalloonFrames.
  s[9].add(8, {270, 100, P::value_type(kBalloonFrames[0] + 1), 286, 96, P::value_type(kBalloonFrames[1] + 1)})
      .add(14, {0, 180, 130, 0, 0, 0})
      .egg(60, 1);
  s[10].add(16, {100, 150, 0, 110, 160, 1, 1}).egg(240, 1);
  s[11].floor(160, 0, 320).egg(120, 1).egg(200, 1);
  s[12].hidden_food(120, 3).egg(240, 1);
  s[13].peak(150).rock(230).egg(60, 1);
  s[14].floor(190, 0, 96).floor(kStandardFloorRow, 96, 320).egg(240, 1);
  s[15].cave_door(200, 2).monster(10, 3, 1, 100, 0).egg(270, 1);
  s[16].cave_door(160, 3).fire(240).egg(60, 1);
  s[17].monster(12, 3, 0, 200, 1).egg(60, 1).egg(100, 1);
  s[18].egg(80, 1).egg(160, 1).deco(tile::kSign, 272, 154);
  return b.finish();
}

ExeLevelModel level3() {
  LevelBuilder b(3);
  auto& s = b.screens;
  for (int i = 0; i < 19; ++i) {
    // Screens 10, 11 and 17 build their own floors below.
    if (i == 10 || i == 11 || i == 17) continue;
    s[i].floor(kStandardFloorRow, 0, 320);
  }
  s[0].egg(220, 3).hidden_food(60, 1);
  s[1].monster(26, 0, 1, 200, 1).egg(80, 3);
  s[2].monster(27, 3, 0, 220, 1).add(28, {100, kStandY + 7, 0});
  s[3].cave_door(200, 4).add(24, {100, 150, 0, 0});
  s[4].add(29, {160, 130, 0}).egg(60, 3);
  s[5].add(30, {0, 200, 60, 0, 0}).egg(60, 3);
  s[6].cave_door(160, 5).add(28, {250, kStandY + 7, 0});
  s[7].vine(120, kStandY, 61).floor(90, 128, 224).egg(260, 3);
  s[8].cave_door(220, 6).peak(120).rock(60);
  s[9].floor(105, 96, 160).vine(96, kStandY, 77).egg(240, 3);
  s[10].floor(188, 96, 224).vine(140, 159, -4);
  // Two floors on one screen: a low one at row 193 and a high one at row 58, joined by the vine.
  s[11].floor(193, 96, 224).floor(58, 0, 192).vine(150, 164, 30);
  s[12].floor(79, 0, 320).egg(200, 3);
  s[13].cave_door(100, 7).monster(26, 3, 0, 240, 1);
  s[14].ghost(150).egg(260, 3);
  s[15].monster(27, 0, 0, 200, 1).egg(80, 3);
  s[16].floor(97, 256, 320).stairs(240, kStandY, 69).egg(100, 3);
  // What the player rides down into screen 18: screen 17's first sixteen placements, the floor and
  // a short trunk of trees below it (trees have no collision, so the merged screen 18 stands on the
  // floor alone).
  s[17].floor(97, 0, 320);
  // Six trees in two columns (x 144 and 160) at y 121, 143 and 165, all below the floor at row 97.
  for (int k = 0; k < 6; ++k) s[17].deco(tile::kTree, 144 + 16 * (k % 2), 121 + 22 * (k / 2));
  s[18].egg(100, 3).deco(tile::kSign, 272, 154);
  return b.finish();
}

ExeLevelModel level5() {
  LevelBuilder b(5);
  auto& s = b.screens;
  // Every level 5 screen has the standard floor; screens 9 and 18 add raised platforms over it.
  for (int i = 0; i < 19; ++i) s[i].floor(kStandardFloorRow, 0, 320);
  s[0].egg(220, 5).hidden_food(60, 2);
  s[1].monster(33, 0, 1, 200, 1).egg(80, 5);
  s[2].monster(34, 3, 0, 220, 1).rock(100);
  s[3].cave_door(200, 8).add(31, {0, 0, 0, 0, 1}).egg(60, 5);
  s[4].add(32, {0, 200, 130, 0, 0, 0}).fire(80);
  s[5].cave_door(160, 9).peak(240);
  s[6].ghost(150).egg(260, 5);
  s[7].cave_door(220, 10).monster(33, 3, 0, 100, 0);
  // Cave 22 is the only one reached from here whose list follows the level 7 caves in the table.
  s[8].cave_door(100, 22).egg(200, 5);
  // A four-tile platform at row 45 (x 192..288), reached by stairs that climb to 17.
  s[9].floor(45, 192, 320).stairs(176, kStandY, 17).egg(60, 5);
  s[12].egg(200, 5);
  s[13].cave_door(200, 11).monster(34, 0, 0, 100, 0);
  s[15].egg(80, 5).egg(160, 5);
  s[18].floor(31, 128, 320).stairs(108, kStandY, 3).egg(60, 5);
  return b.finish();
}

ExeLevelModel level7() {
  LevelBuilder b(7);
  auto& s = b.screens;
  for (int i = 0; i < 19; ++i) {
    if (i == 5 || i == 6) continue;
    // Screens 10–12 stand on a floor at row 160; screens 5 and 6 get floors with gaps below.
    s[i].floor(i >= 10 && i <= 12 ? 160 : kStandardFloorRow, 0, 320);
  }
  s[0].egg(220, 7).hidden_food(60, 4);
  s[1].monster(38, 0, 1, 200, 1).egg(80, 7);
  s[2].monster(39, 3, 0, 220, 1).add(37, {100, 153});
  s[3].cave_door(200, 12).add(35, {300, 20, 0, 0, 0, 0, 0, 0});
  s[4].add(36, {0, 0, 0, 0, 280, 40}).egg(60, 7);
  s[5].floor(kStandardFloorRow, 0, 128).floor(kStandardFloorRow, 224, 320);
  s[6].floor(kStandardFloorRow, 0, 96).floor(kStandardFloorRow, 192, 320);
  s[7].cave_door(200, 13).egg(80, 7);
  s[8].rock(150).peak(240);
  s[9].cave_door(200, 1000).egg(80, 7);
  s[13].cave_door(200, 14).ghost(100);
  s[15].cave_door(160, 15).monster(38, 3, 0, 240, 1);
  s[16].egg(80, 7).egg(200, 7);
  s[18].floor(156, 192, 320).stairs(176, kStandY, 128).egg(60, 7);
  return b.finish();
}

// A cave list: the sign back to the surface and what the cave holds.
ExeScreenObjects cave(int exit_screen, int exit_x, std::vector<ExeObjectModel> contents) {
  // The exit sign always comes first, at standing height, followed by the cave's contents in the
  // given order.
  ExeScreenObjects objects{{21, {P::value_type(exit_screen), P::value_type(exit_x), kStandY}}};
  for (auto& o : contents) objects.push_back(std::move(o));
  return objects;
}
ExeObjectModel power_up(int x, int kind) { return {20, {P::value_type(x), 160, P::value_type(kind), 1}}; }
ExeObjectModel spider(int x) { return {22, {P::value_type(x), 0, 60}}; }
ExeObjectModel bat(int x) { return {23, {P::value_type(x), 100, 0, 0, 0}}; }
ExeObjectModel secret_food(int x, int kind) { return {7, {P::value_type(x), 160, P::value_type(kind), 1}}; }

// `first` is the type's block of ten frames: stun uses first, wake first + 2, walk first + 4 and
// run first + 8. Type 13 is stunned after one knock-back and the others after two; only type 27
// sets the turn xor.
std::array<std::int32_t, 21> monster_record(int type) {
  const int first = synthetic_monster_sprite_block(type);
  // size, reach right, probe dx, probe dy, (unused), reach left, (unused), stun, wake, walk, run,
  // knock-backs before a stun, turn xor, eight walk frame offsets.
  return {16, 30, 20, 29, 0, 28, 0, first, first + 2, first + 4, first + 8, type == 13 ? 1 : 2, type == 27 ? 1 : 0,
          0, 1, 2, 3, 0, 1, 2, 3};
}

}  // namespace

ExeModel synthetic_exe_model() {
  ExeModel m;
  // The order 1, 3, 5, 7 is the order of the level models in the model.
  m.levels = {level1(), level3(), level5(), level7()};
  // Caves 0–3 belong to level 1, 4–7 to level 3, 8–11 to level 5 and 12–15 to level 7. Caves 16–21
  // hold only a sign to screen 0 at x 100, and cave 22 is reached from level 5's screen 8.
  m.caves.resize(23);
  // Level 1.
  m.caves[0] = cave(3, 230, {power_up(100, 0), bat(150)});
  m.caves[1] = cave(7, 260, {power_up(60, 1), power_up(110, 2), power_up(160, 3)});
  m.caves[2] = cave(15, 230, {power_up(90, 4), power_up(140, 5), spider(200)});
  m.caves[3] = cave(16, 190, {bat(100), power_up(60, 7)});
  // Level 3 (its caves end at x 183).
  m.caves[4] = cave(3, 230, {power_up(120, 0)});
  m.caves[5] = cave(6, 190, {spider(140)});
  m.caves[6] = cave(8, 250, {bat(120)});
  m.caves[7] = cave(13, 130, {power_up(140, 5)});
  // Level 5.
  m.caves[8] = cave(3, 230, {power_up(100, 4), spider(160)});
  m.caves[9] = cave(5, 190, {bat(120)});
  m.caves[10] = cave(7, 250, {power_up(100, 3)});
  m.caves[11] = cave(13, 230, {power_up(100, 1)});
  // Level 7.
  m.caves[12] = cave(3, 230, {power_up(100, 2), bat(160)});
  m.caves[13] = cave(7, 230, {spider(120)});
  m.caves[14] = cave(13, 230, {power_up(120, 0)});
  m.caves[15] = cave(15, 190, {power_up(80, 5)});
  for (int i = 16; i < 22; ++i) m.caves[static_cast<std::size_t>(i)] = cave(0, 100, {});
  m.caves[22] = cave(8, 130, {power_up(100, 2)});  // a cave of the default width

  // Two secret areas of seven and six foods, 40 pixels apart at y 160. Their kinds cover 0..9 and
  // then start again.
  m.secret_areas = {
      {secret_food(40, 0), secret_food(80, 1), secret_food(120, 2), secret_food(160, 3), secret_food(200, 4),
       secret_food(240, 5), secret_food(280, 6)},
      {secret_food(60, 7), secret_food(100, 8), secret_food(140, 9), secret_food(180, 0), secret_food(220, 1),
       secret_food(260, 2)},
  };

  // The ten monster types placed on the level screens, each with a record built from its sprite
  // block.
  for (int type : {10, 11, 12, 13, 26, 27, 33, 34, 38, 39}) m.monsters[type] = monster_record(type);
  // Type 26's second record names its sprites directly (160, 162, 180, 182) instead of taking them
  // from a sprite block.
  m.second_monsters[26] = {16, 30, 20, 29, 0, 28, 0, 160, 162, 180, 182, 2, 0, 0, 1, 0, 1, 0, 1, 0, 1};

  // Level 3's caves: a floor at row 188 (the hero enters standing at y 159) and hanging rocks; the
  // second table (even cave screens) adds a ledge.
  for (int t = 0; t < 2; ++t) {
    auto& tiles = m.level3_caves[static_cast<std::size_t>(t)];
    // Tile numbers in these tables are one above the tile:: constants. Ten floor tiles cover x
    // 0..288.
    for (int x = 0; x < 320; x += 32) tiles.push_back({tile::kFloor + 1, x, 188, 0});
    if (t == 1) tiles.push_back({tile::kLedge + 1, 128, 150, 0});
    // Filler pads each table to exactly 32 entries: 22 for the first table and 21 for the second,
    // which has the ledge. It cycles through the stored numbers, with x = 16·(3k mod 20) in
    // 0..304, y alternating 0 and 8, and flags k mod 4.
    for (int k = 0; tiles.size() < 32; ++k) {
      static constexpr int kStored[] = {30, 29, 20, 5};
      tiles.push_back({kStored[k % 4], 16 * ((k * 3) % 20), (k % 2) * 8, k % 4});
    }
  }

  const std::int32_t widths[16] = {200, 240, 288, 160, 180, 180, 180, 150, 200, 160, 240, 200, 200, 240, 200, 160};
  // The first 16 widths come from the table; the rest cycle through 192, 208, 224 and 240 (i = 17
  // gives 208).
  for (int i = 0; i < 53; ++i) m.cave_widths[static_cast<std::size_t>(i)] = i < 16 ? widths[i] : 192 + (i % 4) * 16;
  // Widths 22..25 are then overridden to 224.
  for (int i = 22; i <= 25; ++i) m.cave_widths[static_cast<std::size_t>(i)] = 224;
  // Ten scores, the five values 10..500 given twice, so kinds k and k + 5 score the same.
  m.secret_food_scores = {10, 50, 100, 200, 500, 10, 50, 100, 200, 500};

  // Three distinct AdLib voices: a chime (set 0), a spring (set 1) and a thud (set 2). Each set is the
  // modulator's KSL, MULT, FB, AR, SL, EG, DR, RR, TL, AM, VIB, KSR, CON, the carrier's, then the two
  // waveforms; every operator attacks (AR above 0) so that each effect is heard.
  m.sfx_instruments[0] = {0, 4, 3, 15, 3, 0, 4, 5, 20, 0, 1, 0, 0, 0, 2, 0, 15, 4, 0, 3, 5, 0, 0, 1, 0, 0, 0, 0};
  m.sfx_instruments[1] = {0, 2, 0, 12, 4, 1, 4, 6, 10, 0, 1, 0, 0, 0, 1, 0, 13, 2, 1, 3, 6, 0, 0, 1, 0, 0, 2, 0};
  m.sfx_instruments[2] = {0, 1, 0, 15, 7, 0, 7, 8, 12, 0, 0, 0, 0, 0, 0, 0, 15, 9, 0, 5, 7, 0, 0, 0, 0, 0, 0, 1};
  return m;
}

// Every level gets the same 40 records. Only the floor, half floor, ledge and bridge tiles have
// runs, so every other tile, such as a tree, bush or digit, has no collision.
std::vector<std::vector<DurRun>> synthetic_collision_records(int /*level*/) {
  std::vector<std::vector<DurRun>> records(40);
  // The floor and ledge share one run. The half floor's last value is 16 and the bridge's is 64,
  // against the floor's 32.
  records[tile::kFloor] = {{0, 0, 32}};
  records[tile::kHalfFloor] = {{0, 0, 16}};
  records[tile::kLedge] = {{0, 0, 32}};
  records[tile::kBridge] = {{0, 0, 64}};
  return records;
}

}  // namespace vardoke::testkit
