#pragma once
// The levels of the synthetic game: every screen's tiles and objects, the caves and secret areas,
// the monster records and the other tables of the executable, and the collision tables. They are
// laid out so that each rule of a platform level can be reached in a few hundred ticks:
//  - the ordinary floor is row 170 (the hero stands at y 141); screen numbers are drawn as digits;
//  - level 1: stairs (screen 2), caves 0-3 (screens 3, 7, 15, 16), secret-area pits (screens 5, 14),
//    a water gap with a fish (8), balloons (9) and a platform (10), screen 11 with a floor of its
//    own at row 160 that never collides; exit on screen 18;
//  - level 3: caves 4-7, the warp ledge of screen 9 (row 105), the shaft of screens 10-12 with
//    vines, a staircase up to row 97 on screen 16 and a monster-free screen 17 for the descent;
//  - level 5: caves 8-11 and 22 (default width), the flyer ledges of screens 9 (row 45) and 18
//    (row 31, reached by stairs);
//  - level 7: caves 12-15, holes in screens 5 and 6, the special door of screen 9 (cave 1000), the
//    bridges of screens 10-12 and the warp ledge of screen 18 (row 156).
#include <vector>

#include "support/dur_writer.h"
#include "support/exe_writer.h"

namespace vardoke::testkit {

ExeModel synthetic_exe_model();
// LEVEL1.DUR … LEVEL7.DUR (the same runs for every level).
std::vector<std::vector<DurRun>> synthetic_collision_records(int level);

inline constexpr int kStandardFloorRow = 170;
inline constexpr int kStandY = kStandardFloorRow - 29;

}  // namespace vardoke::testkit
