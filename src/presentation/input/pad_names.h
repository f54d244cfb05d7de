#pragma once
// The game-controller buttons a player can bind, and the text a menu shows for each: the glyph on the
// button for the controller family at hand (the bottom face button reads "A" on an Xbox pad, "B" on a
// Nintendo pad and "Cross" on a PlayStation pad).
#include <optional>
#include <string>
#include <vector>

namespace vardoke::presentation {

struct PadState;

inline constexpr int kPadGlyphXbox = 0;
inline constexpr int kPadGlyphNintendo = 1;
inline constexpr int kPadGlyphPlayStation = 2;

// The 12 bindable buttons in SDL's names: "a", "b", "x", "y", "leftshoulder", "rightshoulder",
// "lefttrigger", "righttrigger", "back", "start", "leftstick", "rightstick".
const std::vector<std::string>& pad_button_names();

// The menu label of a button name in a glyph family: the face buttons as "A - bottom" (Xbox),
// "B - bottom" (Nintendo) or "Cross" (PlayStation); shoulders, triggers, sticks, "back" and "start" as
// "L1" ... "R3", "Select", "Start" in every family. Any other name comes back unchanged; a family
// outside 0 to 2 is read as Xbox.
std::string pad_glyph_label(const std::string& name, int family);

// The glyph family of an SDL game-controller type (SDL_GameControllerType as an int): Xbox 360 and
// Xbox One 0, Nintendo Switch Pro 1, PS3, PS4 and PS5 2; none for any other type.
std::optional<int> pad_glyph_family_for_type(int controller_type);

// The family of the session's open game controller; none without one (or without `pad`) or when its
// type has no family.
std::optional<int> detect_pad_glyph_family(const PadState* pad);

}  // namespace vardoke::presentation
