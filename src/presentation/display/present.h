#pragma once
// The present wrapper every game screen ends its frame in: optionally dumps the finished back buffer
// into a numbered BMP series (at most 60 a second), times the swap for the frame statistics, and
// traces long gaps between presents with the upscales done in them.
#include <SDL.h>

#include <string>

namespace vardoke::presentation {

struct PresentOptions {
  std::string dump_folder;  // VARDOKE_DUMP_OUTPUT; empty = no dumps
  double gap_trace_ms = 0;  // VARDOKE_GAP_TRACE; 0 = no trace
};

// The gap-trace threshold of a VARDOKE_GAP_TRACE value: the number when the whole text is a decimal
// number ("16.7", "20") above 0, else 0 (null, empty, "abc", "5ms").
double parse_gap_trace_ms(const char* text);
// Sets what present_renderer does from now on, and turns the upscalers' job log on or off.
void configure_present(const PresentOptions& options);

// Milliseconds spent in SDL_RenderPresent by present_renderer over the whole process.
extern double swap_ms_total;

void present_renderer(SDL_Renderer* renderer);
// With the gap trace on, a line naming what comes with the next present ("gap-trace: WHAT from
// present N"), so that a reader can tell, for example, the loading screen from the level.
void mark_gap_trace(const char* what);
// Appends "<file_name> <performance counter>" to <folder>/frames.txt; nothing when it cannot be opened.
void append_frame_log(const char* folder, const char* file_name);

}  // namespace vardoke::presentation
