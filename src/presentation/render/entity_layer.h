#pragma once
// The moving part of a platform frame: every entity with its type's drawing rules, the level's
// special objects, and last the player with its hurt blink and club swing. Drawing changes no game
// state: the club countdown stays with the frame step.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/level/level_render_assets.h"
#include "presentation/render/render_target.h"
#include "systems/systems_state.h"

namespace vardoke::presentation {

// One row of the club swing overlay: offset from the player and sprite.
struct ClubOverlay {
  std::int32_t dx = 0, dy = 0;
  std::size_t sprite = 0;
};
// The overlay for club_flag 1 or 2, with or without the axe; null for any other club_flag.
const ClubOverlay* club_overlay(std::int32_t club_flag, bool axe);

// Entities, special objects and, with draw_player, the player. Before the player the target's clip
// columns become its player clip columns and stay so.
void draw_entities(RenderTarget& target, const systems::SystemsState& state, const LevelRenderAssets& assets,
                   bool draw_player);

// The hurt blink over the player at (x, y).
void draw_hurt_marker(RenderTarget& target, const systems::SystemsState& state, const LevelRenderAssets& assets,
                      float x, float y);

// A sprite drawn again one screen half away, for things crossing the widescreen margins.
struct WrappedSpriteContext {
  const std::vector<formats::Sprite>* sprites = nullptr;
  std::span<const formats::Rgb> palette;
  RenderTarget* target = nullptr;
  bool left = false;   // draw at x - 128
  bool right = false;  // draw at x + 128
};
void draw_sprite_wrapped(const WrappedSpriteContext& context, std::int32_t sprite, float x, float y, bool flip);

}  // namespace vardoke::presentation
