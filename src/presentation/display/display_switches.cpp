#include "presentation/display/display_switches.h"

#include <cstdlib>

#include "core/dump_folder.h"

namespace vardoke::presentation {

DisplaySwitches read_display_switches() {
  DisplaySwitches switches;
  switches.frame_stats = std::getenv("VARDOKE_FRAME_STATS") != nullptr;
  if (const char* folder = std::getenv("VARDOKE_DUMP_OUTPUT")) switches.present.dump_folder = folder;
  core::prepare_dump_folder("VARDOKE_DUMP_OUTPUT", switches.present.dump_folder);
  switches.present.gap_trace_ms = parse_gap_trace_ms(std::getenv("VARDOKE_GAP_TRACE"));
  if (const char* font = std::getenv("VARDOKE_FONT")) switches.font = font;
  return switches;
}

}  // namespace vardoke::presentation
