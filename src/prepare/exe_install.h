#pragma once
// Installs the executable's process-wide tables: the cave widths (with the secret-area food scores
// after them) and the sound-effect catalog.
#include <array>
#include <cstdint>
#include <span>

#include "prepare/exe_variant.h"

namespace vardoke::prepare {

// Slots 0-52: cave widths in pixels (cave screen 100 + i uses slot i). Slots 53-62: the scores of the
// ten kinds of secret-area food. All 0 until the first successful install.
inline constexpr std::size_t kCaveWidthSlots = 63;
inline constexpr std::size_t kSecretFoodScoreSlot = 53;
extern std::array<std::int32_t, kCaveWidthSlots> cave_widths;

// Reads the widths and the ten scores and writes all 63 slots only when both reads succeed and some
// cave has a width (an executable whose widths are all zero throws kExeBlankCaveWidths); then
// reads the instrument settings and rebuilds the sound-effect catalog. Throws ExeTableError; a failure
// while reading the instruments leaves the new widths in place.
void install_exe_tables(const ExeImage& exe);

}  // namespace vardoke::prepare
