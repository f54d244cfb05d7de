#include "app/game_options_builder.h"

#include <algorithm>

namespace vardoke::app {

// Copies the settings block and the run options; the value checks come with the settings layer.
BuildOutcome build_game_options(const CliArgs& args, PlaySettings& settings, presentation::GameOptions& out) {
  BuildOutcome outcome;
  static_cast<presentation::PresentationOptions&>(out) = settings;
  if (out.hd_profile.empty()) out.hd_profile = "omniscale";
  out.game_dir = args.game_dir;
  out.start_level = std::max(args.level, 0);
  out.start_screen = args.start_screen;
  out.play_frames = args.play_frames;
  out.play_shot = args.play_shot;
  out.play_shot_frame = args.play_shot_frame;
  out.midi_port = args.midi_port;
  out.replay = args.replay;
  out.trace = args.trace;
  out.record_inputs = args.record_inputs;
  out.cheats = args.cheats;
  out.god = args.god;
  out.debug_collision = args.debug_collision;
  out.debug_entities = args.debug_entities;
  out.debug_perf = args.debug_perf;
  out.vsync = args.vsync;
  out.vga_scan = settings.vga_scan;
  out.fullscreen = args.fullscreen;
  out.window_width = args.window_width;
  out.window_height = args.window_height;
  if (settings.hd_font == "noto") out.hd_font_file = "NotoSans-Regular.ttf";
  return outcome;
}

}  // namespace vardoke::app
