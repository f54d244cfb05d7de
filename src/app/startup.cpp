/*
 * Runs the whole program. run_vardoke sets up the upscaler's notices and thread count, then runs
 * the rest under a guard. The guarded run purges the stale cache, parses the command line into
 * CliArgs and PlaySettings, maps the sound card and layers the settings beneath them. It then
 * clears leftovers of killed writes and, for --save-config, writes the file. Last it hands off to
 * exactly one of a tool mode, the game-folder check, the game or usage. The command-line marks on
 * PlaySettings are the shared state, so parse_command_line must run before the sound card and the
 * settings layers, which consult them.
 */
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>
#include <thread>

#include "app/command_line.h"
#include "app/first_run.h"
#include "app/game_folder_check.h"
#include "app/game_options_builder.h"
#include "options/env_numbers.h"
#include "app/effective_settings.h"
#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "app/stale_cache.h"
#include "app/tool_modes.h"
#include "core/failure_line.h"
#include "core/file_write.h"
#include "core/guarded_run.h"
#include "options/version.h"
#include "enhance/upscale.h"
#include "enhance/upscale_pool.h"
#include "presentation/menu/report/bug_report.h"
#include "presentation/session/game_session.h"

namespace vardoke::app {
namespace {

// Exit code 2 is the bad-argument code, the same one parse_command_line returns when a flag's own
// action rejects its value.
int reject_argument(const char* arg) {
  const std::string program(core::program_name());
  std::fprintf(stderr, "%s: unrecognized argument '%s'\n", program.c_str(), arg);
  std::fprintf(stderr, "Try '%s --help' for usage.\n", program.c_str());
  return 2;
}

// False when the player quit at the style box (a SIGTERM or SIGINT while it was up).
bool apply_first_run_style(const CliArgs& args, PlaySettings& settings) {
  // The box comes only where a first-run window may be shown; elsewhere the tip repeats on every
  // start until some layer marks a style as chosen.
  if (first_run_gui_allowed()) {
    // The box asks for the settings file's sake, and knows it was answered only from the file: with
    // the file ignored for the run it would come every time and write the file it should leave alone.
    if (settings.marked(kMarkStyleChosen) || args.no_config) return true;
    const StyleChoice choice = ask_play_style();
    if (choice.quit) return false;
    if (choice.style.empty()) return true;
    // An empty profile name means the device class has none for that style, so the choice is
    // dropped and nothing is written.
    const std::string profile = options::profile_for_device(settings.device_class, choice.style).name;
    if (profile.empty()) return true;
    // The whole file is read first so the profile's rows merge into the keys already saved rather
    // than replacing them.
    SettingsMap map = read_settings_file();
    merge_profile_rows(map, profile);
    if (write_settings_file(map)) {
      std::printf("Style choice (%s) saved to %s\n", profile.c_str(), settings_path().c_str());
    }
    // A --profile given on the command line outranks the answer for this run: the choice is saved
    // for later starts but not applied now.
    if (args.profile.empty()) {
      SettingsMap rows;  // the profile's own keys, not the rest of the file
      merge_profile_rows(rows, profile);
      apply_style_rows(settings, rows);
    }
  } else if (!settings.marked(kMarkStyleChosen)) {
    std::printf("Tip: choose Classic or Enhanced with --profile dos|hd (or in Options -> Style; saved for next time).\n");
  }
  return true;
}

}  // namespace

// An unknown card leaves both fields untouched. Each field is handled on its own, so naming only
// the music device keeps it and still takes the card's effects backend.
void apply_sound_card(const std::string& card, PlaySettings& settings) {
  const auto row = options::find_sound_card(card);
  if (!row) return;
  if (!settings.marked(kMarkMusicDevice)) {
    settings.music_device = row->music_device;
    // Marking the field after setting it makes the settings layers treat the card's value as a
    // command-line value.
    settings.mark(kMarkMusicDevice);
  }
  if (!settings.marked(kMarkSfxBackend)) {
    settings.sfx_backend = row->sfx_backend;
    settings.mark(kMarkSfxBackend);
  }
}

void remove_settings_leftovers() {
  const std::filesystem::path settings = settings_path();
  core::remove_stale_temporaries(settings);
  // += appends to the last path component, so the backup is the settings file's full name followed
  // by ".bak", not a replaced extension.
  core::remove_stale_temporaries(std::filesystem::path(settings) += ".bak");
}

void remove_leftovers(const presentation::BugReportFolders& bug_reports) {
  remove_settings_leftovers();
  core::remove_stale_temporaries(quick_save_path());
  presentation::finish_stale_reports(bug_reports.chosen);
  // The fallback folder is finished only when it differs, so one folder is not processed twice.
  if (bug_reports.fallback != bug_reports.chosen) presentation::finish_stale_reports(bug_reports.fallback);
}

int run_game(CliArgs& args, PlaySettings& settings) {
  // A quit is a quit wherever it comes: exit code 0.
  if (!apply_first_run_style(args, settings)) return 0;
  presentation::GameOptions options;
  // Every switch of the session and the runners is read here, once.
  presentation::SessionSwitches switches = presentation::read_session_switches([](const char* name) -> const char* { return std::getenv(name); });
  switches.bug_reports = presentation::bug_report_folders([](const char* name) -> const char* { return std::getenv(name); }, settings.bug_report_dir);
  // Warnings are printed even when building succeeds; a failure returns the builder's own exit
  // code without starting the session.
  BuildOutcome outcome = build_game_options(args, settings, options, switches);
  for (const auto& line : outcome.warnings) std::fputs(line.c_str(), stderr);
  if (!outcome.ok) {
    std::fputs(outcome.error.c_str(), stderr);
    return outcome.exit_code;
  }
  std::fprintf(stderr, "vardoke %s (%s)\n", options::kVersion, options::build_id().c_str());
  // Any std::exception escaping the session is reported as unreadable game files, with exit code
  // 1.
  try {
    return presentation::run_game_session(options, switches);
  } catch (const std::exception& e) {
    std::fprintf(stderr,
                 "vardoke: cannot read the game files in %s\n  %s\nThe file is present but its contents are "
                 "not readable — most likely truncated or corrupt.\nRe-copy it from your original media or "
                 "reinstall.\n",
                 args.game_dir.string().c_str(), e.what());
    return 1;
  }
}

// Walks argv from index 1. --help, -h and --version end the run with 0 where they stand, so later
// arguments go unchecked, while an earlier bad one has already returned 2. Each action gets the
// flag's long name and the next argument, and returns how many extra arguments it used: for
// "--profile hd" it returns 1 and i advances by 2.
int parse_command_line(int argc, char** argv, CliArgs& args, PlaySettings& settings, std::string& sound_card) {
  const auto table = flag_table(args, settings, sound_card);
  for (int i = 1; i < argc;) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      print_usage();
      return 0;
    }
    if (arg == "--version") {
      std::printf("vardoke %s (%s)\n", options::kVersion, options::build_id().c_str());
      return 0;
    }
    const Flag* row = nullptr;
    for (const auto& f : table) {
      if (arg == f.long_name || (f.short_name && arg == f.short_name)) {
        row = &f;
        break;
      }
    }
    // The next argument is passed even to flags that take no value; the action's return value
    // decides whether it was used.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // An unknown flag, a row without an action, or a value flag given last is rejected.
    if (!row || !row->action || (row->takes_value && !value)) return reject_argument(argv[i]);
    const int consumed = row->action(row->long_name, value);
    if (consumed < 0) return 2;
    i += consumed + 1;
  }
  return -1;
}

