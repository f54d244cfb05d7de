/*
 * Draws the moving layer of a platform frame through a RenderTarget. draw_entities walks the
 * state's entities in vector order: it draws platforms from two level tiles and every other type
 * through draw_entity, then the level's special objects, and last, when asked, the player. A
 * Painter built per call pairs the target with the level assets and ignores any sprite index
 * outside the sheet, so a bad frame number draws nothing. Positions come from the smoothed fields
 * when the target's use_smooth is set, else from the integer state fields.
 */
#include "presentation/render/entity_layer.h"

#include <algorithm>
#include <array>

#include "core/entity.h"
#include "presentation/level/level_table.h"
#include "presentation/render/sprite_ids.h"

namespace vardoke::presentation {
namespace {

using core::EntityType;

constexpr std::int32_t kLevel3 = 3;
constexpr std::int32_t kLevel5 = 5;
constexpr std::int32_t kWrapDistance = 128;
constexpr std::int32_t kWingDx = 21;           // the carrier's second sprite
constexpr std::int32_t kHiddenFoodShift = 40;  // a revealed hidden food sits 40 pixels right
constexpr std::int32_t kPoseDx = 2;
constexpr std::int32_t kFullBrightness = 3;
constexpr std::size_t kMaxPaletteEntries = 256;  // sprite pixels index at most this many

bool is(const core::Entity& e, EntityType t) { return e.type == static_cast<std::uint8_t>(t); }

// The drawing pass over one state: the sheet, the palette and the target, with index checks.
struct Painter {
  RenderTarget& t;
  const LevelRenderAssets& a;

