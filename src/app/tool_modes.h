#pragma once
// The tool modes: render a music file or the AdLib sound effects to WAV files or digest lines, list
// the host's MIDI output ports. Exit codes: 0 done, 1 unreadable input or unwritable output, 2 a bad
// argument, 77 nothing to render with this setup.
#include <cstdint>
#include <span>
#include <string>

#include "app/option_records.h"
#include "presentation/audio/audio_config.h"

namespace vardoke::app {

int render_audio_tool(const CliArgs& args, const PlaySettings& settings, const presentation::AudioEnvironment& env);
int render_sfx_tool(const CliArgs& args, const PlaySettings& settings);
int list_midi_ports_tool(const CliArgs& args);

// 16 lower-case hex digits of the FNV-1a-64 of the samples as little-endian bytes.
std::string sample_digest(std::span<const std::int16_t> samples);
// The output path of one effect when several are rendered: "_NAME" before the last "." of the file
// name (not of a folder), or at the end when it has none.
std::string effect_output_path(const std::string& path, const std::string& name);

}  // namespace vardoke::app
