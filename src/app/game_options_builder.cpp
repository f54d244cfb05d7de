/*
 * Validates the stored and command-line settings, then derives the game options for a play run.
 * build_game_options runs in a fixed order: the enhance list, the value table, the derived run
 * choices with their warnings, the shot-frame check, and only then the filling of `out`. A
 * rejection stops the sequence with exit code 2 and leaves `out` unfilled. Values in `settings`
 * that were normalised before the rejection stay rewritten. drop_rejected_option_values applies
 * the same table to a map that is about to be saved. The persister and the quick-save path both
 * sit beside the settings file.
 */
#include "app/game_options_builder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "app/pad_layout_settings.h"
#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "core/failure_line.h"
#include "core/shown_name.h"
#include "enhance/hd_profile_ids.h"
#include "enhance/hd_profiles.h"

namespace vardoke::app {
namespace {

// Feature names are matched exactly, after the blanks around each comma-separated piece are
// trimmed.
constexpr std::string_view kEnhanceFeatures[] = {"smooth-motion", "cinematic-cue", "hud-overlay", "fluid-bubbles",
                                                 "secret-slide",  "descent-pan",   "hd-text"};

// One stored value that only the game options check.
struct ValueCheck {
  const char* key;
  // The PlaySettings member that the check reads and may overwrite with the default.
  std::string PlaySettings::*field;
  // Set when the value came from the command line: a bad marked value is rejected, and a bad
  // unmarked one is replaced with a warning.
  CliMark mark;
  std::initializer_list<const char*> allowed;
  const char* default_value;
  const char* rejection;  // the command-line message up to the offending value, after the program's name
};

// Both check_option_values and drop_rejected_option_values walk these rows in order. In every row
// the default is also the first allowed value.
const ValueCheck kValueChecks[] = {
    {"display_mode", &PlaySettings::display_mode, kMarkDisplayMode, {"gpu", "cpu"}, "gpu",
     "--display-mode must be 'gpu' or 'cpu' (got '"},
    {"transitions", &PlaySettings::transitions, kMarkTransitions, {"smooth", "classic"}, "smooth",
     "--transitions must be 'smooth' or 'classic' (got '"},
    {"aspect", &PlaySettings::aspect, kMarkAspect, {"keep", "4:3", "stretch", "widescreen"}, "keep",
     "--aspect must be 'keep', '4:3', 'stretch', or 'widescreen' (got '"},
    {"output_filter", &PlaySettings::output_filter, kMarkOutputFilter, {"nearest", "sharp"}, "nearest",
     "--output-filter must be 'nearest' or 'sharp' (got '"},
    {"hd_font", &PlaySettings::hd_font, kMarkHdFont, {"freckle", "noto"}, "freckle",
     "--hd-font must be 'freckle' or 'noto' (got '"},
    {"banner_fx", &PlaySettings::banner_fx, kMarkBannerFx, {"caveman", "fire", "rainbow", "gold", "pulse"}, "caveman",
     "--banner-fx must be caveman|fire|rainbow|gold|pulse (got '"},
};

// Trims only spaces and tabs: " hd-text\t" becomes "hd-text", and an all-blank piece becomes
// empty.
std::string trim_blanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

// Overwrites any earlier error. Every rejection in this file returns straight after calling it, so
// only one error is ever recorded.
void reject(BuildOutcome& outcome, std::string message) {
  outcome.ok = false;
  outcome.exit_code = 2;
  outcome.error = std::move(message);
}

// A bad value that did not come from the command line: warn and fall back to the default.
void replace_saved_value(BuildOutcome& outcome, const char* key, std::string& value, const std::string& allowed,
                         const char* default_value) {
  // The warning names the settings file; the value is then overwritten with the default in place.
  outcome.warnings.push_back(ignored_value_line(key, value, allowed, default_value, settings_path()));
  value = default_value;
}

// For example, {"gpu", "cpu"} joined with "|" gives "gpu|cpu".
std::string joined(const auto& items, std::string_view separator) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

}  // namespace

// Splits on commas. The loop runs while start <= size, so the piece after the last comma is read
// as well: "hd-text,,foo" yields "hd-text", an empty piece that is skipped, and "foo". An empty
// list gives one empty piece and leaves enhanced untouched.
bool check_enhance_list(PlaySettings& settings, BuildOutcome& outcome) {
  const std::string_view list = settings.enhance;
  bool hit = false;
  std::size_t start = 0;
  while (start <= list.size()) {
    const auto comma = std::min(list.find(',', start), list.size());
    const std::string piece = trim_blanks(list.substr(start, comma - start));
    start = comma + 1;
    if (piece.empty()) continue;
    if (std::find(std::begin(kEnhanceFeatures), std::end(kEnhanceFeatures), piece) != std::end(kEnhanceFeatures)) {
      hit = true;
    } else if (!settings.enhance_from_settings) {
      reject(outcome, core::failure_line("unknown --enhance feature '" + piece +
                                         "'.  Known: smooth-motion, cinematic-cue, hud-overlay, fluid-bubbles, "
                                         "secret-slide, descent-pan, hd-text"));
      return false;
    } else {
      outcome.warnings.push_back(
          core::failure_line("ignoring unknown enhance feature '" + core::shown_text(piece) + "' from the config file"));
    }
  }
  // Enhanced mode is only ever turned on here, never off.
  if (hit) settings.enhanced = true;
  return true;
}

bool check_option_values(PlaySettings& settings, BuildOutcome& outcome) {
  for (const auto& check : kValueChecks) {
    std::string& value = settings.*check.field;
    // Matching is exact and case-sensitive, so "GPU" counts as a bad value.
    if (std::any_of(check.allowed.begin(), check.allowed.end(), [&](const char* a) { return value == a; })) continue;
    // Checking stops at the first bad command-line value; the rows after it are left unchecked.
    if (settings.marked(check.mark)) {
      reject(outcome, core::failure_line(check.rejection + value + "')"));
      return false;
    }
    replace_saved_value(outcome, check.key, value, joined(check.allowed, "|"), check.default_value);
  }
  const auto& ids = enhance::hd_profile_ids();
  // "xbr" is renamed and an empty profile becomes "omniscale" before the lookup, so neither case
  // draws a warning or a rejection.
  if (settings.hd_profile == "xbr") settings.hd_profile = "xbrz";
  if (settings.hd_profile.empty()) settings.hd_profile = "omniscale";
  if (std::find(ids.begin(), ids.end(), settings.hd_profile) == ids.end()) {
    if (settings.marked(kMarkHdProfile)) {
      reject(outcome, core::failure_line("--hd-profile '" + settings.hd_profile +
                                         "' is not supported.  Supported profiles: " + joined(ids, ", ") + "."));
      return false;
    }
    replace_saved_value(outcome, "hd_profile", settings.hd_profile, joined(ids, "|"), "omniscale");
  }
  return true;
}

// Checks the raw map against the same rows. An empty or "xbr" hd_profile is kept, because the run
// accepts both. The loop walks the table rather than the map, so erasing entries does not disturb
// it.
std::vector<std::string> drop_rejected_option_values(SettingsMap& map) {
  std::vector<std::string> lines;
  const auto drop = [&](const char* key, const std::string& allowed) {
    const auto it = map.find(key);
    // drop is called only after a find succeeded, so `it` always points at an entry here.
    lines.push_back("config: not saving " + std::string(key) + " '" + core::shown_text(raw_json_text(it->second)) +
                    "' (" + allowed + ")\n");
    map.erase(it);
  };
  for (const auto& check : kValueChecks) {
    const auto it = map.find(check.key);
    if (it == map.end()) continue;
    const std::string& value = it->second;
    if (std::none_of(check.allowed.begin(), check.allowed.end(), [&](const char* a) { return value == a; })) {
      drop(check.key, joined(check.allowed, "|"));
    }
  }
  const auto& ids = enhance::hd_profile_ids();
  if (const auto it = map.find("hd_profile"); it != map.end() && !it->second.empty() && it->second != "xbr" &&
                                              std::find(ids.begin(), ids.end(), it->second) == ids.end()) {
    drop("hd_profile", joined(ids, "|"));
  }
  return lines;
}

namespace {

// What the game options work out from the settings and the command line beyond copying them.
struct RunChoices {
  // Follows enhanced mode unless transitions are classic or a trace forces them to classic.
  bool smooth_motion = false;
  // Zero means auto.
  unsigned subframes = 0;
  bool vsync_off = false;
  bool unthrottled = false;
};

// Works the choices out and warns, in this order, about each setting it overrides or cannot use.
RunChoices work_out_choices(const CliArgs& args, PlaySettings& settings, const presentation::SessionSwitches& switches,
                            BuildOutcome& outcome) {
  RunChoices choices;
  // With classic transitions, smooth motion stays off and the trace check is skipped.
  if (settings.transitions != "classic") {
    choices.smooth_motion = settings.enhanced;
    // A trace forces classic transitions unless the boss switch forces smooth motion. The warning
    // appears only when enhanced mode would have turned smooth motion on.
    if (!args.trace.empty() && !switches.boss.force_smooth) {
      if (settings.enhanced) {
        outcome.warnings.push_back(
            core::failure_line("--trace set → forcing transitions classic (smooth-motion off) for deterministic frames"));
      }
      settings.transitions = "classic";
      choices.smooth_motion = false;
    }
  }
  // Only a warning: aspect stays "widescreen" in the settings.
  if (settings.aspect == "widescreen" && !enhance::hd_output_active(settings.enhanced, settings.hd_profile)) {
    outcome.warnings.push_back(
        core::failure_line("--aspect widescreen needs the enhanced HD substrate (--enhanced or an --enhance subset, "
                           "plus a non-native --hd-profile) — falling back to a plain pillarbox"));
  }
  if (enhance::hd_output_active(settings.enhanced, settings.hd_profile)) {
    // Warns only when the profile caps the scale. For example, with a drawn scale of 2 and a
    // render scale of 4, the message reads "render scale 4 is drawn at x2".
    const int drawn = enhance::effective_render_scale(true, settings.hd_profile, settings.render_scale);
    if (drawn < settings.render_scale) {
      outcome.warnings.push_back(core::failure_line("hd-profile '" + settings.hd_profile + "' draws at most x" +
                                                    std::to_string(drawn) + ": render scale " +
                                                    std::to_string(settings.render_scale) + " is drawn at x" +
                                                    std::to_string(drawn)));
    }
  }
  // A value that cannot be parsed, or one above 12, falls back to 0 (auto): "13" gives 0 with a
  // warning.
  if (!options::parse_uint(settings.smooth_subframes, choices.subframes) || choices.subframes > 12) {
    outcome.warnings.push_back(core::failure_line("smooth_subframes must be 0-12 (got '" +
                                                  core::shown_text(settings.smooth_subframes) + "') — using auto"));
    choices.subframes = 0;
  }
  // Only the exact text "off" turns vsync off for smooth motion; "auto" passes silently, and any
  // other text warns and leaves it on.
  if (settings.smooth_vsync == "off") {
    choices.vsync_off = true;
  } else if (settings.smooth_vsync != "auto") {
    outcome.warnings.push_back(core::failure_line("smooth_vsync must be 'auto' or 'off' (got '" +
                                                  core::shown_text(settings.smooth_vsync) + "') — using auto"));
  }
  if (switches.unthrottled_asked) {
    // Unthrottled play is granted only to a scripted run: a replay, a menu script, a frame count
    // above 0, or a shot.
    if (!args.replay.empty() || switches.menu_script_set || args.play_frames > 0 || !args.play_shot.empty()) {
      choices.unthrottled = true;
    } else {
      outcome.warnings.push_back(
          core::failure_line("VARDOKE_UNTHROTTLED needs a scripted run (--replay, a menu script, --play-frames or "
                             "--play-shot); ignored"));
    }
  }
  return choices;
}

void fill_game_options(const CliArgs& args, const PlaySettings& settings, const RunChoices& choices,
                       presentation::GameOptions& out) {
  // The presentation part of the settings is copied first, so the fields assigned after it
  // override the copied values.
  static_cast<presentation::PresentationOptions&>(out) = settings;
  // The nintendo layout with "back" as its menu-back button is repaired to the layout's own "a".
  if (button_layout_of(out) == options::ButtonLayout(options::ButtonLayoutRow{"", "b", "a", "b", "back", "start"})) out.pad_back = "a";
  // The run part comes from the command-line arguments.
  static_cast<presentation::RunOptions&>(out) = args;
  out.game_dir = args.game_dir;
  // A negative level starts at 0.
  out.start_level = std::max(args.level, 0);
  out.smooth_motion = choices.smooth_motion;
  if (choices.unthrottled) {
    // An unthrottled run also turns off both music and sound effects.
    out.unthrottled = true;
    out.music_device = "none";
    out.sfx_backend = "none";
  }
  out.vga_scan = settings.vga_scan;
  const bool enhanced_hd_run = enhance::hd_output_active(settings.enhanced, settings.hd_profile);
  // vsync is off whenever the run is unthrottled; otherwise it is on with --vsync, or with VGA
  // scan on a run without HD output. For example, VGA scan plus active HD output without --vsync
  // gives false.
  out.vsync = !choices.unthrottled && (args.vsync || (settings.vga_scan && !enhanced_hd_run));
  // Any font setting other than "noto" selects Freckle Face; by this point the check has limited
  // it to the two names.
  out.hd_font_file = settings.hd_font == "noto" ? "NotoSans-Regular.ttf" : "FreckleFace-Regular.ttf";
  out.smooth_subframes = static_cast<int>(choices.subframes);
  out.smooth_vsync_off = choices.vsync_off;
  out.persist_setting = make_settings_persister();
  out.save_path = quick_save_path();
}

}  // namespace

// Warnings do not clear ok; only a rejection does.
BuildOutcome build_game_options(const CliArgs& args, PlaySettings& settings, presentation::GameOptions& out,
                                const presentation::SessionSwitches& switches) {
  BuildOutcome outcome;
  if (!check_enhance_list(settings, outcome)) return outcome;
  if (!check_option_values(settings, outcome)) return outcome;
  const RunChoices choices = work_out_choices(args, settings, switches, outcome);
  // Frames are counted from 1 when the shot is taken: a smaller number would never be reached.
  if (args.play_shot_frame < 1) {
    reject(outcome, core::failure_line("--play-shot-frame must be 1 or more"));
    return outcome;
  }
  fill_game_options(args, settings, choices, out);
  return outcome;
}

std::function<void(const std::string&, const std::string&)> make_settings_persister(
    std::function<void()> on_failed_write) {
  // Each call rereads the whole settings file, sets the one key, and writes the whole map back, so
  // keys written by other calls survive.
  return [on_failed_write = std::move(on_failed_write)](const std::string& key, const std::string& value) {
    SettingsMap map = read_settings_file();
    map.insert_or_assign(key, value);
    // A failure has printed its own line; play goes on.
    if (!write_settings_file(map) && on_failed_write) on_failed_write();
  };
}

std::string quick_save_path() {
  const std::filesystem::path settings(settings_path());
  // The saves folder is only named here, not created.
  return (settings.parent_path() / "saves" / "quicksave.sav").string();
}

}  // namespace vardoke::app
