#pragma once
// The blocking screens around a level that the session draws ("Please Wait" before it, the tally
// after it), lent to the runners that live below the session (the boss arenas). The runner gives its
// surface, the way it shows a 320x200 frame and the sprite font its texts are drawn in.
#include <cstdint>
#include <functional>
#include <string>

namespace vardoke::presentation {

class LevelSurface;
struct FrameBuffer;

struct LevelScreens {
  // Draws a text into a frame in the runner's sprite font with a palette colour.
  using DrawText =
      std::function<void(FrameBuffer&, std::int32_t x, std::int32_t y, const std::string& text, std::int32_t colour)>;
  // Shows a 320x200 frame on the runner's surface; `present` false leaves it on the back buffer.
  using ShowFrame = std::function<void(const FrameBuffer& frame, bool present)>;

  // The loading screen of a display level; false when the window was closed.
  std::function<bool(LevelSurface&, const ShowFrame&, std::int32_t display_level, const DrawText&)> loading;
  // The tally of a display level, counting the bonus into lives and score; false when the window was
  // closed.
  std::function<bool(LevelSurface&, const ShowFrame&, std::int32_t display_level, const DrawText&,
                     std::int32_t& lives, std::int32_t& score)>
      tally;
};

}  // namespace vardoke::presentation
