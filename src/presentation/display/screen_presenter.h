#pragma once
// Blocking screen sequences of a level (loading, tally, text screens, the descent): one frame is
// pumping the window's events, drawing through the callback, optional numbered screenshots, and
// waiting out the rest of the frame time (unless unthrottled).
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "presentation/display/clock.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

class LevelSurface;

// A screen may be photographed this many times per run of it.
inline constexpr std::int32_t kNumberedShotLimit = 8;

// With `folder` set (the value of the screen's dump variable; null or empty: nothing, true), saves
// what the renderer shows as "<folder>/<name>_NNN.png" with the counter, counts it, and answers
// whether the counter is still below the limit (the eighth shot answers false).
bool save_numbered_shot(SDL_Renderer* renderer, const char* folder, const char* name, std::int32_t& counter);

class ScreenPresenter {
 public:
  using Draw = std::function<void(const FrameBuffer& frame, bool present)>;
  ScreenPresenter(LevelSurface* surface, Draw draw, std::int32_t frame_ms, Clock& clock = process_clock());

  // One frame; false when the window was closed or the screenshot limit was reached.
  bool step(const FrameBuffer& frame);
  std::function<bool(const FrameBuffer&)> fn() {
    return [this](const FrameBuffer& frame) { return step(frame); };
  }

  LevelSurface* surface;
  Draw draw;
  std::int32_t frame_ms;
  bool unthrottled = false;  // a scripted run: the rest of the frame is not waited out
  // The folder of numbered screenshots for the screen now running (its dump variable's value), or
  // empty; the screen runner sets it with the name.
  std::string dump_folder;
  const char* dump_name = "none";
  std::int32_t dump_counter = 0;

 private:
  Clock* clock_;
};

}  // namespace vardoke::presentation
