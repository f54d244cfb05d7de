#pragma once
// What the command line and the settings file say for one run.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "presentation/play/game_options.h"

namespace vardoke::app {

// Indexes into PlaySettings::cli_set. 0 to 13 mark a field the command line set, which the settings
// layers then leave alone; 14 and 15 are markers.
enum CliMark : int {
  kMarkVgaScan = 0,
  kMarkAutofire = 1,
  kMarkEnhanced = 2,
  kMarkHdProfile = 3,
  kMarkRenderScale = 4,
  kMarkAspect = 5,
  kMarkGameDir = 6,
  kMarkMusicDevice = 7,
  kMarkSfxBackend = 8,
  kMarkDisplayMode = 9,
  kMarkTransitions = 10,
  kMarkHdFont = 11,
  kMarkBannerFx = 12,
  kMarkOutputFilter = 13,
  kMarkGameDirFromSettings = 14,  // the "game_dir" key was applied from the settings
  kMarkStyleChosen = 15,          // classic or enhanced was chosen explicitly
};

// Settings of the settings layer: the shared block plus what exists only here.
struct PlaySettings : presentation::PresentationOptions {
  bool vga_scan = true;
  std::string enhance;
  bool enhance_from_settings = false;
  std::string game_dir;
  std::string hd_font = "freckle";
  std::string smooth_subframes = "0";
  std::string smooth_vsync = "auto";
  std::array<std::uint8_t, 16> cli_set{};
  std::string bug_report_dir;

  bool marked(CliMark m) const { return cli_set[static_cast<std::size_t>(m)] != 0; }
  void mark(CliMark m) { cli_set[static_cast<std::size_t>(m)] = 1; }
};

// What only the command line can say for this run; never written to the settings file. The run
// options go to the session as they stand.
struct CliArgs : presentation::RunOptions {
  std::filesystem::path game_dir = ".";
  bool play = false;
  bool list_midi_ports = false;
  int level = -1;
  bool vsync = false;  // asked for; the session's vsync is worked out from it and the settings
  std::string profile;
  std::string default_profile;
  bool no_config = false;
  bool save_config = false;
  std::string render_audio;
  std::string render_audio_out;
  double render_audio_secs = 2.0;
  std::string render_sfx;
};

}  // namespace vardoke::app
