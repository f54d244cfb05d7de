/*
 * Tests the opaque texture path against an ordinary blended ABGR8888 streaming texture.
 * create_opaque_texture takes the window's pixel format when it is RGB888 or ARGB8888 and ABGR8888
 * otherwise, with blending off. update_opaque_texture fills it from R, G, B, A bytes. Each check
 * compares the whole read-back window byte for byte with what the plain texture gives, under
 * copies, scaling and letter- or pillarboxing through render_screen_texture. The pictures are
 * fully opaque, so copying and blending must give the same result.
 */
#include "presentation/display/opaque_texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "presentation/display/window.h"
#include "sdl_fixture.h"

namespace vardoke::presentation {
namespace {

// A small texture, so the 259x163 destination gives a scale that is not a whole number.
constexpr int kW = 96;
constexpr int kH = 60;

class OpaqueTexture : public testing::SdlWindow {
 protected:
  // Opaque pixels with every channel different, so a swapped pair shows.
  static std::vector<std::uint8_t> picture(std::uint8_t seed) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4u);
    for (std::size_t i = 0; i < px.size(); i += 4) {
      // Multiplying the pixel index, wrapping at 32 bits, plus the seed spreads values so the top
      // three bytes differ per channel and per pixel.
      const auto n = static_cast<std::uint32_t>(i / 4) * 2654435761u + seed;
      px[i] = static_cast<std::uint8_t>(n >> 24);
      px[i + 1] = static_cast<std::uint8_t>(n >> 16);
      px[i + 2] = static_cast<std::uint8_t>(n >> 8);
      // Full alpha is what lets a copied texture and a blended one show the same pixels.
      px[i + 3] = 255;
    }
    return px;
  }
  static std::vector<std::uint8_t> shown(SDL_Texture* texture, const SDL_Rect* dst) {
    // Clears to black before each copy, so nothing from the previous draw is read back.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, dst);
    return read_back();
  }
};

TEST_F(OpaqueTexture, TakesTheSoftwareWindowsLayoutAndIsCopiedNotBlended) {
  SDL_Texture* texture = create_opaque_texture(renderer, window, kW, kH);
  ASSERT_NE(nullptr, texture) << SDL_GetError();
  Uint32 format = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
  SDL_GetTextureBlendMode(texture, &blend);
  const Uint32 window_format = SDL_GetWindowPixelFormat(window);
  // Only these two window formats are taken over; any other gives ABGR8888.
  const bool swappable = window_format == SDL_PIXELFORMAT_RGB888 || window_format == SDL_PIXELFORMAT_ARGB8888;
  EXPECT_EQ(swappable ? window_format : static_cast<Uint32>(SDL_PIXELFORMAT_ABGR8888), format);
  // Whatever format was chosen must be one that opaque_texture_format accepts.
  EXPECT_TRUE(opaque_texture_format(format));
  EXPECT_EQ(SDL_BLENDMODE_NONE, blend);
  SDL_DestroyTexture(texture);
}

