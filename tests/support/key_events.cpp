/*
 * Builds SDL key and text events as SDL delivers them; keysym takes the scancode from SDL's key
 * map or a fixed table, and key_down and push_key_down build on it.
 */
#include "support/key_events.h"

#include <cstring>

namespace vardoke::testkit {
namespace {

// The scancode of a key whose code is its character, on a US layout; keys outside the character
// range carry their scancode in their code.
SDL_Scancode layout_free_scancode(SDL_Keycode key) {
  // Keys beyond the character range carry SDLK_SCANCODE_MASK; clearing it leaves their scancode.
  if ((key & SDLK_SCANCODE_MASK) != 0) return static_cast<SDL_Scancode>(key & ~SDLK_SCANCODE_MASK);
  // Letters and 1..9 run in the same order in both enums, so an offset maps them; 0 stands apart
  // because its scancode follows 9.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - SDLK_a));
  if (key >= SDLK_1 && key <= SDLK_9) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - SDLK_1));
  switch (key) {
    case SDLK_0: return SDL_SCANCODE_0;
    case SDLK_RETURN: return SDL_SCANCODE_RETURN;
    case SDLK_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case SDLK_BACKSPACE: return SDL_SCANCODE_BACKSPACE;
    case SDLK_TAB: return SDL_SCANCODE_TAB;
    case SDLK_SPACE: return SDL_SCANCODE_SPACE;
    case SDLK_DELETE: return SDL_SCANCODE_DELETE;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

}  // namespace

SDL_Keysym keysym(SDL_Keycode key, Uint16 mod) {
  SDL_Keysym k{};
  k.sym = key;
  k.mod = mod;
  k.scancode = SDL_GetScancodeFromKey(key);
  if (k.scancode == SDL_SCANCODE_UNKNOWN) k.scancode = layout_free_scancode(key);
  return k;
}

SDL_Event key_down(SDL_Keycode key, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym = keysym(key, mod);
  return e;
}

void push_key_down(SDL_Keycode key, Uint16 mod) {
  SDL_Event e = key_down(key, mod);
  SDL_PushEvent(&e);
}

SDL_Event text_input(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // At most size − 1 bytes are copied; the zeroed event supplies the terminator, so longer text is
  // cut.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}

}  // namespace vardoke::testkit
