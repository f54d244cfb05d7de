#pragma once
// The keyboard events the screen tests feed the code under test, as SDL would deliver them: the key
// code, the modifiers and the key's scancode, which bindings and the quit key read.
#include <SDL.h>

namespace vardoke::testkit {

// The key with its scancode: SDL's key map when it is loaded, else the layout-free map of the keys the
// tests press (the map is empty while no video subsystem runs).
SDL_Keysym keysym(SDL_Keycode key, Uint16 mod = KMOD_NONE);
// A press of the key.
SDL_Event key_down(SDL_Keycode key, Uint16 mod = KMOD_NONE);
// Puts a press of the key at the end of SDL's queue.
void push_key_down(SDL_Keycode key, Uint16 mod = KMOD_NONE);
// Typed text as SDL's text input delivers it, cut to what one event holds.
SDL_Event text_input(const char* text);

}  // namespace vardoke::testkit
