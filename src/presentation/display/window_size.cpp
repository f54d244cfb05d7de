/*
 * Works out the window size from the spec and the display. fit_factor picks the largest whole
 * multiple of the spec size that fits the usable area, or the desktop mode when that area is
 * missing or empty. Forced sizes override either side, and the widescreen aspect widens the width
 * toward the usable area's shape.
 */
#include "presentation/display/window_size.h"

#include <algorithm>
#include <cmath>

namespace vardoke::presentation {
namespace {

// The widest window the widescreen aspect asks for, relative to its height.
constexpr double kMaxWideAspect = 2.8;

int fit_factor(const WindowSpec& spec, std::optional<DisplaySize> usable, std::optional<DisplaySize> desktop) {
  std::optional<DisplaySize> area = usable;
  if (!area || area->width <= 0 || area->height <= 0) area = desktop;
  if (!area || spec.width <= 0 || spec.height <= 0) return 1;
  // For example, a 1920x1040 usable area and a 320x200 spec give min(6, 5) = 5; the result is
  // never below 1.
  return std::max(1, std::min(area->width / spec.width, area->height / spec.height));
}

}  // namespace

WindowSize window_size_for(const WindowSpec& spec, std::optional<DisplaySize> usable,
                           std::optional<DisplaySize> desktop) {
  const int k = fit_factor(spec, usable, desktop);
  WindowSize size;
  size.height = spec.forced_height >= 1 ? spec.forced_height : k * spec.height;
  if (spec.forced_width >= 1) {
    size.width = spec.forced_width;
    return size;
  }
  const int base = k * spec.width;
  size.width = base;
  if (spec.aspect != "widescreen") return size;
  const int display_width = usable ? usable->width : 0;
  const double aspect = usable && usable->height > 0
                            ? static_cast<double>(usable->width) / static_cast<double>(usable->height)
                            : 0.0;
  int wide = base;
  if (size.height > 0 && aspect > 0) {
    // The width is the usable area's aspect, capped at 2.8, times the height, rounded: 1920/1040 ≈
    // 1.846 times 1000 gives 1846. It never drops below base.
    wide = std::max(base, static_cast<int>(std::trunc(std::min(aspect, kMaxWideAspect) * size.height + 0.5)));
  }
  // A width wider than the usable display is pulled back to the display width, but never below
  // base.
  size.width = display_width > 0 && wide > display_width ? std::max(display_width, base) : wide;
  return size;
}

}  // namespace vardoke::presentation
