/*
 * Maps a banner style name to a style number and derives every animation phase from the seconds
 * passed, so each frame is one independent call.
 */
#include "presentation/menu/banner_fx.h"

#include <cmath>
#include <numbers>

namespace vardoke::presentation {

TextFx banner_fx_params(const std::string& style, float seconds) {
  TextFx fx;
  if (style == "rainbow") {
    fx.style = 1;
  } else if (style == "gold") {
    fx.style = 2;
  } else if (style == "pulse") {
    fx.style = 3;
  } else if (style == "fire") {
    fx.style = 4;
  }
  fx.time = seconds;
  fx.hue = 0.66f * seconds;
  // The fractional part of 0.6 per second: at 2.5 seconds, 1.5 minus 1 gives 0.5, so the sweep
  // wraps from 1 back to 0 every 1/0.6 seconds.
  fx.sweep = 0.6f * seconds - std::floor(0.6f * seconds);
  fx.brightness = 0.55f + 0.45f * std::sin(std::numbers::pi_v<float> * seconds);
  fx.intensity = 0.9f + 0.1f * std::sin(3.0f * seconds);
  return fx;
}

}  // namespace vardoke::presentation
