// An arena's HD cache keeps at most a few screens of pictures at its scale, whatever its sheets hold:
// about the most sprite pixels an arena's sheets may hold (64 screen-sized sprites) drawn one after
// another fill it to its cap and no further; the rest is upscaled as drawn.
#include <gtest/gtest.h>

#include <cstdint>

#include "formats/archive_set.h"
#include "presentation/boss/boss_view.h"
#include "presentation/display/sdl_fixture.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"
#include "systems/boss_fight.h"

namespace vardoke::presentation {
namespace {

// Screen-sized sprites the synthetic arena's sheets hold at most, with its font and elements.
constexpr int kMostArenaSprites = 64;

class BossCache : public testing::SdlWindow {};

TEST_F(BossCache, TheMostSpritesAnArenaMayHoldStayWithinItsCache) {
  testkit::TempDir dir;
  testkit::SyntheticGameOptions options;
  options.large_arena_sprites = kMostArenaSprites;
  const auto folder = testkit::write_synthetic_game(dir.path(), options);
  BossAssets assets;
  ASSERT_TRUE(load_boss_assets(formats::open_archive_set(folder), 2, assets));
  ASSERT_EQ(assets.boss_sheet.size(), static_cast<std::size_t>(kMostArenaSprites));
  systems::BossFight fight = systems::make_boss_fight(2, 3, 0);
  constexpr std::int32_t kScale = 6;
  LevelSurface surface(window, renderer, true, kScale, "retro", "FreckleFace-Regular.ttf", 640, 400, "/nonexistent");
  BossViewDeps deps;
  deps.assets = &assets;
  deps.fight = &fight;
  BossView view(surface, deps);
  const std::size_t screen = enhance::HdAssetCache::upscaled_bytes(kArenaWidth, kArenaHeight, kScale);
  EXPECT_EQ(view.hd_cache.byte_cap, kArenaKeptScreens * screen);
  RenderTarget target = view.canvas_target();
  ASSERT_TRUE(target.hd());
  for (const formats::Sprite& sprite : assets.boss_sheet) target.draw_sprite(sprite, assets.arena_palette, 0, 0, false);
  EXPECT_LE(view.hd_cache.bytes(), kArenaKeptScreens * screen);
  EXPECT_GT(view.hd_cache.bytes() + screen, kArenaKeptScreens * screen);
  EXPECT_LE(view.hd_cache.passing_bytes(), view.hd_cache.passing_byte_cap);
}

}  // namespace
}  // namespace vardoke::presentation
