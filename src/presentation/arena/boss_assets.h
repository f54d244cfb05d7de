#pragma once
// What a boss arena is drawn from: the arena picture (which already holds the HUD with the boss's
// health bar), the boss's sprite sheet, the player's sheet, the font and the extra sheets of levels 2
// and 6. The health bar is shown by blacking out columns of the picture's HUD as the boss loses health.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/archive_set.h"
#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/level/level_loading.h"

namespace vardoke::presentation {

inline constexpr std::int32_t kArenaWidth = 320;
inline constexpr std::int32_t kArenaHeight = 200;
inline constexpr std::size_t kArenaRgbaBytes = std::size_t{kArenaWidth} * kArenaHeight * 4;

struct BossAssets {
  std::vector<std::uint8_t> arena_picture;  // 320 x 200 RGBA of RING.PC1, never changed after loading
  std::vector<std::uint8_t> arena_frame;    // the working copy with the darkened health columns
  std::vector<formats::Sprite> boss_sheet;  // L2SPR.MAT, L4SPR.MAT or L6SPR.MAT
  std::vector<formats::Sprite> l2_elements; // ELEML2.MAT, level 2 only
  std::array<std::vector<formats::Sprite>, 4> giant_sheets;  // H1..H4.MAT, level 6 only
  std::vector<formats::Sprite> font;        // CHARSET1.MAT
  std::vector<formats::Rgb> arena_palette;  // RING.PC1's, entry 5 patched on levels 2 and 4
  std::vector<formats::Sprite> player_sheet;    // L1SPR.MAT
  std::vector<formats::Rgb> player_palette;     // FOND1.PC1's; empty when it is missing
  // Raised whenever the arena frame changes, so that pictures made from it know to be made again.
  std::uint32_t frame_version = 0;

  // Paints rows 0..5 of the column in the arena frame opaque black; columns outside 0..319 are ignored.
  void darken_column(std::int32_t column);
  // The pristine picture again, with the given columns dark (none for an HD HUD that draws the bar).
  void reset_frame(const std::vector<std::int32_t>& dark_columns);
};

// The colour levels 2 and 4 give palette entry 5.
inline constexpr formats::Rgb kArenaPatchedColour5 = {130, 0, 32};

// Loads the arena of a level (2, 4, anything else means 6) from the game's archives. Fails with the
// missing member when RING.PC1, CHARSET1.MAT or the boss sheet is not there, and with the damaged
// member when a picture or sheet does not read, a sheet that is there holds no sprite with a visible
// pixel, or the arena's sheets (font, boss sheet, level-2 elements, level-6 heads) hold more sprite
// pixels than a level's may; the optional members that are missing (the player's sheet, FOND1.PC1 for
// its palette, the extra sheets) stay empty and are listed in the report's `absent`; an archive that
// was found but did not read fails the load as a damaged game.
// Prints nothing: `describe_arena_load_failure` gives what a runner prints.
[[nodiscard]] LevelLoadReport load_boss_assets(const formats::ArchiveSet& archives, std::int32_t level,
                                               BossAssets& out);

// The lines a runner prints for a failed load (empty for a success), as `describe_level_load_failure`
// gives them: "PROGRAM: FILE[: MEMBER]: reason".
std::string describe_arena_load_failure(const LevelLoadReport& report);

}  // namespace vardoke::presentation
