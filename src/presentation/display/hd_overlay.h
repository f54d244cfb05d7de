#pragma once
// The HD overlay: an RGBA layer the size of the renderer output, drawn over the picture after the
// frame texture (HD HUD texts, banners, the cheat picker, menus). It skips redrawing while its
// content key is unchanged, clears and uploads only the rows that hold something, and copies only
// those rows to the back buffer.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "presentation/display/frame_stats.h"
#include "presentation/render/hd_text.h"

namespace vardoke::presentation {

class HdOverlay {
 public:
  HdOverlay() = default;
  ~HdOverlay();
  HdOverlay(const HdOverlay&) = delete;
  HdOverlay& operator=(const HdOverlay&) = delete;

  // True when the caller must draw the content now into {pixels, *out_width, *out_height}; false
  // when nothing can be drawn or the content with this non-zero key is already shown (end() then
  // shows the kept rows). Sets the text's pixel size to a fortieth of the output width.
  bool begin(SDL_Renderer* renderer, HdText& text, int* out_width, int* out_height, std::uint64_t key);
  // Uploads what changed and copies the overlay onto the back buffer, the logical size switched off
  // meanwhile and set to logical_width x logical_height afterwards.
  void end(SDL_Renderer* renderer, int logical_width, int logical_height);

  // Where frame statistics go (null: off).
  FrameStats* stats = nullptr;

  std::uint64_t content_hash = 0;
  std::uint64_t last_key = 0;
  bool uploaded = false;
  bool skipped = false;
  bool key_unchanged = false;
  std::vector<std::uint8_t> rows_now;    // per row: this pass drew something there
  std::vector<std::uint8_t> rows_shown;  // per row: the texture holds something there
  std::vector<std::uint8_t> pixels;      // width * height * 4
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;

 private:
  bool stats_on() const { return stats != nullptr && stats->enabled; }
  std::uint64_t scan_rows(bool hash);
  void upload();
  void blit(SDL_Renderer* renderer);
};

}  // namespace vardoke::presentation
