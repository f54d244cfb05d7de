#pragma once
// vardoke-sim --present: the headless run shown in a window exactly as the game presents a level:
// the level surface, the frame presenter and the tick driver with smooth sub-frames, unthrottled.
// The trace is that of the plain run; a frame can be photographed from the window.
#include <cstdint>
#include <memory>
#include <string>

#include "presentation/level/headless_run.h"
#include "presentation/level/level_test_switches.h"
#include "presentation/render/render_switches.h"

namespace vardoke::tools {

inline constexpr const char* kPresentUsage =
    "                   [--present [--window WxH] [--smooth N] [--aspect A] [--present-shot F FILE.png]\n"
    "                    [--transition-strip FILE.png]]\n"
    "  --present        show the run in a window (with --enhanced, --scale and --profile as for --shot)\n"
    "  --aspect A       keep, 4:3, stretch or widescreen (margins with --enhanced and a wide --window)\n"
    "  --transition-strip FILE  with --present: every transition frame at native size, six to a row\n";

struct PresentOptions {
  bool wanted = false;
  std::int32_t window_w = 0;  // 0: 320 x scale by 200 x scale
  std::int32_t window_h = 0;
  std::int32_t smooth = 0;    // sub-frames per tick; 0 draws one picture per tick
  std::int32_t shot_frame = -1;
  std::string shot_path;
  std::string aspect = "keep";
  std::string transition_strip;  // --transition-strip FILE.png
};

// Takes the option at argv[i] with its values (i moves past them). False when argv[i] is none of
// them; `ok` becomes false when a value is missing or malformed.
bool take_present_option(int argc, char** argv, int& i, PresentOptions& present, bool& ok);

struct PresentState;

class PresentRecorder {
 public:
  // `render` and `level`: the tool's switches, read where it started.
  PresentRecorder(const PresentOptions& present, bool enhanced, std::int32_t scale, const std::string& profile,
                  const presentation::RenderSwitches& render, const presentation::LevelTestSwitches& level);
  ~PresentRecorder();
  PresentRecorder(const PresentRecorder&) = delete;
  PresentRecorder& operator=(const PresentRecorder&) = delete;

  // Opens the window and wires the run's compose, HUD and present hooks; false (one line printed)
  // when no window could be made.
  bool attach(presentation::HeadlessRun& run);
  // Prints the frame statistics, closes the window; 1 when the asked-for shot was not written.
  int finish(std::int32_t display_level);

 private:
  std::unique_ptr<PresentState> state_;
};

}  // namespace vardoke::tools
