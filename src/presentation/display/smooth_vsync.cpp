/*
 * Decides whether vsync is on for smooth motion and turns it on; the off setting is overridden
 * only under the kmsdrm driver.
 */
#include "presentation/display/smooth_vsync.h"

#include <cstdio>
#include <cstring>

#include "presentation/render/render_switches.h"

namespace vardoke::presentation {
namespace {

bool kmsdrm_warned = false;

}  // namespace

bool enable_smooth_vsync(SDL_Renderer* renderer, bool smooth_motion, bool smooth_vsync_off, bool unthrottled) {
  if (!smooth_motion || renderer == nullptr || unthrottled || render_switches.no_vsync) return false;
  if (smooth_vsync_off) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Off is honoured on any other driver, or when the driver name cannot be read.
    if (driver == nullptr || std::strcmp(driver, "kmsdrm") != 0) return false;
    // The warning prints once per process.
    if (!kmsdrm_warned) {
      kmsdrm_warned = true;
      std::fputs(
          "smooth: smooth_vsync=off ignored under kmsdrm (it would mean async page flips, which this driver rejects); "
          "vsync on\n",
          stderr);
    }
  }
  return SDL_RenderSetVSync(renderer, 1) == 0;
}

}  // namespace vardoke::presentation
