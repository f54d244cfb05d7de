// play.json as a start reads it: the input's bytes are the file, taken through the settings layers
// and the game-options builder to the options and key bindings a session starts with, and through
// --save-config back to the text it would write. A saved value, however bad, is reported and
// replaced, never a refusal to start; what would be written reads back as written and holds no value
// this run reported.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_options_builder.h"
#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "app/startup.h"
#include "enhance/hd_profile_ids.h"
#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_bindings.h"

namespace {

using namespace vardoke;

// Each report is one whole line, and no byte of the file reaches the terminal as a control byte.
void check_lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.empty() || line.back() != '\n') __builtin_trap();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const auto byte = static_cast<unsigned char>(line[i]);
      if (byte < 0x20 || byte == 0x7F) __builtin_trap();
    }
  }
}

void check_bindings(const presentation::GameOptions& options) {
  presentation::apply_key_bindings(options);
  const presentation::KeyBindings& live = presentation::key_bindings();
  for (const presentation::KeyConfigRow& row : presentation::key_config_rows()) {
    const auto action = static_cast<std::size_t>(row.action);
    if (live.names[action].empty()) __builtin_trap();
    if (live.keycodes[action].size() != live.names[action].size()) __builtin_trap();
    if (live.scancodes[action].size() != live.names[action].size()) __builtin_trap();
  }
  for (const std::string* value : {&options.pad_jump, &options.pad_attack, &options.pad_confirm, &options.pad_back,
                                   &options.pad_pause}) {
    for (const std::string& name : presentation::parse_pad_binding_list(*value)) {
      if (!presentation::is_pad_binding_name(name)) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  const auto say = [&lines](const std::string& line) { lines.push_back(line); };

  app::CliArgs args;
  app::PlaySettings settings;
  const app::SettingsMap file_map =
      app::apply_settings_layers(app::read_settings_report(text, "play.json"), args, settings, say);
  presentation::GameOptions options;
  const app::BuildOutcome outcome = app::build_game_options(args, settings, options, presentation::SessionSwitches{});
  if (!outcome.ok || outcome.exit_code != 0 || !outcome.error.empty()) __builtin_trap();
  lines.insert(lines.end(), outcome.warnings.begin(), outcome.warnings.end());
  check_lines(lines);

  const auto& profiles = enhance::hd_profile_ids();
  if (std::find(profiles.begin(), profiles.end(), options.hd_profile) == profiles.end()) __builtin_trap();
  if (options.smooth_subframes < 0 || options.smooth_subframes > 12) __builtin_trap();
  check_bindings(options);

  // --save-config: what it writes must read back as written and hold nothing a later start drops.
  app::SettingsMap to_save = app::settings_to_save(file_map, settings, args);
  check_lines(app::drop_rejected_option_values(to_save));
  const app::SettingsParse again = app::parse_settings_text(app::format_settings(to_save));
  if (!again.complete || !again.refused.empty() || again.map != to_save) __builtin_trap();
  app::SettingsMap reread = again.map;
  if (!app::drop_bad_setting_values(reread, "play.json").empty()) __builtin_trap();
  if (!app::drop_rejected_option_values(reread).empty()) __builtin_trap();
  return 0;
}
