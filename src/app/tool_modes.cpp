#include "app/tool_modes.h"

#include <cstdio>

namespace vardoke::app {

// This build has no synthesizers: the render modes have nothing to render with.
int render_audio_tool(const CliArgs&, const PlaySettings&) {
  std::fprintf(stderr, "vardoke: --render-audio is not available in this build\n");
  return 1;
}

int render_sfx_tool(const CliArgs&, const PlaySettings&) {
  std::fprintf(stderr, "vardoke: --render-sfx is not available in this build\n");
  return 1;
}

int list_midi_ports_tool(const CliArgs&) {
  std::fprintf(stderr, "host-midi: no MIDI output support in this build\n");
  return 0;
}

}  // namespace vardoke::app
