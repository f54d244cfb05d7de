#pragma once
// Loading one platform level (internal levels 1, 3, 5 and 7) from a game folder into a `Loaded`.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "presentation/level/loaded.h"

namespace vardoke::presentation {

// An archive member's bytes by exact name, or null when there is none.
using MemberLookup = std::function<const std::vector<std::uint8_t>*(std::string_view)>;

// Loads the level and enters its start screen. Any exception becomes the stderr line
// "game: failed to parse game files in <folder>: <reason>" and false.
bool load_level(const std::filesystem::path& game_folder, Loaded& level, int internal_level, int start_screen);

// The steps of `load_level` without the catch: false (no message) when the level has no row or a
// needed file is missing; format errors are thrown.
bool load_level_impl(const std::filesystem::path& game_folder, Loaded& level, int internal_level, int start_screen);

// Font, background, tile sheets, sprite sheet and status band. False when a required member is missing.
bool load_level_graphics(Loaded& level, const std::vector<std::uint8_t>& exe, const MemberLookup& lookup, int internal_level);

// Tile table, collision table, object lists, monster tables and the ending picture. False when the
// collision table is missing.
bool load_level_layout(Loaded& level, const std::vector<std::uint8_t>& exe, const MemberLookup& lookup, int internal_level);

// Builds every entity list, sets the level-start state and returns the screen to enter.
std::int32_t place_level_start(Loaded& level, int internal_level, int start_screen);

// The status band of a picture at least 320x9: its first nine rows as RGBA, transparent where a pixel
// has the top-left pixel's index. Empty for any other picture.
std::vector<std::uint8_t> cut_status_band(const formats::Pc1Image& picture);

}  // namespace vardoke::presentation
