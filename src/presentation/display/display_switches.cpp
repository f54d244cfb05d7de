#include "presentation/display/display_switches.h"

#include <cstdlib>

#include "core/dump_folder.h"

namespace vardoke::presentation {

DisplaySwitches read_display_switches(const core::EnvLookup& lookup, const RenderSwitches& render) {
  DisplaySwitches switches;
  switches.frame_stats = render.frame_stats;
  if (const char* folder = lookup("VARDOKE_DUMP_OUTPUT")) switches.present.dump_folder = folder;
  // A folder that cannot be used is said once here and dumps nothing afterwards.
  if (!core::prepare_dump_folder("VARDOKE_DUMP_OUTPUT", switches.present.dump_folder)) switches.present.dump_folder.clear();
  switches.present.gap_trace_ms = parse_gap_trace_ms(lookup("VARDOKE_GAP_TRACE"));
  if (const char* font = lookup("VARDOKE_FONT")) switches.font = font;
  return switches;
}

}  // namespace vardoke::presentation