// Whatever layout the texture keeps, the window shows what the usual blended R, G, B, A texture
// showed: whole and partial uploads, copied 1:1, enlarged by whole pixels and by a fraction.
TEST_F(OpaqueTexture, ShowsTheSamePixelsAsAPlainTexture) {
  const SDL_Rect one{5, 7, kW, kH};
  const SDL_Rect doubled{0, 0, 2 * kW, 2 * kH};
  const SDL_Rect fractional{3, 1, 259, 163};
  const SDL_Rect partial{10, 4, 33, 21};
  const std::vector<std::uint8_t> first = picture(1);
  const std::vector<std::uint8_t> second = picture(99);
  SDL_Texture* plain = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
  SDL_Texture* opaque = create_opaque_texture(renderer, window, kW, kH);
  ASSERT_NE(nullptr, plain);
  ASSERT_NE(nullptr, opaque);
  SDL_SetTextureBlendMode(plain, SDL_BLENDMODE_BLEND);
  // The first pass uploads whole; the second also overwrites a 33x21 area from the other picture.
  for (const SDL_Rect* part : {static_cast<const SDL_Rect*>(nullptr), &partial}) {
    ASSERT_EQ(0, SDL_UpdateTexture(plain, nullptr, first.data(), kW * 4));
    ASSERT_TRUE(update_opaque_texture(opaque, nullptr, first.data(), kW * 4));
    if (part != nullptr) {
      // Byte offset of the area's top-left in the source, (4 * 96 + 10) * 4 = 1576. The pitch
      // stays the full row, kW * 4, so each row of the area is read from the right place.
      const std::size_t at = (static_cast<std::size_t>(part->y) * kW + static_cast<std::size_t>(part->x)) * 4u;
      ASSERT_EQ(0, SDL_UpdateTexture(plain, part, second.data() + at, kW * 4));
      ASSERT_TRUE(update_opaque_texture(opaque, part, second.data() + at, kW * 4));
    }
    for (const SDL_Rect* dst : {&one, &doubled, &fractional}) {
      SCOPED_TRACE(::testing::Message() << "partial " << (part != nullptr) << " dst " << dst->w << "x" << dst->h);
      EXPECT_EQ(shown(plain, dst), shown(opaque, dst));
    }
  }
  SDL_DestroyTexture(plain);
  SDL_DestroyTexture(opaque);
}

// Only the bars around an opaque picture are cleared: what an earlier picture left there is gone,
// and the window reads back as it did after a whole clear, for pillar- and letterboxes of whole and
// fractional scales and for a picture inside a wider logical area.
TEST_F(OpaqueTexture, ClearsTheBarsAroundIt) {
  struct Case {
    int logical_w;
    int logical_h;
    bool inset;
  };
  // The logical sizes differ in aspect from the 96x60 picture so bars appear; 101x61 gives a
  // fractional scale, 96x60 leaves no bar, and the inset case draws at x = 17 inside a 130-wide
  // area.
  const Case cases[] = {{120, 60, false}, {96, 80, false}, {101, 61, false}, {96, 60, false}, {130, 60, true}};
  const std::vector<std::uint8_t> px = picture(7);
  SDL_Texture* plain = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
  SDL_Texture* opaque = create_opaque_texture(renderer, window, kW, kH);
  ASSERT_NE(nullptr, plain);
  ASSERT_NE(nullptr, opaque);
  ASSERT_EQ(0, SDL_UpdateTexture(plain, nullptr, px.data(), kW * 4));
  ASSERT_TRUE(update_opaque_texture(opaque, nullptr, px.data(), kW * 4));
  const SDL_Rect inset{17, 0, kW, kH};
  auto shown_over_white = [](SDL_Texture* texture, const SDL_Rect* dst) {
    // Filling with white first means any part of a bar left uncleared would show white and differ
    // from the plain result.
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    render_screen_texture(renderer, texture, dst);
    return read_back();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.logical_w << "x" << c.logical_h << (c.inset ? " inset" : ""));
    SDL_RenderSetLogicalSize(renderer, c.logical_w, c.logical_h);
    const SDL_Rect* dst = c.inset ? &inset : nullptr;
    const std::vector<std::uint8_t> want = shown_over_white(plain, dst);
    EXPECT_EQ(want, shown_over_white(opaque, dst));
    int lw = 0;
    int lh = 0;
    // render_screen_texture must leave the logical size as it found it.
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    EXPECT_EQ(c.logical_w, lw);
    EXPECT_EQ(c.logical_h, lh);
  }
  SDL_DestroyTexture(plain);
  SDL_DestroyTexture(opaque);
}

TEST_F(OpaqueTexture, RefusesNoTexture) {
  const std::vector<std::uint8_t> px = picture(0);
  // A null texture makes the update return false.
  EXPECT_FALSE(update_opaque_texture(nullptr, nullptr, px.data(), kW * 4));
}

}  // namespace
}  // namespace vardoke::presentation
