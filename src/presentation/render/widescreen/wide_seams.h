#pragma once
// The game's screens were laid out one at a time; once the surroundings of a screen are shown (the
// widescreen margins, slides) the cuts show: tiles that overhang one screen and are missing on the
// next, and rows of equal tiles that stop a little before an edge and go on a little after it. These
// pure rules find the overhanging tiles, fill such gaps and say which screens lie side by side.
#include <cstdint>
#include <utility>
#include <vector>

#include "formats/sprite.h"
#include "presentation/level/level_render_assets.h"

namespace vardoke::presentation {

// Every draw with a tile of positive width that crosses the screen's right edge (x <= 319 and
// x + w > 320) or its left edge (x < 0 and x + w > 0), in order, coordinates unchanged.
std::vector<TileDraw> edge_crossing_draws(const std::vector<TileDraw>& draws, const std::vector<formats::Sprite>& sheet,
                                          bool right_edge);

// Fills for runs of equal tiles that end shortly before the right edge of screen A and resume shortly
// after the left edge of screen B (the screen to its right). Only the draws from index a_first of `a`
// and b_first of `b` take part (the screens' own placements); the fills are in A's coordinates.
std::vector<TileDraw> bridge_tile_runs(const std::vector<TileDraw>& a, std::int32_t a_first,
                                       const std::vector<TileDraw>& b, std::int32_t b_first,
                                       const std::vector<formats::Sprite>& sheet);

// The screens shown left and right of a surface screen (-1 for none): none in caves, secret areas or
// on levels other than 1, 3, 5 and 7, and none across the pairs that do not join.
std::pair<std::int32_t, std::int32_t> neighbour_screens(std::int32_t level, std::int32_t screen, bool secret,
                                                        std::int32_t screen_count);

}  // namespace vardoke::presentation
