/*
 * Composes each frame of a headless run into an offscreen canvas and writes one chosen frame as a
 * PNG. take_shot_option collects the options and check_shot_options validates the scale range and
 * profile afterwards. ShotRecorder::attach replaces the run's compose and HUD hooks so that they
 * draw into its canvas. It chains capture onto after_frame and shortens the run to end just after
 * the shot frame. capture adds debug overlays and writes the file. finish turns a missed frame or
 * a failed write into exit code 1.
 */
#include "sim_shot.h"

#include "sim_common.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "enhance/hd_profile_ids.h"
#include "presentation/render/background_cache.h"
#include "presentation/render/debug_overlays.h"
#include "presentation/render/level_hud.h"
#include "presentation/render/png_file.h"
#include "presentation/render/world_frame.h"

namespace vardoke::tools {
namespace {

// The allowed --scale range, checked by check_shot_options rather than during parsing.
constexpr std::int32_t kMinScale = 1;
constexpr std::int32_t kMaxScale = 6;

}  // namespace

bool take_shot_option(int argc, char** argv, int& i, ShotOptions& shot, bool& ok) {
  const std::string_view arg = argv[i];
  const auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
  if (arg == "--shot") {
    const char* frame = next();
    const char* path = next();
    // '--shot 30 out.png' sets frame 30; a negative frame or an empty path makes ok false.
    ok = frame != nullptr && path != nullptr && parse_number(frame, shot.frame) && shot.frame >= 0 && *path != '\0';
    if (ok) shot.path = path;
  } else if (arg == "--scale") {
    const char* value = next();
    // Any whole number is accepted here; the range is checked later.
    ok = value != nullptr && parse_number(value, shot.scale);
  } else if (arg == "--profile") {
    const char* value = next();
    ok = value != nullptr;
    if (ok) shot.profile = value;
  } else if (arg == "--debug-collision") {
    shot.debug_collision = true;
  } else if (arg == "--debug-entities") {
    shot.debug_entities = true;
  } else {
    return false;
  }
  return true;
}

int check_shot_options(const ShotOptions& shot) {
  const auto& ids = enhance::hd_profile_ids();
  const bool scale_ok = shot.scale >= kMinScale && shot.scale <= kMaxScale;
  const bool profile_ok = std::find(ids.begin(), ids.end(), shot.profile) != ids.end();
  if (scale_ok && profile_ok) return 0;
  std::string list;
  // Joins the ids with ', ', so the ids a and b give 'a, b'.
  for (const std::string& id : ids) list += (list.empty() ? "" : ", ") + id;
  if (!scale_ok) std::fprintf(stderr, "vardoke-sim: --scale must be 1 to 6, not %d\n", shot.scale);
  if (!profile_ok) std::fprintf(stderr, "vardoke-sim: unknown --profile '%s'\n", shot.profile.c_str());
  std::fprintf(stderr, "vardoke-sim: profiles: %s\n", list.c_str());
  // Exit code 2 for unusable options; a bad scale and a bad profile are both reported in the same
  // call.
  return 2;
}

ShotRecorder::ShotRecorder(const ShotOptions& shot, bool bg_cache_verify)
    : shot_(shot), canvas_(presentation::kNativeWidth * shot.scale, presentation::kNativeHeight * shot.scale) {
  if (bg_cache_verify) {
    presentation::set_bg_cache_verify([](std::int32_t screen, bool ok) {
      std::fputs(presentation::bg_cache_verify_line(screen, ok).c_str(), stderr);
    });
  }
}

void ShotRecorder::attach(presentation::HeadlessRun& run) {
  if (!shot_.wanted()) return;
  // The run ends after the shot's frame; a shorter --frames ends it before (and nothing is written).
  const std::int32_t end = shot_.frame + 1;
  // With --shot 10, a --frames of -1 or 50 becomes 11. A --frames of 5 is kept, so frame 10 is
  // never reached and finish reports that.
  if (run.frames < 0 || run.frames > end) run.frames = end;
  // Each frame is composed into canvas_, with the HD cache and profile only at scale 2 or more.
  run.hooks.compose = [this](presentation::Loaded& level) {
    const bool hd = shot_.scale > 1;
    presentation::RenderTarget target =
        presentation::make_canvas_target(canvas_, shot_.scale, hd ? &level.hd_cache : nullptr, hd ? &shot_.profile : nullptr);
    presentation::compose_world_frame(target, level.state, level.assets, true);
  };
  run.hooks.hud = [this](presentation::Loaded& level) {
    // The HD HUD belongs to the window's presenters; the sim draws the classic one natively only.
    if (shot_.scale == 1) {
      presentation::draw_level_hud(canvas_, level.state, level.font, level.assets.sprites, level.assets.palette, false);
    }
  };
  // The earlier after_frame is kept and called first, so capture chains onto it instead of
  // replacing it.
  auto previous = std::move(run.after_frame);
  run.after_frame = [this, previous](std::int32_t frame, const presentation::Loaded& level) {
    if (previous) previous(frame, level);
    if (frame == shot_.frame) capture(frame, level);
  };
}

void ShotRecorder::capture(std::int32_t, const presentation::Loaded& level) {
  // reached_ is set before writing so that finish can tell a missed frame from a failed write.
  reached_ = true;
  presentation::DebugOverlayInputs debug;
  debug.collision = shot_.debug_collision;
  debug.entities = shot_.debug_entities;
  // Debug overlays are drawn on top of the composed frame, and only on the captured one.
  presentation::draw_debug_overlays(canvas_, debug, level, shot_.scale);
  written_ = presentation::write_png_rgb(shot_.path, canvas_.rgba.data(), canvas_.width, canvas_.height);
}

int ShotRecorder::finish() const {
  if (!shot_.wanted() || written_) return 0;
  if (!reached_) {
    std::fprintf(stderr, "vardoke-sim: the run ended before frame %d; no picture written\n", shot_.frame);
  } else {
    std::fprintf(stderr, "vardoke-sim: could not write %s\n", shot_.path.c_str());
  }
  return 1;
}

}  // namespace vardoke::tools
