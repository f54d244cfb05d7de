#pragma once
// The window and renderer every screen shares: video start-up with a driver fallback, the window
// from its request, the logical size rule, copying a screen texture to the back buffer (with the
// "sharp" prescale path), frame uploads, window events for blocking screens and the idle cursor.
#include <SDL.h>

#include <string>
#include <utility>

#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

struct WindowSpec {
  const char* title = "Vardoke";
  int width = kNativeWidth;
  int height = kNativeHeight;
  bool software = false;  // display mode "cpu"
  bool vsync = false;
  std::string aspect = "keep";  // "keep", "4:3", "stretch" or "widescreen"
  int forced_width = 0;  // 1 or more replaces the computed size (--window WxH)
  int forced_height = 0;
  // Print the renderer's name and abilities on stderr (the frame statistics switch).
  bool report_renderer = false;
};

// Both null when the window could not be made; the renderer alone null when no renderer started.
// The owner destroys the renderer (after release_prescale_texture) before the window.
struct DisplayHandles {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// Set by the session when the output filter is "sharp"; read by render_screen_texture.
extern bool sharp_output;

[[nodiscard]] bool init_video(Uint32 extra_flags);
[[nodiscard]] DisplayHandles make_window(const WindowSpec& spec);

// Logical size for render scale s and an aspect; {0, 0} means none ("stretch").
std::pair<int, int> logical_size_for(int s, const std::string& aspect);
void apply_logical_size(SDL_Renderer* renderer, int s, const std::string& aspect);

// Clears the back buffer to opaque black and copies the texture to dst (whole target when null),
// through the prescale texture when the sharp filter is on and the scale is fractional. No present.
void render_screen_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* dst);
// Destroys the prescale texture when it belongs to this renderer; call before SDL_DestroyRenderer.
void release_prescale_texture(SDL_Renderer* renderer);
// Whether a prescale texture is currently held (for tests and diagnostics).
bool prescale_texture_held();

// Fills a 320*scale x 200*scale RGBA streaming texture from a 320x200 frame, upscaled with the HD
// profile from scale 2 up. False, uploading nothing, when the frame or the texture has another size
// or format, or the upscale or the update fails.
[[nodiscard]] bool upload_frame_texture(SDL_Texture* texture, const FrameBuffer& frame, int scale,
                                        const std::string& profile);

// Alt+Return or Alt+Keypad Enter pressed: the fullscreen toggle of every screen.
[[nodiscard]] bool is_fullscreen_toggle(const SDL_Event& event);
// Windowed when the window is desktop fullscreen now, else desktop fullscreen.
void toggle_fullscreen(SDL_Window* window);

// Drains the event queue for a blocking screen: Alt+Return toggles desktop fullscreen, SDL_QUIT
// returns false at once, and so does a close latched before (quit_latch.h); every other event is
// dropped.
[[nodiscard]] bool pump_window_events(SDL_Window* window);
// Once per frame: hides the mouse cursor after more than 1500 ms without motion, shows it on motion.
void autohide_cursor();
// The same with the mouse at (x, y) in the window: a position other than the last one is motion.
void autohide_cursor_at(int x, int y);

}  // namespace vardoke::presentation
