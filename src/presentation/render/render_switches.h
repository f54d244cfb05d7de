#pragma once
// The debug and tuning switches of presenting, set once per process by the program or tool before the
// first frame (from VARDOKE_DIRTY, VARDOKE_DIRTY_VERIFY, VARDOKE_DIRTY_UPLOAD, VARDOKE_OVERLAY_VERIFY,
// VARDOKE_NO_VSYNC and the others named below) and read by the presenters; tests set them directly.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vardoke::presentation {

struct RenderSwitches {
  bool dirty = true;                // partial redraws and partial uploads (VARDOKE_DIRTY non-zero)
  bool dirty_verify = false;        // keep a copy of each texture and compare after every present
  bool dirty_upload_bands = false;  // reduce dirty rectangles to full-width bands ("bands")
  bool overlay_verify = false;      // redraw the HD overlay even when its key is unchanged, and compare
  bool no_vsync = false;            // never turn vsync on for smooth motion
  bool frame_stats = false;         // VARDOKE_FRAME_STATS: the HD warm-up line
  bool bubble_trace = false;        // VARDOKE_BUBBLE_TRACE
  bool pace_trace = false;          // VARDOKE_PACE_TRACE
  // VARDOKE_SMOOTH_SUBFRAMES, when set: the sub-frame count (1 to 12; another number leaves the
  // display's count but still caps the adaptive sub-frames at it)
  std::optional<std::int32_t> smooth_subframes;
  std::string dump_steady;          // VARDOKE_DUMP_STEADY: folder of the steady frame dumps, or empty
  std::string ws_force_margin;      // VARDOKE_WS_FORCE_MARGIN text; `ws_force_margin_set` says it is set
  bool ws_force_margin_set = false;
  bool ws_debug = false;            // VARDOKE_WS_DEBUG
  std::string wide_canvas_dump;     // VARDOKE_WIDE_TRANSITION_DUMP: folder of the presented wide canvases
  bool bg_cache_verify = false;     // VARDOKE_BG_CACHE_VERIFY: a line per cached background checked
};

// The process's switches; defaults until the program sets them.
inline RenderSwitches render_switches;

// The switches from environment text: `lookup` answers a variable's value or null when it is unset
// (the program passes std::getenv). Integers follow the project's rule: a whole base-10 number,
// trailing blanks allowed, else the default.
RenderSwitches read_render_switches(const std::function<const char*(const char*)>& lookup);

}  // namespace vardoke::presentation
