#pragma once
// One frame of the title menu as the player sees it: the menu (or its open dialog) over the title
// picture, uploaded at the render scale, placed for the aspect and, with HD text, its texts drawn at
// output resolution. The title menu and the menu tool's screenshots draw through this one function.
#include <SDL.h>

#include <string>

#include "presentation/display/hd_overlay.h"
#include "presentation/menu/menu_view.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/render/hd_text.h"

namespace vardoke::presentation {

struct TitleMenuOutput {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // streaming ABGR8888, 320*scale x 200*scale
  int scale = 1;
  std::string hd_profile = "native";
  std::string aspect = "keep";
  const char* forced_margin = nullptr;  // the widescreen margin the caller was told to force, or null
  bool hd = false;                      // HD output: texts through the overlay when the font is loaded
  HdText* hd_text = nullptr;
  HdOverlay* overlay = nullptr;
};

// The view over a copy of the 320x200 background, into the back buffer without presenting. False
// when the frame could not be uploaded.
[[nodiscard]] bool draw_title_menu_frame(const TitleMenuOutput& out, const FrameBuffer& background, MenuView& view);

}  // namespace vardoke::presentation
