#pragma once
// The ending's picture: the first sprite of COOL2.MAT rising over COOL3.PC1. At scale 1 the frame is
// composed whole; above it the background is upscaled once and only the regions the sprite touched are
// redrawn and uploaded.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "enhance/hd_asset_cache.h"
#include "formats/cur_archive.h"
#include "formats/rgb.h"
#include "formats/sprite.h"
#include "presentation/display/dirty_canvas.h"
#include "presentation/display/window.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

class SdlAudio;

struct EndingAssets {
  FrameBuffer background;               // COOL3.PC1 through its palette
  formats::Sprite sprite;               // COOL2.MAT's first sprite
  std::vector<formats::Rgb> palette;    // COOL3.PC1's palette, for the sprite
  bool ok = false;
};

// Prints one line and answers `ok` false when a member is missing or unusable.
EndingAssets make_ending_assets(const formats::CurArchive& vga);

class EndingCanvas;

// What one scroll position needs besides the canvas.
struct EndingShow {
  DisplayHandles* display = nullptr;
  std::int32_t step = 0;        // scroll positions shown so far
  std::int32_t skip_step = -1;  // VARDOKE_ENDING_SKIP
  const char* shot = nullptr;   // VARDOKE_ENDING_SHOT while the scroll may take it
  std::int32_t shot_step = 0;   // VARDOKE_ENDING_SHOT_FRAME
  bool* quit = nullptr;
};

enum class EndingStatus : std::int32_t { GoOn = 0, Finished = 1, Stop = 2 };

class EndingCanvas {
 public:
  // `unthrottled` (a scripted run): neither the positions nor the fade's steps wait.
  EndingCanvas(const EndingAssets& assets, SDL_Texture* texture, std::int32_t scale, std::string hd_profile,
               bool unthrottled);

  // One position of the sprite: events, compose, upload, present (or the screenshot), delay.
  EndingStatus show(EndingShow& ctx, std::int32_t y, std::int32_t delay_ms);
  // 55 steps to black in about three seconds, the music fading with them.
  // `shot` (null: none) saves fade step `shot_step` and sets `quit`.
  void fade_out(SdlAudio* audio, DisplayHandles& display, bool& quit, const char* shot, std::int32_t shot_step);

 private:
  void compose(std::int32_t y);
  // What the fade starts from: the last picture shown, or black when none was.
  const std::vector<std::uint8_t>& shown_pixels();

  const EndingAssets* assets_;
  SDL_Texture* texture_;
  std::int32_t scale_;
  std::string hd_profile_;
  bool unthrottled_;
  enhance::HdAssetCache hd_cache_;
  std::vector<std::uint8_t> upscaled_background_;
  std::vector<std::uint8_t> fade_buffer_;
  std::vector<std::uint8_t> black_;
  DirtyCanvas dirty_;
  FrameBuffer frame_;
};

}  // namespace vardoke::presentation
