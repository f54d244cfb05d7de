/*
 * Draws the boss arenas of levels 2, 4 and 6, and their victory scenes, onto a render target. The
 * arena picture goes down first, then boss parts, the pad under the player and the player, taken
 * from sprite sheets at table or fixed positions chosen by the boss state. The player's palettes
 * are copies of the given palette with the club colour replaced, and in one copy the skin colour
 * too. Sprite indices that fall outside a sheet draw nothing.
 */
#include "presentation/arena/arena_draw.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "presentation/arena/arena_draw_tables.h"

namespace vardoke::presentation {
namespace {

constexpr formats::Rgb kClubGreen = {0, 97, 32};
constexpr formats::Rgb kClubLit = {130, 130, 130};
constexpr formats::Rgb kSkin = {194, 130, 97};
constexpr std::int32_t kNear = 8;
constexpr std::int32_t kL4SpringX = 150;
constexpr std::int32_t kL6PadX = 110;

// Two colours match when every channel differs by at most kNear: {5, 100, 30} is near {0, 97, 32}
// because the differences are 5, 3 and 2.
bool near(const formats::Rgb& c, const formats::Rgb& to) {
  const auto close = [](std::uint8_t a, std::uint8_t b) { return std::abs(int{a} - int{b}) <= kNear; };
  return close(c.r, to.r) && close(c.g, to.g) && close(c.b, to.b);
}

// The player's palettes without allocating: at most 256 entries are ever looked up.
struct PlayerPalettes {
  // Palette a has the club colour lit; palette b is a with the skin colour replaced as well, and
  // is used while drop_ticks is positive.
  std::array<formats::Rgb, 256> a{};
  std::array<formats::Rgb, 256> b{};
  std::size_t size = 0;
};

void make_player_palettes(std::span<const formats::Rgb> palette, PlayerPalettes& out) {
  out.size = std::min(palette.size(), out.a.size());
  std::copy_n(palette.begin(), out.size, out.a.begin());
  // Entries past the given palette are never patched: the club colour needs at least 14 entries,
  // the skin colour at least 6.
  if (out.size >= 14 && near(out.a[13], kClubGreen)) out.a[13] = kClubLit;
  out.b = out.a;
  if (out.size >= 6 && near(out.b[5], kSkin)) out.b[5] = kArenaPatchedColour5;
}

Palette arena(const BossAssets& assets) { return assets.arena_palette; }

void draw_at(RenderTarget& target, const std::vector<formats::Sprite>& sheet, const ArenaSpriteAt& at, Palette palette,
             std::int32_t dx = 0, std::int32_t dy = 0, bool flip = false) {
  draw_sheet_sprite(target, sheet, at.sprite, palette, static_cast<float>(at.x + dx), static_cast<float>(at.y + dy),
                    flip);
}

// The pad under the player: springboard on level 4, launch pad on level 6.
void draw_pad(RenderTarget& target, const BossAssets& assets, std::int32_t counter, std::int32_t x) {
  // Only the low two bits pick a row, so counter 6 uses row 2; x is added to the row's own x.
  const ArenaSpriteAt& row = kArenaPadRows[static_cast<std::size_t>(counter & 3)];
  draw_at(target, assets.boss_sheet, row, arena(assets), x);
}

// The Triceratops: parts A and B, then C (or the hit head), then the body. `at` is where it stands.
void draw_l4_boss(RenderTarget& target, const BossAssets& assets, const systems::L4BossState& boss, float c, float b,
                  bool rideoff) {
  // A stunned boss is a single sprite at its position and nothing else.
  if (boss.stun != 0) {
    draw_sheet_sprite(target, assets.boss_sheet, 33, arena(assets), c, b);
    return;
  }
  const bool left = boss.running_left == 1;
  const auto& table = left ? kL4RunLeft : kL4RunRight;
  // Wrapping the remainder keeps negative frames in range: -1 gives row 4.
  const L4RunRow& row = table[static_cast<std::size_t>(((boss.run_frame % 5) + 5) % 5)];
  const auto part = [&](const ArenaSpriteAt& p) {
    draw_sheet_sprite(target, assets.boss_sheet, p.sprite, arena(assets), c + static_cast<float>(p.x),
                      b + static_cast<float>(p.y), left);
  };
  part(row.parts[0]);
  part(row.parts[1]);
  // The hit head replaces part C during the ride-off, a hit flash or a victory; it is mirrored and
  // moved by a different amount on each side.
  if (rideoff || boss.hit_flash != 0 || boss.victory != 0) {
    if (left) {
      draw_sheet_sprite(target, assets.boss_sheet, 30, arena(assets), c + 86, b + 9, true);
    } else {
      draw_sheet_sprite(target, assets.boss_sheet, 30, arena(assets), c - 55, b + 9, false);
    }
  } else {
    part(row.parts[2]);
  }
  // Between x 101 and 169 the body uses sprite 31 at the row's offset; elsewhere it uses sprite
  // 32, drawn 5 pixels lower.
  const bool middle = boss.x >= 101 && boss.x <= 169;
  draw_sheet_sprite(target, assets.boss_sheet, middle ? 31 : 32, arena(assets), c + static_cast<float>(row.body_dx),
                    b + static_cast<float>(row.body_dy + (middle ? 0 : 5)), left);
}

}  // namespace

void draw_sheet_sprite(RenderTarget& target, const std::vector<formats::Sprite>& sheet, std::int32_t index,
                       Palette palette, float x, float y, bool flip) {
  // An index outside the sheet, including a negative one, draws nothing instead of failing.
  if (index < 0 || static_cast<std::size_t>(index) >= sheet.size()) return;
  target.draw_sprite(sheet[static_cast<std::size_t>(index)], palette, x, y, flip);
}

void draw_arena_picture(RenderTarget& target, const std::vector<std::uint8_t>& picture) {
  // A picture smaller than a full arena, or a target without pixels, leaves the target untouched.
  if (picture.size() < kArenaRgbaBytes || target.pixels == nullptr) return;
  // The target holds four bytes per pixel, and each copy below takes the smaller of the two sizes
  // so it never writes past the target.
  const std::size_t target_bytes = static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height) * 4;
  if (target.hd() && target.frame_upscaler != nullptr) {
    // The arena picture is opaque, so this gives the pixels the cache's bled upscale gives.
    const std::vector<std::uint8_t>& up =
        target.frame_upscaler->upscale_frame(picture, kArenaWidth, target.scale, *target.hd_profile);
    std::memcpy(target.pixels, up.data(), std::min(target_bytes, up.size()));
    return;
  }
  if (target.hd()) {
    const enhance::HdImage& up = target.hd_cache->get_frame(picture, kArenaHeight, target.scale, *target.hd_profile);
    std::memcpy(target.pixels, up.rgba.data(), std::min(target_bytes, up.rgba.size()));
    return;
  }
  std::memcpy(target.pixels, picture.data(), std::min(target_bytes, kArenaRgbaBytes));
}

