#pragma once
// vardoke-sim --present with screen transitions: the run's screen changes play their transitions
// through the game's own functions, and --transition-strip writes every transition frame of the run
// at native size into one PNG, six to a row.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "presentation/level/headless_run.h"
#include "presentation/render/frame_buffer.h"
#include "presentation/display/transition/screen_transition.h"

namespace vardoke::presentation {
class FramePresenter;
}

namespace vardoke::tools {

// Takes --transition-strip FILE at argv[i] (i moves past it); false when argv[i] is not it.
bool take_transition_option(int argc, char** argv, int& i, std::string& strip_path, bool& ok);

// Frames at native size (an output-scale frame keeps every s-th pixel), laid out six to a row.
class TransitionStrip {
 public:
  void add(const presentation::TransitionFrame& frame);
  std::size_t size() const { return frames_.size(); }
  // The sheet: cells as wide as the widest frame, 200 rows high, black between.
  presentation::FrameBuffer sheet() const;

 private:
  std::vector<presentation::FrameBuffer> frames_;
};

// The transitions of a presented run.
class SimTransitions {
 public:
  // `dump_dir`: VARDOKE_DUMP_TRANSITION's folder, or empty.
  SimTransitions(bool enhanced, bool smooth, std::string strip_path, std::string dump_dir);

  // Wires the frame step's screen-change hooks and the origin before every frame, and wraps the
  // run's compose and present hooks (set before) with the wake preview. `wire` makes the presenter
  // ready for the level before its first use.
  void attach(presentation::HeadlessRun& run, presentation::FramePresenter& presenter,
              presentation::FrameBuffer& canvas, std::FILE* draw_log,
              std::function<void(presentation::Loaded&)> wire);
  // The present hook's transition step, after the composition and the HUD.
  void play(presentation::Loaded& level, const presentation::BackgroundHook& hook);
  // Writes the strip when asked; 1 (one line printed) when it could not be written.
  int finish() const;

 private:
  presentation::ScreenTransitions transitions_;
  presentation::TransitionEnv env_;
  TransitionStrip strip_;
  std::string strip_path_;
  bool enhanced_ = false;
  presentation::FramePresenter* presenter_ = nullptr;
  presentation::FrameBuffer* canvas_ = nullptr;
};

}  // namespace vardoke::tools
