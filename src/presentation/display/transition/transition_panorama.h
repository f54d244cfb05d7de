#pragma once
// The panorama slide: between two neighbouring ordinary screens in widescreen HD, a strip of four
// screens side by side through which a window as wide as the widescreen canvas glides, so that the
// margins keep showing the true neighbours while the view moves.
#include <cstdint>
#include <vector>

#include "presentation/render/frame_buffer.h"
#include "presentation/display/transition/transition_shell.h"

namespace vardoke::presentation {

inline constexpr std::int32_t kStripSlots = 4;
inline constexpr std::int32_t kStripWidth = kStripSlots * kNativeWidth;

// The 1280x200 strip of the screens f .. f + 3, f = min(a, b) - 1; slots without a real screen are
// filled from the level's background, a mirror image or the panorama margin. `to_native` is screen b.
std::vector<std::uint8_t> build_panorama_strip(TransitionShellCtx& ctx, std::int32_t a, std::int32_t b,
                                               const FrameBuffer& to_native);

// The window's left strip column at progress v (0..1) of a slide from a to b, kept inside the strip.
std::int32_t panorama_window_column(std::int32_t a, std::int32_t b, std::int32_t margin, std::int32_t canvas_width,
                                    double v);

void run_panorama_transition(TransitionShellCtx& ctx, std::int32_t from_screen, std::int32_t to_screen,
                             const FrameBuffer& to_native);

}  // namespace vardoke::presentation