void draw_boss_background(RenderTarget& target, const BossAssets& assets) {
  draw_arena_picture(target, assets.arena_frame);
}

std::vector<formats::Rgb> arena_palette_a(std::span<const formats::Rgb> palette) {
  PlayerPalettes p;
  make_player_palettes(palette, p);
  return {p.a.begin(), p.a.begin() + static_cast<std::ptrdiff_t>(p.size)};
}

std::vector<formats::Rgb> arena_palette_b(std::span<const formats::Rgb> palette) {
  PlayerPalettes p;
  make_player_palettes(palette, p);
  return {p.b.begin(), p.b.begin() + static_cast<std::ptrdiff_t>(p.size)};
}

void draw_arena_player(RenderTarget& target, const systems::ArenaPlayer& player,
                       const std::vector<formats::Sprite>& sheet, std::span<const formats::Rgb> palette) {
  // Negative lives hide the player entirely.
  if (player.lives < 0) return;
  PlayerPalettes p;
  make_player_palettes(palette, p);
  // These views point into p, so they are valid only for this call.
  const Palette a(p.a.data(), p.size);
  const Palette b(p.b.data(), p.size);
  const float x = target.use_smooth ? target.smooth_player_x : static_cast<float>(player.x);
  const float y = target.use_smooth ? target.smooth_player_y : static_cast<float>(player.y);
  // The body stops mirroring once death_step is positive, and the club is drawn only while
  // death_step is exactly 0.
  const bool body_flip = player.facing_left && player.death_step <= 0;
  draw_sheet_sprite(target, sheet, player.frame, player.drop_ticks > 0 ? b : a, x + static_cast<float>(player.frame_dx),
                    y + static_cast<float>(player.frame_dy), body_flip);
  if (player.death_step == 0) {
    draw_sheet_sprite(target, sheet, player.club_frame, a, x + static_cast<float>(player.club_dx),
                      y + static_cast<float>(player.club_dy), player.facing_left);
  }
  // From 16 to 99 ticks the blink sprite always shows; from 1 to 15 it shows only when blink_phase
  // is nonzero, so it flickers out. Bit 0 of the phase picks sprite 26 or 27.
  if (player.blink_ticks >= 1 && player.blink_ticks <= 99 && (player.blink_ticks > 15 || player.blink_phase != 0)) {
    draw_sheet_sprite(target, sheet, 26 + (player.blink_phase & 1), a, x - 5, y - 11);
  }
}

