/*
 * Plays screen transitions inside the presented sim run and can collect every transition frame
 * into one PNG sheet. SimTransitions::attach wraps the run's compose and present hooks around a
 * wake preview. It also handles the leave and enter screen hooks, and sets before_frame to wire
 * the level and record the origin. PresentState calls play once per presented frame. When a strip
 * path is given, each transition frame is reduced to native size by TransitionStrip. finish lays
 * the collected frames out as a sheet and saves it.
 */
#include "sim_transition.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/dump_folder.h"
#include "presentation/display/frame_presenter.h"
#include "presentation/display/image_files.h"

namespace vardoke::tools {
namespace {

namespace pr = presentation;

constexpr std::int32_t kStripColumns = 6;

}  // namespace

bool take_transition_option(int argc, char** argv, int& i, std::string& strip_path, bool& ok) {
  if (std::string_view(argv[i]) != "--transition-strip") return false;
  // Returns true for --transition-strip even when its value is missing or empty. In that case ok
  // carries the error, and i moves past the value only when the value is good.
  ok = i + 1 < argc && *argv[i + 1] != '\0';
  if (ok) strip_path = argv[++i];
  return true;
}

// Reduces a scaled transition frame to native size by keeping the top-left pixel of each s by s
// block. At scale 3, a 960x600 frame becomes 320x200, and native pixel (x, y) is read from (3x,
// 3y). A scale below 1 counts as 1.
void TransitionStrip::add(const pr::TransitionFrame& f) {
  const std::int32_t s = std::max(f.scale, 1);
  pr::FrameBuffer native(f.width / s, f.height / s);
  for (std::int32_t y = 0; y < native.height; ++y) {
    for (std::int32_t x = 0; x < native.width; ++x) {
      const std::size_t from = (static_cast<std::size_t>(y) * s * static_cast<std::size_t>(f.width) +
                                static_cast<std::size_t>(x) * s) * 4u;
      const std::size_t to = (static_cast<std::size_t>(y) * static_cast<std::size_t>(native.width) + x) * 4u;
      std::memcpy(native.rgba.data() + to, f.rgba + from, 4);
    }
  }
  frames_.push_back(std::move(native));
}

// Lays the frames out six to a row, in cells as big as the largest frame; 8 frames give 6 columns
// and 2 rows. An empty strip gives a 0x0 buffer, which finish never saves.
pr::FrameBuffer TransitionStrip::sheet() const {
  std::int32_t cell_w = 0;
  std::int32_t cell_h = 0;
  for (const pr::FrameBuffer& f : frames_) {
    cell_w = std::max(cell_w, f.width);
    cell_h = std::max(cell_h, f.height);
  }
  const auto count = static_cast<std::int32_t>(frames_.size());
  const std::int32_t columns = std::min(count, kStripColumns);
  const std::int32_t rows = (count + kStripColumns - 1) / kStripColumns;
  pr::FrameBuffer out(cell_w * columns, cell_h * rows);
  // Alpha is set to 255 first, so empty cells and the parts of a cell that a smaller frame does
  // not cover are opaque.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  for (std::int32_t n = 0; n < count; ++n) {
    const pr::FrameBuffer& f = frames_[static_cast<std::size_t>(n)];
    const std::int32_t x0 = (n % kStripColumns) * cell_w;
    const std::int32_t y0 = (n / kStripColumns) * cell_h;
    for (std::int32_t y = 0; y < f.height; ++y) {
      const std::size_t row = static_cast<std::size_t>(f.width) * 4u;
      std::memcpy(out.rgba.data() + ((static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(out.width)) + x0) * 4u,
                  f.rgba.data() + static_cast<std::size_t>(y) * row, row);
    }
  }
  return out;
}

SimTransitions::SimTransitions(bool enhanced, bool smooth, std::string strip_path, std::string dump_dir)
    : strip_path_(std::move(strip_path)), enhanced_(enhanced) {
  env_.smooth = smooth;
  env_.unthrottled = true;  // the sim waits for no frame slot
  env_.dump_dir = std::move(dump_dir);
  core::prepare_dump_folder("VARDOKE_DUMP_TRANSITION", env_.dump_dir);
  // The frame callback captures this, so the object must stay in place once built; the callback
  // exists only when a strip is wanted.
  if (!strip_path_.empty()) env_.on_frame = [this](const pr::TransitionFrame& f) { strip_.add(f); };
}

void SimTransitions::attach(pr::HeadlessRun& run, pr::FramePresenter& presenter, pr::FrameBuffer& canvas,
                            std::FILE* draw_log, std::function<void(pr::Loaded&)> wire) {
  presenter_ = &presenter;
  canvas_ = &canvas;
  env_.trace = draw_log;
  // Replaces run.before_frame. Each frame wires the presenter if needed, points env_ at this
  // frame's running flag and records the origin state before the frame advances.
  run.before_frame = [this, wire = std::move(wire)](pr::LevelFrame& frame, pr::Loaded& level) {
    wire(level);
    env_.running = &frame.running;
    transitions_.note_origin(level.state);
  };
  // Around the run's own drawing: the wake preview of a frame with a pending transition.
  run.hooks.compose = [this, compose = std::move(run.hooks.compose)](pr::Loaded& level) {
    transitions_.preview_wake(level, enhanced_);
    if (compose) compose(level);
  };
  run.hooks.present = [this, present = std::move(run.hooks.present)](pr::Loaded& level) {
    if (present) present(level);
    transitions_.end_wake_preview();
  };
  // Screen changes go to the transition player with the presenter and canvas given to attach; both
  // hooks always return true.
  run.hooks.leave_screen = [this](pr::Loaded& level, const pr::ScreenChange& change) {
    transitions_.leave(level, change, *presenter_, *canvas_, enhanced_);
    return true;
  };
  run.hooks.screen_entered = [this](pr::Loaded&, const pr::ScreenChange& change) {
    transitions_.entered(change, *presenter_);
    return true;
  };
}

void SimTransitions::play(pr::Loaded& level, const pr::BackgroundHook& hook) {
  // Before attach there is no presenter, so nothing plays.
  if (presenter_ == nullptr) return;
  transitions_.play_pending(level, *presenter_, *canvas_, env_, hook);
}

// Returns 0 without --transition-strip. It returns 1, with a message, when no transition was
// played or the image could not be saved.
int SimTransitions::finish() const {
  if (strip_path_.empty()) return 0;
  if (strip_.size() == 0) {
    std::fprintf(stderr, "vardoke-sim: no transition was played; %s not written\n", strip_path_.c_str());
    return 1;
  }
  const pr::FrameBuffer sheet = strip_.sheet();
  if (!pr::save_rgba_image(sheet.rgba.data(), sheet.width, sheet.height, strip_path_)) {
    std::fprintf(stderr, "vardoke-sim: cannot write %s\n", strip_path_.c_str());
    return 1;
  }
  return 0;
}

}  // namespace vardoke::tools
