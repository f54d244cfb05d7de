#pragma once
// The screens between levels darken and brighten in 19 steps, as the DOS game did with its palette.
// The fades draw nothing themselves: each step goes to a present callback, which also paces it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/pc1.h"
#include "presentation/render/transition/fade_rgba.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::presentation {

inline constexpr int kFadeSteps = 19;

// False from a present callback: the window was closed and the screen must stop.
using PresentFrame = std::function<bool(const FrameBuffer&)>;
// Sees every faded frame before it is presented (the level-fade dumps).
using FadeHook = std::function<void(const FrameBuffer&)>;
// True when the player asked to skip.
using SkipCheck = std::function<bool()>;

// 19 steps from the frame (unchanged) to black; false as soon as a present refuses.
[[nodiscard]] bool play_fade_out(const FrameBuffer& frame, const PresentFrame& present, const FadeHook& hook = {});

// A full-screen picture: optional fade-in from black, a hold of up to hold_frames presents (ended
// early by skip), optional fade-out.
[[nodiscard]] bool play_picture(const formats::Pc1Image& picture, std::int32_t hold_frames, const PresentFrame& present,
                                const SkipCheck& skip, bool fade_in, bool fade_out);

enum class SkipKey : std::int32_t { None = 0, Skip = 1, Closed = 2 };

// Drains the event queue for a screen the player may skip: the window closed, or a Confirm or Back
// key (their default keys). Alt+Return is pushed back for the screen's own fullscreen toggle.
SkipKey poll_skip_key();

// The hook that saves each step of the level-end fade as "<folder>/levelfade_%04d.png"; empty when
// no folder is given. The numbers go on across calls.
FadeHook level_fade_dump_hook(const std::string& folder);

}  // namespace vardoke::presentation