namespace {

// What the menus changed at once and wrote to the file (the volumes and fullscreen) comes back at the
// next start; the values were checked when the file was read. --fullscreen on the command line wins
// over a windowed file.
void restore_menu_settings(const SettingsMap& file_map, CliArgs& args, PlaySettings& settings) {
  // A key that is absent or does not parse yields -1.
  const auto number = [&file_map](const char* key) {
    const auto it = file_map.find(key);
    return it == file_map.end() ? -1 : parse_whole_number(it->second.c_str()).value_or(-1);
  };
  // The volumes are assigned directly, bypassing the apply rules, so the file's values replace
  // whatever the layers set.
  settings.music_volume = number("music_volume");
  settings.sfx_volume = number("sfx_volume");
  // Only "1" turns fullscreen on; any other value never turns off a --fullscreen from the command
  // line.
  if (const auto it = file_map.find("fullscreen"); it != file_map.end() && it->second == "1") args.fullscreen = true;
}

}  // namespace

SettingsMap apply_settings_layers(CliArgs& args, PlaySettings& settings) {
  // With --no-config an empty read stands in for the file, so profiles and defaults are still
  // layered.
  SettingsRead read = args.no_config ? SettingsRead{} : read_settings_report(settings_path());
  return apply_settings_layers(std::move(read), args, settings,
                               [](const std::string& line) { std::fputs(line.c_str(), stderr); });
}

