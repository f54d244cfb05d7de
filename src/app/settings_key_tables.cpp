/*
 * Holds the table of every setting the file can carry. Each row ties a key to one PlaySettings
 * member, the rule for when a file value may replace it, the command-line mark that records an
 * option setting it (-1 for none), an optional marker and the default text. The builders below
 * give each row its kind and the one member pointer that kind uses, leaving the other two null.
 * setting_keys hands out the table in written order, which is the order the walks over it apply
 * and check rows in.
 */
#include "app/settings_keys.h"

namespace vardoke::app {
namespace {

using K = SettingKind;
using R = ApplyRule;
using M = SettingMarker;
using P = PlaySettings;

// Only text rows take a marker, and apply_setting_key acts on it whenever the row is applied.
SettingKey text(const char* key, std::string P::*field, R rule, int mark, const char* def, M marker = M::kNone) {
  return {key, K::kText, field, nullptr, nullptr, rule, mark, marker, def};
}
// Rows built here carry mark -1, so set_on_command_line never reports them as set and
// settings_to_save never writes them from the settings.
SettingKey integer(const char* key, int P::*field, R rule, const char* def) {
  return {key, K::kInteger, nullptr, field, nullptr, rule, -1, M::kNone, def};
}
SettingKey integer(const char* key, int P::*field, R rule, int mark, const char* def) {
  return {key, K::kInteger, nullptr, field, nullptr, rule, mark, M::kNone, def};
}
SettingKey boolean(const char* key, bool P::*field, R rule, int mark, const char* def) {
  return {key, K::kBoolean, nullptr, nullptr, field, rule, mark, M::kNone, def};
}

// The enhanced and enhance rows share kMarkEnhanced, so once that mark is set neither takes a file
// value. enhance also waits for its text member to be empty.
const SettingKey kKeys[] = {
    boolean("vga_scan", &P::vga_scan, R::kUnlessOnCommandLine, kMarkVgaScan, "true"),
    boolean("enhanced", &P::enhanced, R::kUnlessOnCommandLine, kMarkEnhanced, "false"),
    text("enhance", &P::enhance, R::kUnlessOnCommandLineEmpty, kMarkEnhanced, "", M::kEnhanceFromSettings),
    integer("render_scale", &P::render_scale, R::kUnlessOnCommandLine, kMarkRenderScale, "4"),
    text("game_dir", &P::game_dir, R::kUnlessOnCommandLine, kMarkGameDir, "", M::kGameDirFromSettings),
    text("autofire", &P::autofire, R::kUnlessOnCommandLine, kMarkAutofire, "off"),
    text("hd_profile", &P::hd_profile, R::kUnlessOnCommandLine, kMarkHdProfile, ""),
    text("music_device", &P::music_device, R::kUnlessOnCommandLine, kMarkMusicDevice, "auto"),
    text("sfx_backend", &P::sfx_backend, R::kUnlessOnCommandLine, kMarkSfxBackend, "auto"),
    boolean("music_auto_gm", &P::music_auto_gm, R::kAlways, -1, "true"),
    text("display_mode", &P::display_mode, R::kUnlessOnCommandLine, kMarkDisplayMode, "gpu"),
    text("transitions", &P::transitions, R::kUnlessOnCommandLine, kMarkTransitions, "smooth"),
    text("hd_font", &P::hd_font, R::kUnlessOnCommandLine, kMarkHdFont, "freckle"),
    text("banner_fx", &P::banner_fx, R::kUnlessOnCommandLine, kMarkBannerFx, "caveman"),
    text("aspect", &P::aspect, R::kUnlessOnCommandLine, kMarkAspect, "keep"),
    text("output_filter", &P::output_filter, R::kUnlessOnCommandLine, kMarkOutputFilter, "nearest"),
    text("mt32_model", &P::mt32_model, R::kWhileEmpty, -1, ""),
    text("rom_dir", &P::rom_dir, R::kWhileEmpty, -1, ""),
    text("soundfont", &P::soundfont, R::kWhileEmpty, -1, ""),
    integer("audio_rate", &P::audio_rate, R::kWhileZero, "0"),
    integer("audio_buffer", &P::audio_buffer, R::kWhileZero, "0"),
    integer("pad_deadzone", &P::pad_deadzone, R::kAlways, "8000"),
    text("pad_jump", &P::pad_jump, R::kAlways, -1, "a"),
    text("pad_attack", &P::pad_attack, R::kAlways, -1, "x"),
    text("pad_pause", &P::pad_pause, R::kAlways, -1, "start"),
    text("pad_confirm", &P::pad_confirm, R::kAlways, -1, "a"),
    text("pad_back", &P::pad_back, R::kAlways, -1, "b"),
    text("key_left", &P::key_left, R::kAlways, -1, ""),
    text("key_right", &P::key_right, R::kAlways, -1, ""),
    text("key_up", &P::key_up, R::kAlways, -1, ""),
    text("key_down", &P::key_down, R::kAlways, -1, ""),
    text("key_attack", &P::key_attack, R::kAlways, -1, ""),
    text("key_pause", &P::key_pause, R::kAlways, -1, ""),
    text("key_quit", &P::key_quit, R::kAlways, -1, ""),
    text("smooth_subframes", &P::smooth_subframes, R::kAlways, -1, "0"),
    text("smooth_vsync", &P::smooth_vsync, R::kAlways, -1, "auto"),
    text("bug_report_dir", &P::bug_report_dir, R::kWhenValueNonEmpty, -1, ""),
};

}  // namespace

// The span covers the whole static array, so it stays valid for the rest of the program.
std::span<const SettingKey> setting_keys() { return kKeys; }

}  // namespace vardoke::app
