// vardoke-menu: the game's menus without the game. It builds the options as `vardoke --play` does
// (play.json, then the few options below), owns a menu as the title menu does, feeds it keys and
// prints what the player would see; Apply writes play.json. --shot saves the frame the title would
// present, over BULLE.PC1 of the game folder; --dump-model lists every screen.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_options_builder.h"
#include "core/guarded_run.h"
#include "enhance/upscale.h"
#include "app/startup.h"
#include "menu_owner.h"
#include "menu_print.h"
#include "menu_shot.h"
#include "presentation/menu/menu_model.h"
#include "presentation/menu/menu_script.h"

namespace vardoke::tools {
namespace {

constexpr const char* kUsage =
    "usage: vardoke-menu [--game-dir DIR] [--screen ID] [--keys TOKEN,...] [--shot FILE.png] [--dump-model]\n"
    "                    [--enhanced] [--hd-profile ID] [--render-scale N] [--device CLASS]\n";

struct ToolArgs {
  std::vector<std::string> play_args{"vardoke", "--play"};  // what goes through the program's own parser
  std::string screen = "main";
  std::string keys;
  std::string device;
  std::string shot;
  bool dump_model = false;
};

// -1 to go on, else the exit code.
int parse_tool_args(int argc, char** argv, ToolArgs& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--dump-model") {
      out.dump_model = true;
    } else if (arg == "--enhanced") {
      out.play_args.push_back(arg);
    } else if ((arg == "--game-dir" || arg == "--hd-profile" || arg == "--render-scale") && has_value) {
      out.play_args.push_back(arg);
      out.play_args.emplace_back(argv[++i]);
    } else if (arg == "--screen" && has_value) {
      out.screen = argv[++i];
    } else if (arg == "--keys" && has_value) {
      out.keys = argv[++i];
    } else if (arg == "--shot" && has_value) {
      out.shot = argv[++i];
    } else if (arg == "--device" && has_value) {
      out.device = argv[++i];
    } else {
      std::fprintf(stderr, "vardoke-menu: unrecognized argument '%s'\n%s", argv[i], kUsage);
      return 2;
    }
  }
  return -1;
}

// The options of a play run: the command line above, the settings layers, the options builder; and
// the audio environment the program would hand its session.
int build_options(ToolArgs& tool, presentation::GameOptions& options, presentation::AudioEnvironment& audio_env) {
  std::vector<char*> argv;
  for (std::string& a : tool.play_args) argv.push_back(a.data());
  app::CliArgs args;
  app::PlaySettings settings;
  std::string sound_card;
  if (const int code = app::parse_command_line(static_cast<int>(argv.size()), argv.data(), args, settings, sound_card);
      code >= 0) {
    return code;
  }
  app::apply_sound_card(sound_card, settings);
  app::apply_settings_layers(args, settings);
  const presentation::SessionSwitches switches =
      presentation::read_session_switches([](const char* name) -> const char* { return std::getenv(name); });
  audio_env = switches.audio;
  const app::BuildOutcome outcome = app::build_game_options(args, settings, options, switches);
  for (const std::string& line : outcome.warnings) std::fputs(line.c_str(), stderr);
  if (!outcome.ok) {
    std::fputs(outcome.error.c_str(), stderr);
    return outcome.exit_code;
  }
  if (!tool.device.empty()) options.device_class = tool.device;
  return -1;
}

int run(int argc, char** argv) {
  // As the program does: the upscalers' notices ("has no 3x form") go to stderr.
  enhance::set_upscale_notice_sink([](const char* line) { std::fputs(line, stderr); });
  ToolArgs tool;
  if (const int code = parse_tool_args(argc, argv, tool); code >= 0) return code;
  presentation::GameOptions options;
  presentation::AudioEnvironment audio_env;
  if (const int code = build_options(tool, options, audio_env); code >= 0) return code;
  // Apply writes play.json as the game does, so a killed earlier run's temporaries of it go here too.
  app::remove_settings_leftovers();
  // Apply writes play.json as the game does; a write that failed (its line said why) fails the run.
  bool write_failed = false;
  options.persist_setting = app::make_settings_persister([&write_failed] { write_failed = true; });
  std::optional<presentation::MenuModel> model = presentation::make_menu_model(options.device_class, nullptr);
  if (!model) {
    std::fputs("vardoke-menu: no menu model\n", stderr);
    return 1;
  }
  if (tool.dump_model) {
    dump_menu_model(stdout, *model);
    return 0;
  }
  if (model->find(tool.screen) == nullptr) {
    std::fprintf(stderr, "vardoke-menu: no screen '%s'\n", tool.screen.c_str());
    return 2;
  }
  // Key names come from SDL's keymap, which the video subsystem sets up; no window is opened.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "vardoke-menu: SDL video: %s\n", SDL_GetError());
    return 1;
  }
  int exit_code = 0;
  {
    MenuOwner owner(options, std::move(*model), tool.screen, audio_env);
    for (const std::string& token : presentation::split_script_commands(tool.keys.c_str())) {
      if (owner.left()) break;
      if (!owner.feed(token)) {
        std::fprintf(stderr, "vardoke-menu: '%s' names no key\n", token.c_str());
        exit_code = 2;
        break;
      }
    }
    print_menu_state(stdout, owner);
    if (!tool.shot.empty() && !save_menu_shot(owner, options, tool.shot)) exit_code = 1;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return write_failed && exit_code == 0 ? 1 : exit_code;
}

}  // namespace
}  // namespace vardoke::tools

// Anything unexpected ends the tool with one line and exit code 1, never with an abort.
int main(int argc, char** argv) {
  return vardoke::core::run_guarded("vardoke-menu", [&] { return vardoke::tools::run(argc, argv); });
}