void draw_l2_arena(RenderTarget& target, const BossAssets& assets, const systems::ArenaPlayer& player,
                   const systems::L2BossState& boss) {
  const Palette pal = arena(assets);
  draw_sheet_sprite(target, assets.l2_elements, 0, pal, 144, 15);
  draw_sheet_sprite(target, assets.boss_sheet, 29, pal, 151, 21);
  // Arm values 1 to 5 pick a row of two sprites, and larger values clamp to the last row; arm 0
  // draws sprite 34 instead.
  if (boss.arm != 0) {
    const auto& row = kL2ArmRows[static_cast<std::size_t>(std::clamp(boss.arm - 1, 0, 4))];
    draw_at(target, assets.boss_sheet, row[0], pal);
    draw_at(target, assets.boss_sheet, row[1], pal);
  } else {
    draw_sheet_sprite(target, assets.boss_sheet, 34, pal, 134, 50);
  }
  // With the jaw at 0 and the health bar ending at 290 or beyond, sprite 37 is drawn; otherwise
  // jaw 0 or 1 gives sprite 38 and any other jaw gives 39.
  if (boss.jaw == 0 && boss.health_bar_end >= 290) {
    draw_sheet_sprite(target, assets.boss_sheet, 37, pal, 137, 177);
  } else if (boss.jaw == 0 || boss.jaw == 1) {
    draw_sheet_sprite(target, assets.boss_sheet, 38, pal, 136, 170);
  } else {
    draw_sheet_sprite(target, assets.boss_sheet, 39, pal, 136, 168);
  }
  const std::int32_t stomp = boss.stomp_timer;
  // Timer values below 50 draw no stomp sprite; 52 and 53 draw sprite 33, while 50, 51 and
  // anything from 54 up draw sprite 32.
  if (stomp == 50 || stomp == 51 || stomp >= 54) {
    draw_sheet_sprite(target, assets.boss_sheet, 32, pal, 155, 39);
  } else if (stomp == 52 || stomp == 53) {
    draw_sheet_sprite(target, assets.boss_sheet, 33, pal, 155, 39);
  }
  for (const systems::L2Projectile& shot : boss.projectiles) {
    const float x = target.use_smooth ? shot.draw_x : static_cast<float>(shot.x);
    const bool left = shot.moving_left != 0;
    // Flying shots step through four table entries added to base 40 when moving right or 44 when
    // moving left. Knocked shots use sprite 45 when moving right and 41 when moving left. Shots in
    // any other state draw nothing.
    if (shot.state == systems::ProjectileState::Flying) {
      const std::int32_t step = kL2ProjectileSteps[static_cast<std::size_t>(shot.anim & 3)];
      draw_sheet_sprite(target, assets.boss_sheet, step + (left ? 44 : 40), pal, x, 164);
    } else if (shot.state == systems::ProjectileState::Knocked) {
      draw_sheet_sprite(target, assets.boss_sheet, left ? 41 : 45, pal, x, 164);
    }
  }
  // The player comes after the boss and its shots, so it is drawn last.
  draw_arena_player(target, player, assets.boss_sheet, pal);
}

void draw_l4_arena(RenderTarget& target, const BossAssets& assets, const systems::ArenaPlayer& player,
                   const systems::L4BossState& boss) {
  const float c = target.use_smooth ? boss.draw_x : static_cast<float>(boss.x);
  const float b = target.use_smooth ? boss.draw_y : static_cast<float>(boss.y);
  // The boss is drawn first, then the springboard from the spring counter at x 150, then the
  // player.
  draw_l4_boss(target, assets, boss, c, b, false);
  draw_pad(target, assets, boss.spring, kL4SpringX);
  draw_arena_player(target, player, assets.boss_sheet, arena(assets));
}

void draw_l4_rideoff(RenderTarget& target, const BossAssets& assets, const systems::ArenaPlayer& player,
                     const systems::L4BossState& boss) {
  // The ride-off uses whole-pixel positions and draws no pad; the player appears only as the
  // victory sprite chosen below.
  draw_l4_boss(target, assets, boss, static_cast<float>(boss.x), static_cast<float>(boss.y), true);
  const Palette pal = arena(assets);
  const auto px = static_cast<float>(player.x);
  // Victory 0 draws no player; victory 3 and above uses sprite 58 at a fixed y of 119, 12 pixels
  // left of the player.
  if (boss.victory == 1) {
    draw_sheet_sprite(target, assets.boss_sheet, 28, pal, px, static_cast<float>(player.y));
  } else if (boss.victory == 2) {
    draw_sheet_sprite(target, assets.boss_sheet, 3, pal, px, static_cast<float>(player.y));
  } else if (boss.victory >= 3) {
    draw_sheet_sprite(target, assets.boss_sheet, 58, pal, px - 12, 119);
  }
}

