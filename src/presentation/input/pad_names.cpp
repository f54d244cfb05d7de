/*
 * Builds the menu labels for controller buttons from the face-button and fixed-label tables, and
 * maps SDL's controller type to a glyph family index. detect_pad_glyph_family reads the open
 * controller's type; pad_glyph_label then uses the family to pick one of each face button's three
 * glyphs.
 */
#include "presentation/input/pad_names.h"

#include <SDL.h>

#include "presentation/input/pad_state.h"
#include "presentation/input/pad_name_tables.h"

namespace vardoke::presentation {

std::string pad_glyph_label(const std::string& name, int family) {
  // The clamp keeps face.glyphs[family] inside its three entries.
  if (family < kPadGlyphXbox || family > kPadGlyphPlayStation) family = kPadGlyphXbox;
  for (const PadFaceButton& face : kPadFaceButtons) {
    if (name != face.name) continue;
    // Example: "b" in family 1 gives "A - right", and in family 2 gives "Circle".
    const std::string glyph = face.glyphs[family];
    // PlayStation symbols name no letter that could sit elsewhere, so they need no position.
    if (family == kPadGlyphPlayStation) return glyph;
    return glyph + " - " + face.position;
  }
  for (const PadFixedLabel& fixed : kPadFixedLabels) {
    if (name == fixed.name) return fixed.label;
  }
  return name;
}

std::optional<int> pad_glyph_family_for_type(int controller_type) {
  // Any type not listed in a case yields nullopt.
  switch (static_cast<SDL_GameControllerType>(controller_type)) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return kPadGlyphXbox;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return kPadGlyphNintendo;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return kPadGlyphPlayStation;
    default: return std::nullopt;
  }
}

std::optional<int> detect_pad_glyph_family(const PadState* pad) {
  if (pad == nullptr || pad->open == nullptr) return std::nullopt;
  return pad_glyph_family_for_type(static_cast<int>(SDL_GameControllerGetType(pad->open)));
}

}  // namespace vardoke::presentation
