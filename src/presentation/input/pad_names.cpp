#include "presentation/input/pad_names.h"

#include <SDL.h>

#include "presentation/input/pad_name_tables.h"

namespace vardoke::presentation {

std::string pad_glyph_label(const std::string& name, int family) {
  if (family < kPadGlyphXbox || family > kPadGlyphPlayStation) family = kPadGlyphXbox;
  for (const PadFaceButton& face : kPadFaceButtons) {
    if (name != face.name) continue;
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

std::optional<int> detect_pad_glyph_family() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return std::nullopt;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (SDL_IsGameController(i) == SDL_FALSE) continue;
    // Only a controller the session has opened counts; merely plugged-in devices are not asked.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (pad == nullptr) continue;
    return pad_glyph_family_for_type(static_cast<int>(SDL_GameControllerGetType(pad)));
  }
  return std::nullopt;
}

}  // namespace vardoke::presentation
