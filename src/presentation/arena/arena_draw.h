#pragma once
// The drawing of the three boss arenas into a render target: the arena picture, the bosses, their
// projectiles and the player, in native 320x200 arena pixels (the target scales them and offsets them
// by its widescreen margin). Every sprite index outside its sheet is skipped.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/arena/boss_assets.h"
#include "presentation/render/render_target.h"
#include "systems/arena_player.h"
#include "systems/l2_boss.h"
#include "systems/l4_boss.h"
#include "systems/l6_boss.h"

namespace vardoke::presentation {

// A position in arena pixels.
struct ArenaPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The sprite of a sheet when the index lies inside it, else nothing drawn.
void draw_sheet_sprite(RenderTarget& target, const std::vector<formats::Sprite>& sheet, std::int32_t index,
                       Palette palette, float x, float y, bool flip = false);

// A 320x200 RGBA picture over the whole target: upscaled once per content on an HD target.
void draw_arena_picture(RenderTarget& target, const std::vector<std::uint8_t>& picture);
// The working arena frame.
void draw_boss_background(RenderTarget& target, const BossAssets& assets);

// The two palettes of the player: A lights the club's dark green, B (while dropping in) also turns the
// skin dark red. Each is a copy of the given palette; the last two make them into the given vectors.
std::vector<formats::Rgb> arena_palette_a(std::span<const formats::Rgb> palette);
std::vector<formats::Rgb> arena_palette_b(std::span<const formats::Rgb> palette);
void draw_arena_player(RenderTarget& target, const systems::ArenaPlayer& player,
                       const std::vector<formats::Sprite>& sheet, std::span<const formats::Rgb> palette);

void draw_l2_arena(RenderTarget& target, const BossAssets& assets, const systems::ArenaPlayer& player,
                   const systems::L2BossState& boss);
void draw_l4_arena(RenderTarget& target, const BossAssets& assets, const systems::ArenaPlayer& player,
                   const systems::L4BossState& boss);
void draw_l6_arena(RenderTarget& target, const BossAssets& assets, const systems::ArenaPlayer& player,
                   const systems::L6BossState& boss);
// The T-Rex beaten, frame k of the 18: odd and even frames alternate its pose; the player at p.
void draw_l2_victory(RenderTarget& target, const BossAssets& assets, ArenaPoint p, std::int32_t frame);
// The Triceratops and the player riding off (at the integer positions, no spring, no player sprite).
void draw_l4_rideoff(RenderTarget& target, const BossAssets& assets, const systems::ArenaPlayer& player,
                     const systems::L4BossState& boss);
// The Giant's fall over a picture: the player coming down (on the ground line from y 160) and the head.
void draw_l6_victory(RenderTarget& target, const std::vector<std::uint8_t>& picture, const BossAssets& assets,
                     const systems::ArenaPlayer& player, const systems::L6BossState& boss);
// The level-6 sprites over an HD or widescreen frame and during the fade: the falling head, the
// player and the head's phase.
void draw_l6_overlay(RenderTarget& target, const BossAssets& assets, const systems::ArenaPlayer& player,
                     const systems::L6BossState& boss);

}  // namespace vardoke::presentation
