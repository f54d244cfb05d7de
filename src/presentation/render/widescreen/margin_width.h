#pragma once
// How many native columns a widescreen view adds on each side for a renderer output size, and where
// a picture of one size sits letterboxed inside another. Used by the level, boss and title screens.
#include <cstdint>

namespace vardoke::presentation {

inline constexpr std::int32_t kMaxWideMargin = 120;

// The margin for an output of w x h pixels: the forced text (VARDOKE_WS_FORCE_MARGIN, or null) when it
// is a whole base-10 number with nothing but blanks after it, else (round(w * 200 / h) - 320) / 2;
// clamped to 0..120. 0 for a size below 1 unless forced. Prints the [WS] line when `debug` is set.
std::int32_t widescreen_margin(std::int32_t w, std::int32_t h, const char* forced, bool debug = false);

struct ViewRect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The content size cw x ch fitted into the output ow x oh with its aspect kept and centred; with
// sub_w > 0 the sub-rectangle of that width starting x_off content columns in.
ViewRect letterbox_rect(std::int32_t ow, std::int32_t oh, std::int32_t cw, std::int32_t ch, std::int32_t x_off,
                        std::int32_t sub_w);

}  // namespace vardoke::presentation