void draw_l6_arena(RenderTarget& target, const BossAssets& assets, const systems::ArenaPlayer& player,
                   const systems::L6BossState& boss) {
  const Palette pal = arena(assets);
  std::int32_t h = 0;
  // A hit reaction forces head 3; punch frames 16 to 20 take their head from a table; any other
  // frame gives head 0.
  if (boss.hit_reaction > 0) {
    h = 3;
  } else if (boss.frame >= 16 && boss.frame <= 20) {
    h = kL6PunchHeads[static_cast<std::size_t>(boss.frame - 16)];
  }
  // Heads 1 and 2 choose sheets 1 and 2, while head 0 and the hit head 3 both use sheet 0.
  const std::vector<formats::Sprite>& head =
      boss.hit_reaction <= 0 && h == 1 ? assets.giant_sheets[1] : boss.hit_reaction <= 0 && h == 2 ? assets.giant_sheets[2]
                                                                                                  : assets.giant_sheets[0];
  draw_sheet_sprite(target, head, 0, pal, 80, 7);
  const std::vector<formats::Sprite>& jaw = assets.giant_sheets[3];
  // The jaw sprite is h clamped to the sheet's last index: with 3 sprites, h = 3 draws sprite 2.
  // An empty sheet draws no jaw.
  if (!jaw.empty()) draw_sheet_sprite(target, jaw, std::min(static_cast<std::int32_t>(jaw.size()) - 1, h), pal, 208, 7);
  // The launch pad cycles with the punch counter at x 110.
  draw_pad(target, assets, boss.punch, kL6PadX);
  draw_arena_player(target, player, assets.boss_sheet, pal);
}

void draw_l2_victory(RenderTarget& target, const BossAssets& assets, ArenaPoint p, std::int32_t frame) {
  const Palette pal = arena(assets);
  draw_sheet_sprite(target, assets.l2_elements, 0, pal, 144, 15);
  for (const ArenaSpriteAt& at : (frame & 1) != 0 ? kL2VictoryOdd : kL2VictoryEven) draw_at(target, assets.boss_sheet, at, pal);
  draw_sheet_sprite(target, assets.boss_sheet, 28, pal, static_cast<float>(p.x), static_cast<float>(p.y));
}

void draw_l6_victory(RenderTarget& target, const std::vector<std::uint8_t>& picture, const BossAssets& assets,
                     const systems::ArenaPlayer& player, const systems::L6BossState& boss) {
  draw_arena_picture(target, picture);
  const Palette pal = arena(assets);
  // From y 160 on, the player is sprite 28 at a fixed y of 167; below 160 it is sprite 3 at the
  // player's position, mirrored when facing left.
  if (player.y >= 160) {
    draw_sheet_sprite(target, assets.boss_sheet, 28, pal, static_cast<float>(player.x), 167);
  } else {
    draw_sheet_sprite(target, assets.boss_sheet, 3, pal, static_cast<float>(player.x), static_cast<float>(player.y),
                      player.facing_left);
  }
  // The sprite is 51 plus the victory phase; a phase past the sheet's end draws nothing.
  draw_sheet_sprite(target, assets.boss_sheet, 51 + boss.victory_phase, pal, 208, 7);
}

void draw_l6_overlay(RenderTarget& target, const BossAssets& assets, const systems::ArenaPlayer& player,
                     const systems::L6BossState& boss) {
  const Palette pal = arena(assets);
  // The overlay always shows head sheet 2 and sprite 49, whatever the boss frame.
  draw_sheet_sprite(target, assets.giant_sheets[2], 0, pal, 80, 7);
  draw_sheet_sprite(target, assets.boss_sheet, 49, pal, 213, 7);
  if (player.y < 160) {
    // Only the player below y 160 uses smoothed positions; the sprite at y 167 stays at whole
    // pixels.
    const float x = target.use_smooth ? target.smooth_player_x : static_cast<float>(player.x);
    const float y = target.use_smooth ? target.smooth_player_y : static_cast<float>(player.y);
    draw_sheet_sprite(target, assets.boss_sheet, 3, pal, x, y, player.facing_left);
  } else {
    draw_sheet_sprite(target, assets.boss_sheet, 28, pal, static_cast<float>(player.x), 167);
  }
  draw_sheet_sprite(target, assets.boss_sheet, 51 + boss.victory_phase, pal, 208, 7);
}

}  // namespace vardoke::presentation
