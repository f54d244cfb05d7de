/*
 * Builds a RenderSwitches from a lookup function, reading each VARDOKE_ variable once.
 */
#include "presentation/render/render_switches.h"

#include <cstring>

#include "core/env_text.h"

namespace vardoke::presentation {

RenderSwitches read_render_switches(const std::function<const char*(const char*)>& lookup) {
  RenderSwitches s;
  // A switch counts as on whenever the variable exists, whatever its text, even if it is empty.
  const auto set = [&](const char* name) { return lookup(name) != nullptr; };
  // If VARDOKE_DIRTY is unset or not a number, it defaults to 1, so partial redraws stay on.
  s.dirty = core::env_int(lookup, "VARDOKE_DIRTY", 1) != 0;
  s.dirty_verify = core::env_int(lookup, "VARDOKE_DIRTY_VERIFY", 0) != 0;
  const char* upload = lookup("VARDOKE_DIRTY_UPLOAD");
  // Only the exact text "bands" selects bands.
  s.dirty_upload_bands = upload != nullptr && std::strcmp(upload, "bands") == 0;
  s.overlay_verify = set("VARDOKE_OVERLAY_VERIFY");
  s.no_vsync = set("VARDOKE_NO_VSYNC");
  s.frame_stats = set("VARDOKE_FRAME_STATS");
  s.bubble_trace = set("VARDOKE_BUBBLE_TRACE");
  s.pace_trace = set("VARDOKE_PACE_TRACE");
  // smooth_subframes stays empty when the variable is unset; set but not a number, it holds 0.
  if (set("VARDOKE_SMOOTH_SUBFRAMES")) s.smooth_subframes = core::env_int(lookup, "VARDOKE_SMOOTH_SUBFRAMES", 0);
  if (const char* dump = lookup("VARDOKE_DUMP_STEADY")) s.dump_steady = dump;
  // The raw text is kept together with a flag, so a variable set to empty text is not mistaken for
  // an unset one.
  if (const char* margin = lookup("VARDOKE_WS_FORCE_MARGIN")) {
    s.ws_force_margin = margin;
    s.ws_force_margin_set = true;
  }
  s.ws_debug = set("VARDOKE_WS_DEBUG");
  s.bg_cache_verify = set("VARDOKE_BG_CACHE_VERIFY");
  if (const char* dump = lookup("VARDOKE_WIDE_TRANSITION_DUMP")) s.wide_canvas_dump = dump;
  return s;
}

}  // namespace vardoke::presentation
