/*
 * Holds, for each factor from 2 to 6, the cells of the five shapes xBRZ paints into one block, as
 * constant tables that xbrz_shapes hands out by factor. Each cell is {row, col, m, n} in the
 * bottom-right frame of a factor × factor block, blending by m/n, or taking the colour outright
 * when n is kSet. Each steep table is its shallow table with row and column swapped. Each both
 * table holds every cell of the shallow and steep tables, with its own weight where the two
 * overlap.
 */
#include "enhance/xbrz_shapes.h"

namespace vardoke::enhance {
namespace {

constexpr std::uint8_t kSet = 0;  // n == 0 marks a cell that takes the colour outright

// In the 2×2 block, (1, 1) is the corner cell: the shallow shape blends the cell beside it by 1/4
// and the corner itself by 3/4, and the steep shape does the same with row and column swapped.
constexpr XbrzCell kShallow2[] = {{1, 0, 1, 4}, {1, 1, 3, 4}};
constexpr XbrzCell kSteep2[] = {{0, 1, 1, 4}, {1, 1, 3, 4}};
// The corner cell, blended by 3/4 in both the shallow and the steep shape, gets 5/6 when both
// apply.
constexpr XbrzCell kBoth2[] = {{1, 0, 1, 4}, {0, 1, 1, 4}, {1, 1, 5, 6}};
constexpr XbrzCell kDiagonal2[] = {{1, 1, 1, 2}};
// The corner shape touches only the corner cell here, at 21/100. Its weight grows with the factor:
// 45, 68, 86 and 97 hundredths at factors 3 to 6.
constexpr XbrzCell kCorner2[] = {{1, 1, 21, 100}};

// From factor 3 on, cells at the far corner take the colour outright, such as (2, 2) here. The 1/4
// and 3/4 blends move out along the edge.
constexpr XbrzCell kShallow3[] = {{2, 0, 1, 4}, {1, 2, 1, 4}, {2, 1, 3, 4}, {2, 2, 1, kSet}};
constexpr XbrzCell kSteep3[] = {{0, 2, 1, 4}, {2, 1, 1, 4}, {1, 2, 3, 4}, {2, 2, 1, kSet}};
constexpr XbrzCell kBoth3[] = {{2, 0, 1, 4}, {0, 2, 1, 4}, {2, 1, 3, 4}, {1, 2, 3, 4}, {2, 2, 1, kSet}};
constexpr XbrzCell kDiagonal3[] = {{1, 2, 1, 8}, {2, 1, 1, 8}, {2, 2, 7, 8}};
constexpr XbrzCell kCorner3[] = {{2, 2, 45, 100}};

constexpr XbrzCell kShallow4[] = {{3, 0, 1, 4}, {2, 2, 1, 4}, {3, 1, 3, 4},
                                  {2, 3, 3, 4}, {3, 2, 1, kSet}, {3, 3, 1, kSet}};
constexpr XbrzCell kSteep4[] = {{0, 3, 1, 4}, {2, 2, 1, 4}, {1, 3, 3, 4},
                                {3, 2, 3, 4}, {2, 3, 1, kSet}, {3, 3, 1, kSet}};
// (2, 2), blended by 1/4 in both the shallow and the steep shape, gets 1/3 here. A cell set
// outright in either shape stays set, such as (3, 2), which is set in shallow and 3/4 in steep.
constexpr XbrzCell kBoth4[] = {{3, 0, 1, 4}, {0, 3, 1, 4},    {3, 1, 3, 4},    {1, 3, 3, 4},
                               {2, 2, 1, 3}, {3, 2, 1, kSet}, {2, 3, 1, kSet}, {3, 3, 1, kSet}};
constexpr XbrzCell kDiagonal4[] = {{3, 2, 1, 2}, {2, 3, 1, 2}, {3, 3, 1, kSet}};
constexpr XbrzCell kCorner4[] = {{3, 3, 68, 100}, {3, 2, 9, 100}, {2, 3, 9, 100}};

constexpr XbrzCell kShallow5[] = {{4, 0, 1, 4},    {3, 2, 1, 4},    {2, 4, 1, 4},    {4, 1, 3, 4},   {3, 3, 3, 4},
                                  {4, 2, 1, kSet}, {4, 3, 1, kSet}, {4, 4, 1, kSet}, {3, 4, 1, kSet}};
constexpr XbrzCell kSteep5[] = {{0, 4, 1, 4},    {2, 3, 1, 4},    {4, 2, 1, 4},    {1, 4, 3, 4},   {3, 3, 3, 4},
                                {2, 4, 1, kSet}, {3, 4, 1, kSet}, {4, 4, 1, kSet}, {4, 3, 1, kSet}};
// Here the overlap (3, 3), blended by 3/4 in both shallow and steep, gets 2/3 instead.
constexpr XbrzCell kBoth5[] = {{0, 4, 1, 4},    {2, 3, 1, 4},    {1, 4, 3, 4},    {4, 0, 1, 4},
                               {3, 2, 1, 4},    {4, 1, 3, 4},    {3, 3, 2, 3},    {2, 4, 1, kSet},
                               {3, 4, 1, kSet}, {4, 4, 1, kSet}, {4, 2, 1, kSet}, {4, 3, 1, kSet}};
constexpr XbrzCell kDiagonal5[] = {{4, 2, 1, 8}, {3, 3, 1, 8}, {2, 4, 1, 8},
                                   {4, 3, 7, 8}, {3, 4, 7, 8}, {4, 4, 1, kSet}};
constexpr XbrzCell kCorner5[] = {{4, 4, 86, 100}, {4, 3, 23, 100}, {3, 4, 23, 100}};

constexpr XbrzCell kShallow6[] = {{5, 0, 1, 4},    {4, 2, 1, 4},    {3, 4, 1, 4},    {5, 1, 3, 4},
                                  {4, 3, 3, 4},    {3, 5, 3, 4},    {5, 2, 1, kSet}, {5, 3, 1, kSet},
                                  {5, 4, 1, kSet}, {5, 5, 1, kSet}, {4, 4, 1, kSet}, {4, 5, 1, kSet}};
constexpr XbrzCell kSteep6[] = {{0, 5, 1, 4},    {2, 4, 1, 4},    {4, 3, 1, 4},    {1, 5, 3, 4},
                                {3, 4, 3, 4},    {5, 3, 3, 4},    {2, 5, 1, kSet}, {3, 5, 1, kSet},
                                {4, 5, 1, kSet}, {5, 5, 1, kSet}, {4, 4, 1, kSet}, {5, 4, 1, kSet}};
constexpr XbrzCell kBoth6[] = {{0, 5, 1, 4},    {2, 4, 1, 4},    {1, 5, 3, 4},    {3, 4, 3, 4},
                               {5, 0, 1, 4},    {4, 2, 1, 4},    {5, 1, 3, 4},    {4, 3, 3, 4},
                               {2, 5, 1, kSet}, {3, 5, 1, kSet}, {4, 5, 1, kSet}, {5, 5, 1, kSet},
                               {4, 4, 1, kSet}, {5, 4, 1, kSet}, {5, 2, 1, kSet}, {5, 3, 1, kSet}};
constexpr XbrzCell kDiagonal6[] = {{5, 3, 1, 2},    {4, 4, 1, 2},    {3, 5, 1, 2},
                                   {4, 5, 1, kSet}, {5, 5, 1, kSet}, {5, 4, 1, kSet}};
constexpr XbrzCell kCorner6[] = {{5, 5, 97, 100}, {4, 5, 42, 100}, {5, 4, 42, 100}, {5, 3, 6, 100}, {3, 5, 6, 100}};

// One row per factor from 2 to 6. Its five spans follow the field order of XbrzShapes: shallow,
// steep, steep_and_shallow, diagonal, corner.
const XbrzShapes kShapes[] = {
    {kShallow2, kSteep2, kBoth2, kDiagonal2, kCorner2}, {kShallow3, kSteep3, kBoth3, kDiagonal3, kCorner3},
    {kShallow4, kSteep4, kBoth4, kDiagonal4, kCorner4}, {kShallow5, kSteep5, kBoth5, kDiagonal5, kCorner5},
    {kShallow6, kSteep6, kBoth6, kDiagonal6, kCorner6},
};

}  // namespace

// Factor 2 is element 0 and factor 6 is element 4, so the caller must keep the factor in 2 to 6.
const XbrzShapes& xbrz_shapes(int factor) { return kShapes[factor - 2]; }

}  // namespace vardoke::enhance
