#pragma once
// The environment switches the window, presenting and text act on, read once by the program at
// start-up and handed to what needs them.
#include <string>

#include "core/env_text.h"
#include "presentation/display/present.h"
#include "presentation/render/render_switches.h"

namespace vardoke::presentation {

struct DisplaySwitches {
  bool frame_stats = false;  // VARDOKE_FRAME_STATS set (any value)
  PresentOptions present;    // VARDOKE_DUMP_OUTPUT, VARDOKE_GAP_TRACE
  std::string font;          // VARDOKE_FONT: a font file that wins over the named one; empty = none
};

// The switches through `lookup`; the statistics switch is the one `render` read. Makes the dump folder
// ready.
DisplaySwitches read_display_switches(const core::EnvLookup& lookup, const RenderSwitches& render);

}  // namespace vardoke::presentation
