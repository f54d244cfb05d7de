#pragma once
// Running a text screen (loading, tally) on a level's surface: in classic mode its frames go through
// the screen presenter, which photographs them under the screen's name; in enhanced mode with the
// TrueType face the rows are drawn at output resolution on the HD overlay over an upscaled canvas.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/tick_ms.h"
#include "presentation/display/hd_overlay.h"
#include "presentation/render/hd_text.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/screen_presenter.h"
#include "presentation/platform/text_screens.h"

namespace vardoke::presentation {

struct TextScreenDeps {
  SDL_Renderer* renderer = nullptr;
  SDL_Window* window = nullptr;
  SDL_Texture* main_texture = nullptr;
  HdText* text = nullptr;
  HdOverlay* overlay = nullptr;
  LogicalSize logical;  // restored after an overlay pass
  std::int32_t scale = 1;
  std::string profile;
  std::int32_t frame_ms = core::kTickMs;
  bool unthrottled = false;  // a scripted run: the frames are not paced
  LevelSurface* surface = nullptr;
  // Spare work after each paced frame (the loading screen warms the level's first pictures).
  std::function<void()> between_frames;
};

// The HD side of a screen whose numbered shots go to `dump_folder` (empty: none) as dump_name_NNN.png.
TextScreenHd make_text_screen_hd(const TextScreenDeps& deps, const std::string& dump_folder, const char* dump_name);

// Draws the rows on an overlay canvas: centred rows in the middle; labels right-aligned and values
// left-aligned around a gap, the value column as wide as its widest text (reserve rows included).
void draw_hd_rows(HdText& text, const Canvas& canvas, const std::vector<HdTextRow>& rows);

// Runs `body` with the screen (HD when `hd`), the presenter photographing its classic frames under the
// screen's name meanwhile; the body's result.
[[nodiscard]] bool run_text_screen(ScreenPresenter& presenter, const TextScreenDeps& deps, bool hd,
                                   const std::string& dump_folder, const char* dump_name,
                                   const std::function<bool(const TextScreenHd&)>& body);

}  // namespace vardoke::presentation
