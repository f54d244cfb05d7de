#pragma once
// The classic status line of a platform level in the sprite font: score, food gauge, lives, time,
// the energy label and bar, and the two level-start sprites.
#include <span>
#include <vector>

#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/render/sprite_text.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// Nothing without a font. In text mode (the HD HUD draws the status line) only the start sprites.
// The state is only read.
void draw_level_hud(FrameBuffer& frame, const systems::SystemsState& state, const SpriteFont& font,
                    const std::vector<formats::Sprite>& sprites, std::span<const formats::Rgb> palette,
                    bool text_mode);

}  // namespace vardoke::presentation
