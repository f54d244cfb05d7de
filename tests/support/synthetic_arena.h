#pragma once
// The boss arenas of the synthetic game: RING.PC1 with the HUD the arena acts on, and the boss sheets
// with the sprites the arena drawing uses (the hero's poses, the bosses' parts, projectiles, the
// springboard, the launch pad and the victory pictures), numbered boxes elsewhere.
#include <string>
#include <vector>

#include "support/mat_writer.h"
#include "support/pc1_writer.h"

namespace vardoke::testkit {

// The HUD of RING.PC1: the boss's health bar in rows 0..5, columns 272..317, drawn in a green brighter
// than its red and blue; "LIVES" and "ENERGY" in white in rows 0..8; rows 9..17 a plain band.
inline constexpr int kRingBarFirst = 272;
inline constexpr int kRingBarLast = 317;
inline constexpr int kRingHudRows = 18;

// RING.PC1 with its own palette: entry 5 is (48, 32, 24) and entry 13 (0, 24, 8) in six bits, the
// colours the arena drawing recognises in the hero.
Pc1Picture synthetic_ring_picture();

// L2SPR.MAT, L4SPR.MAT or L6SPR.MAT (by level 2, 4, 6): 64 sprites.
inline constexpr int kSyntheticBossSprites = 64;
std::vector<MatSprite> synthetic_boss_sheet(int level);

// ELEML2.MAT: sprite 0 is the T-Rex's body, the rest numbered.
std::vector<MatSprite> synthetic_l2_elements();

// H1.MAT .. H4.MAT (n 1..4): the Giant's head, its punch poses and, in H4, its fist.
std::vector<MatSprite> synthetic_giant_sheet(int n);

}  // namespace vardoke::testkit
