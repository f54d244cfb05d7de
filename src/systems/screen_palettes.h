#pragma once
// The fixed 16-colour palettes of the screens that do not take their background picture's palette.
#include <array>

#include "formats/rgb.h"

namespace vardoke::systems {

using FixedPalette = std::array<formats::Rgb, 16>;

extern const FixedPalette kSecretAreaPalette;
extern const FixedPalette kLevel3SurfacePalette;
// Level-3 caves and level-3 screens 10 and 11.
extern const FixedPalette kLevel3CavePalette;
extern const FixedPalette kLevel5CavePalette;
extern const FixedPalette kLevel7CavePalette;
// Level-1 caves, and the caves of any level without a palette of its own.
extern const FixedPalette kLevel1CavePalette;

// The cave palette of a level.
const FixedPalette& cave_palette(int level);

}  // namespace vardoke::systems
