#pragma once
// The level-3 descent in the window. `run_l3_trunk_descent_sequence` blocks the runner's frame for
// the whole of it: the trunk sinks out of screen 17 (`leave`), screen 18 is entered, the view
// scrolls down in enhanced mode and the trunk comes down into screen 18 (`arrive`), which then holds
// it. In widescreen HD the frames are pasted into the panoramas of the neighbouring screens and upscaled
// incrementally; the bug-report key then saves widescreen shots of them. VARDOKE_DUMP_DESCENT=DIR
// writes every frame as DIR/descent_NNNN.png.
#include <cstdint>
#include <string>
#include <vector>

#include "enhance/incremental_upscaler.h"
#include "presentation/platform/descent_stages.h"
#include "presentation/platform/level_view.h"

namespace vardoke::presentation {

// The whole descent from `ctx.from_screen`; false when the window was closed (or a close was
// latched), which also clears the runner's running flag and leaves the trunk unmerged.
[[nodiscard]] bool run_l3_trunk_descent_sequence(const DescentCtx& ctx);

class DescentSequence {
 public:
  explicit DescentSequence(const DescentCtx& ctx);

  // Stage 1; false when the window was closed.
  [[nodiscard]] bool leave();
  // Stages 2 and 3; true when they ran to their end (the trunk is then merged by the frame step).
  [[nodiscard]] bool arrive();

  // One stage frame: events, the bug-report key, the wide or plain present, the frame's pace.
  [[nodiscard]] bool present_frame(const FrameBuffer& frame, bool with_hud);
  [[nodiscard]] bool present_scroll(const FrameBuffer& frame);

 private:
  DescentStage stage(FrameBuffer& frame);

  DescentCtx ctx_;
  std::int32_t frame_ms_;
  bool wide_ = false;
  std::vector<std::uint8_t> canvas_, from_panorama_, to_panorama_, pasted_, upscaled_;
  enhance::IncrementalUpscaler upscaler_;
  bool bug_key_down_ = false;
  bool shot_requested_ = false;
  std::uint32_t shot_count_ = 0;
  std::int32_t scroll_step_ = 0;
};

// Saves a native frame of `width` x 200 as the next numbered descent dump in `folder` (the descent dump
// switch); nothing for an empty folder.
void dump_descent_frame(const std::vector<std::uint8_t>& pixels, std::int32_t width, const std::string& folder);

}  // namespace vardoke::presentation
