#pragma once
// The seven display levels and the internal levels (the numbers of the game files) they stand for,
// and the four platform levels: which archive members make each one, where its object lists lie in
// the executable, and where the player starts.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vardoke::systems {
struct SystemsState;
}

namespace vardoke::presentation {

struct LevelRow {
  std::int32_t level = 0;            // internal level 1, 3, 5 or 7
  std::string_view background;       // PC1, empty for none
  bool background_flag = false;      // has-background on surface screens
  std::string_view tiles;            // MAT
  std::string_view extra_tiles;      // MAT, empty for none
  std::string_view sprites;          // MAT
  std::string_view cave_tiles;       // MAT, empty for none
  std::string_view collision;        // DUR
  std::int64_t objects = 0;          // data offset of the level's object lists
  std::int32_t start_x = 0;
  std::int32_t start_y = 0;
  std::int32_t exit_screen = 0;      // the screen whose exit asks for full food
};

inline constexpr std::int32_t kLastDisplayLevel = 7;
// The lives a god-mode run starts every level and fight with.
inline constexpr std::int32_t kGodLives = 99;

// The internal level of a display level 1 to 7; 0 for anything else.
std::int32_t internal_level_for(std::int32_t display_level);

// Internal levels 2, 4 and 6 are boss arenas; their display numbers are the same.
bool is_boss_level(std::int32_t internal_level);

// The internal level that a platform level's display number (1, 3, 5, 7) stands for; 0 for the
// boss levels and anything else.
std::int32_t platform_internal_level(std::int32_t display_level);

// The row of an internal level; none for the boss levels and anything else.
std::optional<LevelRow> find_level_row(int level);

// Whether the player is on a platform level's exit screen without the food its exit asks for: the
// classic picture shows the "not enough food" sign then, the HD overlay its banner.
bool food_short_at_exit(const systems::SystemsState& state);

inline constexpr std::string_view kFontSheetName = "CHARSET1.MAT";
inline constexpr std::string_view kLevel3CaveTilesName = "GROT3.MAT";
inline constexpr std::string_view kBandPictureName = "FOND7.PC1";
inline constexpr std::string_view kEndingPictureName = "THEEND.PC1";

}  // namespace vardoke::presentation