  bool valid(std::int64_t sprite) const { return sprite >= 0 && static_cast<std::size_t>(sprite) < a.sprites.size(); }
  // An empty palette argument means the level palette. draw_player passes a dimmed palette here,
  // which replaces the level palette for that one sprite only.
  void sprite(std::int64_t index, float x, float y, bool flip = false, Palette palette = {}) const {
    if (!valid(index)) return;
    t.draw_sprite(a.sprites[static_cast<std::size_t>(index)], palette.empty() ? Palette(a.palette) : palette, x, y,
                  flip);
  }
};

float f(std::int32_t v) { return static_cast<float>(v); }

// A platform is two tiles placed 16 pixels apart: 12 and 14 on level 3, 0 and 2 elsewhere. The
// size guard covers the higher index, so a level-3 tile set of 14 or fewer draws nothing. The
// height comes from param_d or its smoothed copy, not from the entity's y.
void draw_platform(const Painter& p, const systems::SystemsState& s, const core::Entity& e) {
  const bool level3 = s.level == kLevel3;
  if (p.a.tiles.size() <= (level3 ? 14u : 2u)) return;
  const float x = p.t.use_smooth ? e.smooth_x : f(e.x);
  const float y = p.t.use_smooth ? e.smooth_platform_y : f(e.param_d);
  p.t.draw_sprite(p.a.tiles[level3 ? 12 : 0], p.a.palette, x, y, false);
  p.t.draw_sprite(p.a.tiles[level3 ? 14 : 2], p.a.palette, x + 16, y, false);
}

void draw_entity(const Painter& p, const core::Entity& e) {
  if (!p.valid(e.frame)) return;
  const bool smooth = p.t.use_smooth;
  const float h = p.a.sprites[static_cast<std::size_t>(e.frame)].height;
  float x = smooth ? e.smooth_x : f(e.x);
  const float y = smooth ? e.smooth_y : f(e.y);
  // Stunned means probe_dy is positive and the shown frame is the stun frame or the one after it.
  // A stunned entity is drawn unmirrored.
  const bool stunned = e.probe_dy > 0 && e.stun_frame > 0 && (e.frame == e.stun_frame || e.frame == e.stun_frame + 1);
  float yd = y;
  // A nonzero aux takes precedence over the stun placement, so a stunned entity with aux set stays
  // unmirrored but is not raised and gets no stars.
  if (e.aux != 0) {
    yd = y + (smooth ? e.smooth_aux : f(e.aux));
  } else if (stunned) {
    // Raised so its bottom sits probe_dy below y: y 100, probe_dy 16 and height 24 give a top of
    // 92.
    yd = y + f(e.probe_dy) - h;
    // Stars show only in state 5 during its first 20 counts, on the second stun frame, at size_a -
    // 3 to the right and 8 pixels above.
    if (e.state == 5 && e.state_count < 20 && e.frame == e.stun_frame + 1 && p.a.sprites.size() > kStunStarsSprite) {
      p.sprite(kStunStarsSprite, x + f(e.size_a - 3), yd - 8);
    }
  }
  if (is(e, EntityType::HiddenFood) && e.state == 1) x += kHiddenFoodShift;
  // These foods are drawn with their bottom at y, which overrides any aux or stun offset.
  if (is(e, EntityType::SecretFood) || is(e, EntityType::FoodCave)) yd = y - h;
  const bool mirrored = e.flip != 0 && !stunned;
  const bool snake = is(e, EntityType::SnakeL3);
  // A snake with a nonnegative second_frame skips this draw. If second_frame is also out of range,
  // the branch below skips it too, and the snake draws nothing at all.
  if (!(snake && e.second_frame >= 0)) p.sprite(e.frame, x, yd, mirrored);
  if (is(e, EntityType::PteriyakiL7) && p.valid(e.second_frame)) {
    p.sprite(e.second_frame, f(e.second_x), f(e.second_y));
  }
  if (snake && p.valid(e.second_frame)) {
    p.sprite(e.second_frame, f(e.second_x), f(e.second_y));
    p.sprite(e.frame, f(e.second_x2), f(e.second_y2), mirrored);
  }
  // The shot is drawn at home_x/home_y without smoothing.
  if (p.valid(e.shot_frame)) p.sprite(e.shot_frame, f(e.home_x), f(e.home_y));
  if ((is(e, EntityType::Chimp) || is(e, EntityType::ChimpL5)) && e.param_e != 0 &&
      p.a.sprites.size() > kCarriedItemSprite) {
    p.sprite(kCarriedItemSprite, smooth ? e.smooth_item_x : f(e.param_f), smooth ? e.smooth_item_y : f(e.param_g));
  }
}

// Each object also checks the sheet size against its own sprite id. The secret exit sits at x 6,
// and at y 148 while launching, else at y 164. The food signs are left out when the HUD is HD.
void draw_special_objects(const Painter& p, const systems::SystemsState& s) {
  const bool smooth = p.t.use_smooth;
  const std::size_t n = p.a.sprites.size();
  if (s.secret_flag != 0 && n > kSecretExitSprite) p.sprite(kSecretExitSprite, 6, s.secret_launch ? 148 : 164);
  if (!p.a.hd_hud && food_short_at_exit(s) && n > kFoodSignRightSprite) {
    p.sprite(kFoodSignLeftSprite, 110, 100);
    p.sprite(kFoodSignRightSprite, 173, 100);
  }
  if (s.hazard_dir != 0 && n > kHazardSprite) {
    p.sprite(kHazardSprite, smooth ? s.smooth_hazard_x : f(s.hazard_x), smooth ? s.smooth_hazard_y : f(s.hazard_y));
  }
  // The projectile shares the hazard sprite and is mirrored when projectile_dir is 2.
  if (s.projectile_dir != 0 && n > kHazardSprite) {
    p.sprite(kHazardSprite, smooth ? s.smooth_projectile_x : f(s.projectile_x),
             smooth ? s.smooth_projectile_y : f(s.projectile_y), s.projectile_dir == 2);
  }
  for (const systems::ScorePopup& pop : s.popups) {
    if (pop.active) p.sprite(pop.sprite, smooth ? pop.smooth_x : f(pop.x), smooth ? pop.smooth_y : f(pop.y));
  }
  // The carrier is its body plus the wing sprite 21 pixels to the right.
  const auto carrier = [&](float x, float y) {
    if (n > kCarrierSprite) p.sprite(kCarrierSprite, x, y);
    if (n > kCarrierWingSprite) p.sprite(kCarrierWingSprite, x + kWingDx, y);
  };
  if (s.carrier_floating && n > kCarrierSprite) {
    const float x = smooth ? s.smooth_float_x : f(s.carrier_float_x);
    const float y = smooth ? s.smooth_float_y : f(s.carrier_float_y);
    // A floating carrier gets its wing only on level 5; other levels draw the body alone.
    if (s.level == kLevel5) carrier(x, y);
    else p.sprite(kCarrierSprite, x, y);
  }
  // On level 5, screen 12, the carrier is drawn while carrier_y is -29 or lower on screen.
  if (s.level == kLevel5 && s.screen == 12 && s.carrier_y >= -29) {
    carrier(smooth ? s.smooth_carrier_x : f(s.carrier_x), smooth ? s.smooth_carrier_y : f(s.carrier_y));
  }
}

bool never_mirrored(std::int32_t sprite) {
  return sprite == 38 || sprite == 39 || sprite == 44 || sprite == 45 || sprite == 46;
}

// The clip change below lasts after this returns. The carried cases return before the normal
// sprite and the club.
void draw_player(const Painter& p, const systems::SystemsState& s) {
  RenderTarget& t = p.t;
  t.clip_left = t.player_clip_left;
  t.clip_right = t.player_clip_right;
  const float px = t.use_smooth ? t.smooth_player_x : f(s.player_x);
  const float py = t.use_smooth ? t.smooth_player_y : f(s.player_y);
  const std::size_t n = p.a.sprites.size();
  const bool alive = s.death_flag == 0;
  if (s.carried && alive) {
    // Other levels fall through to the normal player drawing even when carried.
    if (s.level == 1 && n > kCarriedPlayerSprite) {
      p.sprite(kCarriedPlayerSprite, px, py - 30);
      draw_hurt_marker(t, s, p.a, px, py);
      return;
    }
    if (s.level == kLevel5) {
      p.sprite(kCarriedPlayerSprite, px, py);
      p.sprite(kCarrierWingSprite, px + kWingDx, py);
      draw_hurt_marker(t, s, p.a, px, py);
      return;
    }
  }
  // During an exit delay, fade or pending exit, the player is hidden except while the delay is
  // above 9 or the fade is 1 to 3, when the exit pose shows. For example, a delay of 5 with no
  // fade hides the player, the hurt marker and the club.
  const bool exit_running = (s.cave_exit_delay > 0 || s.exit_fade > 0 || s.cave_exit_pending) && alive;
  const bool exit_shown = exit_running && (s.cave_exit_delay > 9 || (s.exit_fade >= 1 && s.exit_fade <= 3));
  if (exit_running && !exit_shown) return;
  if (!p.valid(s.player_sprite)) return;

  std::int64_t sprite = s.player_sprite;
  std::int32_t dx = 0;
  std::int32_t brightness = kFullBrightness;
  // A negative death_flag still allows mirroring, though alive requires exactly 0.
  bool mirrored = s.facing_left != 0 && s.death_flag <= 0 && !never_mirrored(s.player_sprite);
  // The pose replaces the sprite with the exit pose, 2 pixels right and unmirrored.
  if ((s.player_pose_frames > 0 || exit_shown) && alive) {
    sprite = kExitPoseSprite;
    dx = kPoseDx;
    mirrored = false;
    if (s.enhanced && s.player_pose_frames > 0) {
      // Pose frames 9 to 7 give l 0 and brightness 1 (a third). Frames 6 to 4 give brightness 2.
      // Frames 3 to 1 give l 2, which leaves full brightness.
      const std::int32_t l = (9 - s.player_pose_frames) / 3;
      // A saved pose count above 14 would give a negative factor and wrapped colours.
      if (l < 2) brightness = std::clamp(l + 1, 0, kFullBrightness);
    }
  }
  if (brightness < kFullBrightness) {
    // Each channel is scaled by brightness/3 with integer division: a channel of 200 becomes 133
    // at brightness 2. Only the first 256 palette entries are copied.
    std::array<formats::Rgb, kMaxPaletteEntries> dim{};
    const std::size_t count = std::min(p.a.palette.size(), dim.size());
    for (std::size_t i = 0; i < count; ++i) {
      const formats::Rgb c = p.a.palette[i];
      dim[i] = {static_cast<std::uint8_t>(brightness * c.r / 3), static_cast<std::uint8_t>(brightness * c.g / 3),
                static_cast<std::uint8_t>(brightness * c.b / 3)};
    }
    p.sprite(sprite, f(s.sprite_dx) + px + f(dx), f(s.sprite_dy) + py, false, Palette(dim.data(), count));
  } else {
    p.sprite(sprite, f(s.sprite_dx) + px + f(dx), f(s.sprite_dy) + py, mirrored);
  }
  draw_hurt_marker(t, s, p.a, px, py);
  // A dead or warp-frozen player gets no club.
  if (s.death_flag > 0 || s.cave_warp_freeze != 0) return;
  if (const ClubOverlay* club = club_overlay(s.club_flag, s.has_axe != 0)) {
    const bool left = s.facing_left != 0;
    // Facing left negates dx and flips the sprite: club_flag 1 is drawn at px - 20, py + 3.
    p.sprite(static_cast<std::int64_t>(club->sprite), px + f(left ? -club->dx : club->dx), py + f(club->dy), left);
  }
}

}  // namespace

void draw_hurt_marker(RenderTarget& target, const systems::SystemsState& s, const LevelRenderAssets& assets, float x,
                      float y) {
  // The marker shows while hurt_timer is above 15. Below that it shows only on frames where
  // hurt_blink is 1, and never once the timer reaches 0.
  if (s.hurt_timer <= 0 || !(s.hurt_timer > 15 || s.hurt_blink == 1)) return;
  const Painter p{target, assets};
  if (s.carried && s.level == kLevel5) {
    p.sprite(kCarriedHurtSprite, x + 6, y + 10);
    return;
  }
  // hurt_blink 1 selects the sprite after the marker. The marker moves 4 more pixels left while
  // climbing.
  p.sprite(static_cast<std::int64_t>(kHurtMarkerSprite) + s.hurt_blink, x - 5 - (s.climbing ? 4.0f : 0.0f), y - 11);
}

void draw_entities(RenderTarget& target, const systems::SystemsState& state, const LevelRenderAssets& assets,
                   bool draw_player_too) {
  const Painter p{target, assets};
  for (const core::Entity& e : state.entities) {
    // Vector order decides overlap between entities. Special objects go over them, and the player
    // goes over everything.
    if (!e.active || !e.visible) continue;
    if (is(e, EntityType::Platform)) {
      draw_platform(p, state, e);
    } else {
      draw_entity(p, e);
    }
  }
  draw_special_objects(p, state);
  if (draw_player_too) draw_player(p, state);
}

// Only the shifted copies are drawn, never the sprite at x itself. left and right may both be set.
void draw_sprite_wrapped(const WrappedSpriteContext& c, std::int32_t sprite, float x, float y, bool flip) {
  if (c.sprites == nullptr || c.target == nullptr || sprite < 0 ||
      static_cast<std::size_t>(sprite) >= c.sprites->size()) {
    return;
  }
  const formats::Sprite& s = (*c.sprites)[static_cast<std::size_t>(sprite)];
  if (c.left) c.target->draw_sprite(s, c.palette, x - kWrapDistance, y, flip);
  if (c.right) c.target->draw_sprite(s, c.palette, x + kWrapDistance, y, flip);
}

}  // namespace vardoke::presentation
