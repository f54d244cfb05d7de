#pragma once
// The tool modes: render a MIDI file or an AdLib sound effect to WAV, list the host MIDI ports.
#include "app/option_records.h"

namespace vardoke::app {

int render_audio_tool(const CliArgs& args, const PlaySettings& settings);
int render_sfx_tool(const CliArgs& args, const PlaySettings& settings);
int list_midi_ports_tool(const CliArgs& args);

}  // namespace vardoke::app
