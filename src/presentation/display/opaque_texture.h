#pragma once

#include <SDL.h>

namespace vardoke::presentation {

// Streaming textures whose pixels are all opaque (the level's and the arena's pictures). They are
// copied, never blended. On the software renderer they are kept in the window's own pixel layout
// when that is a plain 32-bit one, so its scaled copy is a straight stretch instead of a converting
// blit; uploads then swap the red and blue bytes of the rectangles they send. Callers always hand
// over the usual byte order R, G, B, A.
SDL_Texture* create_opaque_texture(SDL_Renderer* renderer, SDL_Window* window, int width, int height);

// True for the layouts an opaque texture may be kept in (ABGR8888 and the two swapped ones).
bool opaque_texture_format(Uint32 format);

// SDL_UpdateTexture for an opaque texture: `pixels` (R, G, B, A bytes, `pitch` bytes a row) go into
// `rect` (all of the texture when null), converted when the texture keeps the window's layout.
// False when SDL refuses.
bool update_opaque_texture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);

}  // namespace vardoke::presentation
