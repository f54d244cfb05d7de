#pragma once
// The size arithmetic of the window: fit the picture an integer number of times into the usable
// display area, widen it for the widescreen aspect, let forced sizes win. Pure, so it is tested
// without a display.
#include <optional>

#include "presentation/display/window.h"

namespace vardoke::presentation {

struct DisplaySize {
  int width = 0;
  int height = 0;
};

struct WindowSize {
  int width = 0;
  int height = 0;
};

// `usable`: the usable bounds of display 0 (none when SDL could not tell); `desktop`: its desktop mode,
// read only when the bounds are missing or empty.
WindowSize window_size_for(const WindowSpec& spec, std::optional<DisplaySize> usable,
                           std::optional<DisplaySize> desktop);

}  // namespace vardoke::presentation
