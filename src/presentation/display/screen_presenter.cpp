/*
 * Runs the frames of blocking screens. `step` pumps events, draws, optionally saves a numbered
 * shot and presents it, then sleeps out the rest of `frame_ms`.
 */
#include "presentation/display/screen_presenter.h"

#include <cstdio>
#include <string>

#include "core/dump_folder.h"
#include "presentation/display/image_files.h"
#include "presentation/display/level_surface.h"
#include "presentation/display/present.h"
#include "presentation/display/window.h"

namespace vardoke::presentation {

bool save_numbered_shot(SDL_Renderer* renderer, const char* folder, const char* name, std::int32_t& counter) {
  if (folder == nullptr || *folder == '\0') return true;
  const std::int32_t n = counter;
  // The counter is advanced before the folder check, so an unusable folder still reaches the
  // limit.
  counter = n + 1;
  char file[64];
  // Example: counter 7 gives "_007.png" and becomes 8, which is not below 8, so the screen ends.
  std::snprintf(file, sizeof file, "_%03d.png", n);
  const std::string path = std::string(folder) + "/" + name + file;
  // A folder said to be unusable saves nothing; the screen still ends after as many frames.
  if (!core::dump_folder_usable(folder)) return counter < kNumberedShotLimit;
  if (!save_renderer_image(renderer, path)) std::fprintf(stderr, "video: could not save %s\n", path.c_str());
  return counter < kNumberedShotLimit;
}

ScreenPresenter::ScreenPresenter(LevelSurface* surface_in, Draw draw_in, std::int32_t frame_ms_in, Clock& clock)
    : surface(surface_in), draw(std::move(draw_in)), frame_ms(frame_ms_in), clock_(&clock) {}

bool ScreenPresenter::step(const FrameBuffer& frame) {
  const std::uint32_t t0 = clock_->milliseconds();
  if (surface == nullptr || !pump_window_events(surface->window)) return false;
  const bool dumping = !dump_folder.empty();
  // While dumping, draw is told not to present, because the shot is read from the back buffer
  // before `present_renderer` below swaps it.
  if (draw) draw(frame, !dumping);
  if (dumping) {
    const bool more = save_numbered_shot(surface->renderer, dump_folder.c_str(), dump_name, dump_counter);
    present_renderer(surface->renderer);
    if (!more) return false;
  }
  // The unsigned difference stays right across a wrap of the millisecond count.
  const std::uint32_t spent = clock_->milliseconds() - t0;
  // A `frame_ms` of 0 or less means no wait.
  if (frame_ms > 0 && spent < static_cast<std::uint32_t>(frame_ms) && !unthrottled) {
    clock_->delay(static_cast<std::uint32_t>(frame_ms) - spent);
  }
  return true;
}

}  // namespace vardoke::presentation
