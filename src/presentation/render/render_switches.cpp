#include "presentation/render/render_switches.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vardoke::presentation {
namespace {

// A whole base-10 int with trailing blanks, else the fallback (unset, empty or malformed).
int whole_int(const char* text, int fallback) {
  if (text == nullptr || *text == '\0') return fallback;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return fallback;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  return *end == '\0' ? static_cast<int>(v) : fallback;
}

}  // namespace

RenderSwitches read_render_switches(const std::function<const char*(const char*)>& lookup) {
  RenderSwitches s;
  const auto set = [&](const char* name) { return lookup(name) != nullptr; };
  s.dirty = whole_int(lookup("VARDOKE_DIRTY"), 1) != 0;
  s.dirty_verify = whole_int(lookup("VARDOKE_DIRTY_VERIFY"), 0) != 0;
  const char* upload = lookup("VARDOKE_DIRTY_UPLOAD");
  s.dirty_upload_bands = upload != nullptr && std::strcmp(upload, "bands") == 0;
  s.overlay_verify = set("VARDOKE_OVERLAY_VERIFY");
  s.no_vsync = set("VARDOKE_NO_VSYNC");
  s.frame_stats = set("VARDOKE_FRAME_STATS");
  s.bubble_trace = set("VARDOKE_BUBBLE_TRACE");
  s.pace_trace = set("VARDOKE_PACE_TRACE");
  s.smooth_subframes_set = set("VARDOKE_SMOOTH_SUBFRAMES");
  if (const char* dump = lookup("VARDOKE_DUMP_STEADY")) s.dump_steady = dump;
  if (const char* margin = lookup("VARDOKE_WS_FORCE_MARGIN")) {
    s.ws_force_margin = margin;
    s.ws_force_margin_set = true;
  }
  s.ws_debug = set("VARDOKE_WS_DEBUG");
  return s;
}

}  // namespace vardoke::presentation
