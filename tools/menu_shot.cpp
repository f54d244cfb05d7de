/*
 * Renders the title menu frame for a MenuOwner's current menu and dialog into an offscreen
 * software renderer, then writes it to an image file. save_menu_shot loads the menu art from two
 * archives in the game folder through read_archive. It creates a hidden window, a renderer and a
 * streaming texture, each sized to the native size times the effective render scale. It hands
 * these, with the options' HD settings, to draw_title_menu_frame and then saves the renderer's
 * image. ShotDisplay owns the SDL objects, so every return path frees them.
 */
#include "menu_shot.h"

#include <SDL.h>

#include <cstdio>
#include <exception>

#include "enhance/hd_profiles.h"
#include "formats/file_lookup.h"
#include "presentation/display/exe_dir.h"
#include "presentation/display/image_files.h"
#include "presentation/display/window.h"
#include "presentation/menu/menu_art.h"
#include "presentation/menu/title_menu_frame.h"

namespace vardoke::tools {
namespace {

// A member not found in the folder, where the name is matched without regard to case, gives a
// default archive instead of an error. Anything that reading or parsing throws is caught by the
// try in save_menu_shot.
formats::CurArchive read_archive(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path path = formats::find_entry_nocase(folder, name);
  if (path.empty()) return {};
  return formats::parse_cur_archive(formats::read_file_bytes(path));
}

// The window, renderer and texture of one shot, released in the order SDL needs.
struct ShotDisplay {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // Objects are freed in the reverse order of creation: the texture, then the renderer after its
  // prescale texture is released, then the window. Each object goes before the one it was made
  // from.
  ~ShotDisplay() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) {
      presentation::release_prescale_texture(renderer);
      SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr) SDL_DestroyWindow(window);
  }
};

}  // namespace

bool save_menu_shot(const MenuOwner& owner, const presentation::GameOptions& options, const std::string& path) {
  presentation::MenuArt art;
  try {
    art = presentation::make_menu_art(read_archive(options.game_dir, "FILESA.CUR"), read_archive(options.game_dir, "FILESA.VGA"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vardoke-menu: cannot read the archives in %s: %s\n", options.game_dir.string().c_str(), e.what());
    return false;
  }
  // make_menu_art reports a missing or bad member through ok, problem_member and problem rather
  // than by throwing. So both the throwing path and this path end with one stderr line and false.
  if (!art.ok) {
    std::fprintf(stderr, "vardoke-menu: no title menu art in %s (%s: %s)\n", options.game_dir.string().c_str(),
                 art.problem_member.c_str(), art.problem.c_str());
    return false;
  }
  const bool hd = enhance::hd_output_active(options.enhanced, options.hd_profile);
  // The scale multiplies both native dimensions for the window and the texture, so a scale of 3
  // makes each three times the native width and height.
  const int scale = enhance::effective_render_scale(options.enhanced, options.hd_profile, options.render_scale);
  ShotDisplay display;
  display.window = SDL_CreateWindow("vardoke-menu", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    presentation::kNativeWidth * scale, presentation::kNativeHeight * scale, SDL_WINDOW_HIDDEN);
  // Each creation step runs only if the one before it succeeded, so the single null-texture check
  // covers all three failures. SDL_GetError then holds the reason from whichever step failed.
  if (display.window != nullptr) display.renderer = SDL_CreateRenderer(display.window, -1, SDL_RENDERER_SOFTWARE);
  if (display.renderer != nullptr) {
    display.texture = SDL_CreateTexture(display.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                        presentation::kNativeWidth * scale, presentation::kNativeHeight * scale);
  }
  if (display.texture == nullptr) {
    std::fprintf(stderr, "vardoke-menu: no renderer for the shot: %s\n", SDL_GetError());
    return false;
  }
  presentation::HdText text;
  presentation::HdOverlay overlay;
  // A missing HD font only produces a notice; the shot is still drawn.
  if (hd && !presentation::load_hd_font(text, presentation::exe_dir(), scale, options.hd_font_file)) {
    std::fputs("vardoke-menu: no HD font; the texts are the sprite font's\n", stderr);
  }
  presentation::MenuView view(owner.menu(), owner.dialog(), art.font, false, art.cursor(), &art.sprite_palette);
  presentation::TitleMenuOutput out;
  out.renderer = display.renderer;
  out.texture = display.texture;
  out.scale = scale;
  // An empty profile falls back to "native" and an empty aspect falls back to "keep".
  out.hd_profile = options.hd_profile.empty() ? "native" : options.hd_profile;
  out.aspect = options.aspect.empty() ? "keep" : options.aspect;
  out.hd = hd;
  out.hd_text = &text;
  out.overlay = &overlay;
  const bool drawn = presentation::draw_title_menu_frame(out, art.background, view);
  // Saving is skipped when drawing failed, and both failures print the same could-not-save line.
  const bool saved = drawn && presentation::save_renderer_image(display.renderer, path);
  // The overlay texture is destroyed by hand here, before display's destructor destroys the
  // renderer on return.
  if (overlay.texture != nullptr) SDL_DestroyTexture(overlay.texture);
  overlay.texture = nullptr;
  if (!saved) std::fprintf(stderr, "vardoke-menu: could not save %s\n", path.c_str());
  return saved;
}

}  // namespace vardoke::tools
