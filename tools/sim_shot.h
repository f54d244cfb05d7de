#pragma once
// vardoke-sim --shot: composes every frame of the headless run as the window would (the world frame
// and the classic HUD natively, or the HD world canvas at scale 2-6) and writes one frame as a PNG.
#include <cstdint>
#include <string>

#include "presentation/level/headless_run.h"
#include "presentation/render/frame_buffer.h"

namespace vardoke::tools {

inline constexpr const char* kShotUsage =
    "                   [--shot F FILE.png [--scale N] [--profile ID] [--debug-collision] [--debug-entities]]\n"
    "  --shot F FILE    write frame F (numbered as in the trace) as a PNG; --scale 2-6 draws the HD world\n";

struct ShotOptions {
  std::int32_t frame = -1;
  std::string path;
  std::int32_t scale = 1;
  std::string profile = "omniscale";
  bool debug_collision = false;
  bool debug_entities = false;

  bool wanted() const { return !path.empty(); }
};

// Takes the shot option at argv[i] with its values (i moves past them). False when argv[i] is none of
// them; `ok` becomes false when a value is missing or not a number.
bool take_shot_option(int argc, char** argv, int& i, ShotOptions& shot, bool& ok);

// 0 when the options can be used; else prints why (with the profile ids) and gives exit code 2.
int check_shot_options(const ShotOptions& shot);

class ShotRecorder {
 public:
  // Reads VARDOKE_BG_CACHE_VERIFY: the cache check prints its lines to stderr.
  // `bg_cache_verify`: VARDOKE_BG_CACHE_VERIFY, as the render switches read it.
  ShotRecorder(const ShotOptions& shot, bool bg_cache_verify);
  ShotRecorder(const ShotRecorder&) = delete;
  ShotRecorder& operator=(const ShotRecorder&) = delete;

  // Draws every frame of the run through its hooks and ends the run after the shot's frame.
  void attach(presentation::HeadlessRun& run);
  // 0 when the picture was written; else prints one line and gives 1.
  int finish() const;

 private:
  void capture(std::int32_t frame, const presentation::Loaded& level);

  ShotOptions shot_;
  presentation::FrameBuffer canvas_;
  bool reached_ = false;
  bool written_ = false;
};

}  // namespace vardoke::tools
