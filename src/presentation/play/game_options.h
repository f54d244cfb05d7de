#pragma once
// The option block shared by the settings layer and a play session, and what a session receives.
#include <filesystem>
#include <functional>
#include <string>

namespace vardoke::presentation {

// Presentation, audio and input settings. Each field that is a settings key bears the key's name.
struct PresentationOptions {
  bool enhanced = false;
  std::string hd_profile;  // empty until the game options are built, then "omniscale" when unset
  int render_scale = 4;
  std::string aspect = "keep";
  std::string output_filter = "nearest";
  std::string music_device = "auto";
  bool music_auto_gm = true;
  std::string rom_dir;
  std::string mt32_model;
  std::string soundfont;
  std::string sfx_backend = "auto";
  std::string autofire = "off";
  std::string pad_jump = "a";
  std::string pad_attack = "x";
  std::string pad_pause = "start";
  std::string pad_confirm = "a";
  std::string pad_back = "b";
  int pad_deadzone = 8000;
  std::string key_left, key_right, key_up, key_down, key_attack, key_pause, key_quit;
  std::string display_mode = "gpu";
  int audio_rate = 0;
  int audio_buffer = 0;
  std::string transitions = "smooth";
  std::string banner_fx = "caveman";
  // The menus' volume sliders as the file keeps them, 0 to 100; -1 when it keeps none, so that the
  // mode's own default gain plays.
  int music_volume = -1;
  int sfx_volume = -1;
  std::string device_class = "desktop";  // resolved from the profiles; not a settings key
};

// Smooth motion goes with the enhanced picture, except when the player chose classic transitions.
inline bool smooth_motion_for(bool enhanced, const std::string& transitions) {
  return enhanced && transitions != "classic";
}

// What the command line asks of this one run and the session takes as it stands: never a settings key.
struct RunOptions {
  int start_screen = 0;
  int play_frames = -1;
  std::string play_shot;
  int play_shot_frame = 1;
  std::string midi_port;
  std::string replay;
  std::string trace;
  std::string record_inputs;
  bool cheats = false;
  bool god = false;
  bool debug_collision = false;
  bool debug_entities = false;
  bool debug_perf = false;
  bool fullscreen = false;
  int window_width = 0;
  int window_height = 0;
};

// What one play session receives: the settings block, the run options, and what the program works
// out from both.
struct GameOptions : PresentationOptions, RunOptions {
  std::filesystem::path game_dir;
  int start_level = 1;
  bool smooth_motion = false;
  bool unthrottled = false;
  bool vsync = false;
  bool vga_scan = false;
  std::string hd_font_file = "FreckleFace-Regular.ttf";
  int smooth_subframes = 0;      // live: the menus change it during play
  bool smooth_vsync_off = false;  // live, as smooth_subframes
  std::function<void(const std::string& key, const std::string& value)> persist_setting;
  std::string save_path;
};

}  // namespace vardoke::presentation
