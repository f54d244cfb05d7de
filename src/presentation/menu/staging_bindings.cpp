/*
 * Keeps the option screens' settings as text in the staged map. load fills it from the game
 * options, the live audio gains, the window flags and the current key and pad bindings, and
 * records what runs. get and set serve the map; composite keys such as the sound card, the button
 * layout, the style preset and the upscaler readout are derived from plain keys or split into
 * them. Every plain write goes through stage, which previews the setting at once where it can and
 * keeps the session's change record minimal. sync_running refreshes the handles and the running
 * record after a rebuild. choices narrows lists by the probed devices, the scale limit and the HD
 * output.
 */
#include "presentation/menu/staging_bindings.h"

#include <SDL.h>

#include <charconv>
#include <cmath>

#include "enhance/hd_profiles.h"
#include "options/profiles.h"
#include "options/sound_cards.h"
#include "presentation/audio/sdl_audio.h"
#include "presentation/input/binding_names.h"
#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_bindings.h"
#include "presentation/menu/apply_tier.h"
#include "presentation/menu/binding_edits.h"
#include "presentation/menu/device_probe.h"
#include "presentation/menu/live_settings.h"

namespace vardoke::presentation {
namespace {

// The whole number a text starts with (any locale); 0 when it does not start with a digit.
int leading_number(const std::string& text) {
  // from_chars stops at the first non-digit, so "3x" gives 3; an empty text, "x2" or an
  // out-of-range number gives 0.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end != text.data() ? value : 0;
}

// Rounds a gain from 0 to 1 to a whole percent: 0.756 gives 76.
std::string gain_percent(float gain) { return std::to_string(static_cast<int>(std::lround(gain * 100.0f))); }

}  // namespace

void StagingBindings::load(SdlAudio* audio_system, SDL_Window* game_window, SettingsSession* changes,
                           const GameOptions& options) {
  audio = audio_system;
  window = game_window;
  change_log = changes;
  // Keeps a pointer into the options, so the options must outlive these bindings for as long as
  // commits run.
  on_setting_changed = &options.persist_setting;

  const DeviceProbe found = probes != nullptr ? probes->get(options.rom_dir, options.soundfont) : DeviceProbe{};
  mt32_roms_present = found.mt32_roms;
  soundfont_present = found.soundfont;
  midi_out_present = found.midi_out;

  mix_enhanced = options.enhanced;
  // An empty profile is written as "native" both in the running record and in the staged text, so
  // the two compare equal.
  const std::string profile = options.hd_profile.empty() ? "native" : options.hd_profile;
  running = {options.enhanced, profile, options.render_scale, options.music_device, options.sfx_backend};

  staged["music_device"] = options.music_device;
  staged["sfx_backend"] = options.sfx_backend;
  staged["profile_family"] = options.device_class;
  staged["hd_profile"] = profile;
  staged["render_scale"] = std::to_string(options.render_scale);
  staged["aspect"] = options.aspect.empty() ? "keep" : options.aspect;
  staged["output_filter"] = options.output_filter.empty() ? "nearest" : options.output_filter;
  staged["enhanced"] = options.enhanced ? "true" : "false";
  // preset is derived from the enhanced flag: "hd" when enhanced, else "dos".
  staged["preset"] = options.enhanced ? "hd" : "dos";
  const Uint32 flags = window != nullptr ? SDL_GetWindowFlags(window) : 0;
  // Either fullscreen mode counts as fullscreen; without a window the value reads "0".
  staged["fullscreen"] = (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0 ? "1" : "0";
  // The sliders show what plays now, so that a Discard restores it. Without an audio system they show
  // what the session would have set the mixer to: the saved volumes, else the mode's defaults.
  SdlAudio::Gains gains = SdlAudio::default_gains(options.enhanced);
  if (audio != nullptr) {
    gains = audio->gains();
  } else {
    // A negative saved volume means none was saved and keeps the mode's default.
    if (options.music_volume >= 0) gains.music = static_cast<float>(options.music_volume) / 100.0f;
    if (options.sfx_volume >= 0) gains.sfx = static_cast<float>(options.sfx_volume) / 100.0f;
  }
  staged["music_volume"] = gain_percent(gains.music);
  staged["sfx_volume"] = gain_percent(gains.sfx);
  for (const options::PadKeyRow& row : options::pad_key_rows()) {
    const std::vector<std::string>* live = pad_binding_slot(row.key);
    // A pad row with no live slot is staged as empty.
    staged[row.key] = live != nullptr ? join_binding_names(*live) : std::string();
  }
  for (const KeyConfigRow& row : key_config_rows()) {
    staged[std::string(row.settings_key)] = join_binding_names(key_bindings().names[static_cast<std::size_t>(row.action)]);
  }
  staged["pad_deadzone"] = std::to_string(pad_bindings().deadzone);
  // The aspect at load is the base that after_apply compares the staged aspect against.
  running_aspect = staged["aspect"];

  // An unknown device class keeps the previous layout name, which starts as "xbox".
  if (const auto layout = options::default_button_layout(options.device_class)) button_layout = *layout;
  // The nintendo layout goes with every handheld class ("handheld-..."), the capped scales only with
  // the class "handheld" itself.
  handheld = options.device_class == "handheld";
}

void StagingBindings::sync_running(SdlAudio* audio_system, SDL_Window* game_window, const DisplaySettings& now) {
  audio = audio_system;
  window = game_window;
  mix_enhanced = now.enhanced;
  running = now;
  // Same normalization as load, so staged and running profiles still compare equal.
  if (running.hd_profile.empty()) running.hd_profile = "native";
  // A reopened audio system starts from its default gains; the staged volumes are what the player set.
  for (const char* key : {"music_volume", "sfx_volume"}) {
    // Without an audio system there is no gain to set; the staged value waits for the next one.
    if (const auto it = staged.find(key); it != staged.end()) {
      (void)apply_live_setting(key, it->second, audio, window, mix_enhanced);
    }
  }
}

// The base staging bindings serve no extra keys; subclasses override these.
bool StagingBindings::get_extra(const std::string&, std::string&) { return false; }
bool StagingBindings::set_extra(const std::string&, const std::string&) { return false; }

std::string StagingBindings::staged_or(const std::string& key, const std::string& fallback) const {
  const auto it = staged.find(key);
  return it != staged.end() ? it->second : fallback;
}

std::string StagingBindings::get(const std::string& key) {
  // Extra keys take precedence over every rule below.
  if (std::string out; get_extra(key, out)) return out;
  // The card is derived from the two device keys, each read through get.
  if (key == "sound_card") return options::sound_card_for(get("music_device"), get("sfx_backend"));
  if (key == "button_layout") return options::button_layout_name(staged_layout());
  if (key == "hd_runs") return hd_runs();
  // The style follows the staged enhanced flag, so a discarded style change does not linger.
  if (key == "preset") return staged_or("enhanced", running.enhanced ? "true" : "false") == "true" ? "hd" : "dos";
  return staged_or(key, "");
}

// Describes the upscaler the staged settings would run, taking enhanced, profile and scale each
// from the staged map, else from the running record. An effective scale of 1 or less gives "none",
// and a profile missing from the table gives "unsupported".
std::string StagingBindings::hd_runs() const {
  const auto enhanced_it = staged.find("enhanced");
  const bool enhanced = enhanced_it != staged.end() ? enhanced_it->second == "true" : running.enhanced;
  const std::string profile = staged_or("hd_profile", running.hd_profile);
  const auto scale_it = staged.find("render_scale");
  // A staged scale text is read by its leading number, so an unreadable text gives 0.
  const int requested = scale_it != staged.end() ? leading_number(scale_it->second) : running.render_scale;
  const int scale = effective_render_scale(enhanced, profile, requested);
  if (scale <= 1) return "none";
  const enhance::UpscaleProfile* row = enhance::find_hd_profile(profile);
  if (row == nullptr) return "unsupported";
  const enhance::UpscaleForm& form = enhance::upscale_form(*row, scale);
  switch (form.kind) {
    case enhance::UpscaleFormKind::Direct: return form.stage_label;
    case enhance::UpscaleFormKind::Twice: return std::string(form.stage_label) + ", two passes";
    case enhance::UpscaleFormKind::Missing: return std::string("Scale3x (") + form.stage_label + " has no 3x form)";
    default: return "nearest";
  }
}

void StagingBindings::set(const std::string& key, const std::string& value) {
  if (set_extra(key, value)) return;
  // A card is set as its two device keys, each through set so that they are staged and recorded;
  // an unknown card changes nothing.
  if (key == "sound_card") {
    const auto row = options::find_sound_card(value);
    if (!row) return;
    set("music_device", row->music_device);
    set("sfx_backend", row->sfx_backend);
    return;
  }
  if (key == "button_layout") {
    if (const auto row = options::find_button_layout(value)) stage_layout(options::ButtonLayout(*row));
    return;
  }
  // When assign_pad_binding accepts the key into slot 0 of the staged layout, it is a pad row and
  // its changed rows are staged.
  if (options::ButtonLayout layout = staged_layout(); assign_pad_binding(layout, key, 0, value)) {
    stage_layout(layout);
    return;
  }
  if (key == "preset") {
    // The preset text itself is stored without a record; the profile rows it stages carry the
    // change.
    staged["preset"] = value;
    stage_preset(value);
    return;
  }
  // Cheats and the start level are not settings of the display: no preview, no record.
  if (key.starts_with("cheat.") || key.starts_with("menu.")) {
    staged[key] = value;
    return;
  }
  stage(key, value);
}

// Applies the profile for the staged device family and style row by row. A non-enhanced profile
// sets only its enhanced row and its aspect. An enhanced profile sets every row, except that it
// keeps an aspect that is neither empty nor "keep".
void StagingBindings::stage_preset(const std::string& style) {
  const options::ProfileRow profile = options::profile_for_device(get("profile_family"), style);
  for (std::size_t i = 0; i < profile.rows.size(); ++i) {
    const std::string setting = profile.rows[i].key;
    const std::string text = options::resolve_profile_value(profile, i);
    if (setting == "aspect") {
      // An aspect the player chose survives switching to an enhanced style.
      const std::string aspect = get("aspect");
      if (!profile.enhanced || aspect.empty() || aspect == "keep") set("aspect", text);
    } else if (profile.enhanced || setting == "enhanced") {
      set(setting, text);
    }
  }
}

void StagingBindings::stage(const std::string& key, const std::string& value) {
  // The old value is read before the write, so that a first staging records what it replaced.
  const std::string old = staged_or(key, "");
  staged[key] = value;
  if (key == "fullscreen" || key == "output_filter" || key == "music_volume" || key == "sfx_volume") {
    // Without a window or an audio system the staged value is all there is; sync_running applies it
    // to the next ones.
    (void)apply_live_setting(key, value, audio, window, mix_enhanced);
  } else if (key == "hd_profile") {
    // The profile preview happens only when the change classifies as Live against what runs.
    if (live_hd_profile != nullptr && classify_change_tier(key, value, running) == ApplyTier::Live) *live_hd_profile = value;
  } else if (key == "aspect") {
    if (on_aspect) on_aspect(value);
  }
  // Without a change log the value is still staged and previewed, but not recorded.
  if (change_log == nullptr) return;
  auto& changes = change_log->changes;
  // Restaging a recorded key updates its to value, and a change that returns to its from value is
  // erased. For example, staging 3 over a record 2→4 gives 2→3, while staging 2 removes the
  // record. The loop returns right after the erase.
  for (auto it = changes.begin(); it != changes.end(); ++it) {
    if (it->key != key) continue;
    it->to = value;
    if (it->to == it->from) changes.erase(it);
    return;
  }
  // A new key is recorded only when its value changes, with the key itself as the label.
  if (old != value) changes.push_back({key, key, old, value});
}

std::vector<std::string> StagingBindings::choices(const MenuItem& item) {
  // Cards whose device the probe did not find are left out of the list.
  if (item.key == "sound_card") {
    std::vector<std::string> cards;
    for (const options::SoundCardRow& row : options::sound_card_presets()) {
      const std::string card = row.card;
      if ((card == "mt32" && !mt32_roms_present) || (card == "gm" && !soundfont_present) ||
          (card == "midi" && !midi_out_present)) {
        continue;
      }
      cards.push_back(card);
    }
    return cards;
  }
  if (item.key == "button_layout") {
    std::vector<std::string> names;
    for (const options::ButtonLayoutRow& row : options::button_layout_table()) names.emplace_back(row.name);
    return names;
  }
  if (item.key == "render_scale") {
    // A handheld caps the scale at 4; otherwise the staged profile's maximum applies. Choices are
    // filtered by their leading number, so with a limit of 3 a choice "4" is dropped.
    const int limit = handheld ? 4 : enhance::hd_profile_max_scale(staged_or("hd_profile", running.hd_profile));
    std::vector<std::string> scales;
    for (const std::string& choice : item.choices) {
      if (leading_number(choice) <= limit) scales.push_back(choice);
    }
    return scales;
  }
  if (item.key == "aspect") {
    const auto enhanced_it = staged.find("enhanced");
    const bool enhanced = enhanced_it != staged.end() ? enhanced_it->second == "true" : running.enhanced;
    const bool hd = hd_output_active(enhanced, staged_or("hd_profile", running.hd_profile));
    // Widescreen is offered with HD output active, or when it already runs or is staged, so the
    // current choice stays in the list.
    if (hd || running_aspect == "widescreen" || staged_or("aspect", "") == "widescreen") return item.choices;
    std::vector<std::string> aspects;
    for (const std::string& choice : item.choices) {
      if (choice != "widescreen") aspects.push_back(choice);
    }
    return aspects;
  }
  return item.choices;
}

}  // namespace vardoke::presentation