SettingsMap apply_settings_layers(SettingsRead read, CliArgs& args, PlaySettings& settings,
                                  const std::function<void(const std::string&)>& say) {
  for (const auto& line : read.problems) say(line);
  const std::string path = settings_path();
  // Bad values are dropped from the map before anything else reads it, so neither the layers nor a
  // later save see them.
  for (const auto& line : drop_bad_setting_values(read.map, path)) say(line);
  for (const auto& line : unknown_setting_keys(read.map, path)) say(line);
  SettingsMap file_map = std::move(read.map);
  probe_panel(args);
  const EffectiveSettings effective = build_effective_settings(file_map, args.profile, args.default_profile);
  for (const auto& line : effective.notices) say(line);
  settings.device_class = effective.device_class;
  settings.game_dir = args.game_dir.string();
  // A style counts as chosen once the layered map has "enhanced" or the command line marked it;
  // that keeps the first-run box from asking.
  if (effective.map.count("enhanced") || settings.marked(kMarkEnhanced)) settings.mark(kMarkStyleChosen);
  apply_settings_map(settings, effective.map);
  // Runs after apply_settings_map so the menu's saved volumes and fullscreen are the last word.
  restore_menu_settings(file_map, args, settings);
  // When the game folder came from the settings, args follows it so the folder check and the
  // session use the same folder.
  if (settings.marked(kMarkGameDirFromSettings)) args.game_dir = settings.game_dir;
  return file_map;
}

namespace {

int run_vardoke_unguarded(int argc, char** argv) {
  std::fputs(purge_stale_cache(stale_cache_folder()).c_str(), stderr);

  CliArgs args;
  PlaySettings settings;
  std::string sound_card;
  if (const int code = parse_command_line(argc, argv, args, settings, sound_card); code >= 0) return code;

  apply_sound_card(sound_card, settings);

  // With no mode asked for and a first-run window possible, a bare start means play.
  if (!args.play && !args.list_midi_ports && first_run_gui_allowed()) args.play = true;

  const SettingsMap file_map = apply_settings_layers(args, settings);
  // Runs after the layers because the bug-report folder may come from the settings file.
  remove_leftovers(presentation::bug_report_folders([](const char* name) -> const char* { return std::getenv(name); }, settings.bug_report_dir));

  // Saving happens before any tool mode, so a --save-config run that also renders still writes the
  // file; a failed write exits 1.
  if (args.save_config) {
    SettingsMap to_save = settings_to_save(file_map, settings, args);
    for (const auto& line : drop_rejected_option_values(to_save)) std::fputs(line.c_str(), stderr);
    if (!write_settings_file(to_save)) return 1;
    std::printf("Saved settings to %s\n", settings_path().c_str());
  }

  // The tool modes are checked in this order and the first present wins; none of them needs the
  // game-folder check below.
  if (!args.render_audio.empty()) {
    // The audio switches, read here once, as the game's session reads them with its own.
    const presentation::AudioEnvironment env =
        presentation::read_audio_environment([](const char* name) -> const char* { return std::getenv(name); });
    return render_audio_tool(args, settings, env);
  }
  if (!args.render_sfx.empty()) return render_sfx_tool(args, settings);
  if (args.list_midi_ports) {
    list_midi_ports_tool(args);
    return 0;
  }
  detect_game_folder(args.game_dir, settings);
  // Only a complete folder goes on; an incomplete one exits 1 and a quit exits 0.
  switch (check_game_folder(args.game_dir, settings, args)) {
    case GameFolderState::Complete:
      break;
    case GameFolderState::Incomplete:
      return 1;
    case GameFolderState::Quit:
      return 0;  // a quit while a first-run box was up, as a quit anywhere else
  }
  if (args.play) return run_game(args, settings);
  std::printf("Game files found in %s\n\n", args.game_dir.string().c_str());
  print_usage();
  return 0;
}

}  // namespace

int run_vardoke(int argc, char** argv) {
  enhance::set_upscale_notice_sink([](const char* line) { std::fputs(line, stderr); });
  // The thread setup returns its own report line, printed before the guard starts.
  std::fputs(enhance::configure_upscale_threads([](const char* name) -> const char* { return std::getenv(name); },
                                                std::thread::hardware_concurrency())
                 .c_str(),
             stderr);
  return core::run_guarded("vardoke", [&] { return run_vardoke_unguarded(argc, argv); });
}

}  // namespace vardoke::app
