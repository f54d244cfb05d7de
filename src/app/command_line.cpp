/*
 * Builds the command-line option table: each row pairs a long name, an optional short name, a help
 * section and help text with an action closure that checks the argument and stores it into the
 * CliArgs, PlaySettings or sound-card string passed to flag_table. The factories in the anonymous
 * namespace (toggle, text, setting, number, word, ranged, render_scale) make those closures and
 * share one return rule: the count of following arguments consumed, or -1 after a message on
 * stderr through say. help_text and usage_text build the same table with throwaway targets and
 * read only its help strings.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/option_help_texts.h"
#include "app/effective_settings.h"
#include "app/setting_values.h"
#include "options/version.h"
#include "core/failure_line.h"
#include "core/number_text.h"

namespace vardoke::app {
namespace {

// One line on stderr under the running program's name (vardoke, or a tool that reads the same
// options), formatted as printf does; the format carries no line end.
[[gnu::format(printf, 1, 2)]] void say(const char* format, ...) {
  // The arguments are formatted twice, once to measure and once to write; a va_list cannot be
  // reused after vsnprintf consumes it, so a copy is taken before the first pass.
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  // With a null buffer vsnprintf returns the length without the terminator; a negative result on a
  // formatting error leaves the text empty.
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0u, '\0');
  // The string holds size characters plus its own terminator, so size + 1 is the room vsnprintf
  // may fill.
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  std::fputs(core::failure_line(text).c_str(), stderr);
}

// Used after strtod: true when only blanks (by core::is_ascii_blank) remain before the terminator,
// so trailing spaces pass but trailing letters do not.
bool only_blanks(const char* p) {
  while (core::is_ascii_blank(*p)) ++p;
  return *p == '\0';
}

// A switch: consumes no argument (returns 0) and sets the mark as well only when one is given.
Action toggle(bool& target, bool value, std::uint8_t* mark) {
  return [&target, value, mark](const char*, const char*) {
    target = value;
    if (mark) *mark = 1;
    return 0;
  };
}

// Stores the value as given, unchecked, and consumes it.
Action text(std::string& target) {
  return [&target](const char*, const char* value) {
    target = value;
    return 1;
  };
}

// Like text, but always sets the mark; the mark is taken by reference, so callers pass *m(...).
Action setting(std::string& target, std::uint8_t& mark) {
  return [&target, &mark](const char*, const char* value) {
    target = value;
    mark = 1;
    return 1;
  };
}

// On a value that is not a whole number the target and the mark are left untouched.
Action number(int& target, std::uint8_t* mark) {
  return [&target, mark](const char* name, const char* value) {
    auto n = parse_whole_number(value);
    if (!n) {
      say("%s expects a whole number (got '%s')", name, value);
      return -1;
    }
    target = *n;
    if (mark) *mark = 1;
    return 1;
  };
}

// A setting of a few words (the table in setting_values), refused with the words listed.
Action word(std::string& target, const char* key, std::uint8_t* mark) {
  // The words lookup is dereferenced directly, so key must name an entry of the setting-words
  // table.
  return [&target, key, mark](const char* name, const char* value) {
    const SettingWords& words = *find_setting_words(key);
    if (!setting_word_allowed(words, value)) {
      say("%s must be one of %s (got '%s')", name, listed_words(words).c_str(), value);
      return -1;
    }
    target = value;
    if (mark) *mark = 1;
    return 1;
  };
}

// A number with a range of its own: outside it the value is refused; an audio buffer that is no power
// of two is taken as the size the mixer uses, and said.
Action ranged(int& target, const char* key) {
  // Two checks in order: the text must parse, then the number must lie in the key's range; only a
  // value past both reaches the audio-buffer note.
  return [&target, key](const char* name, const char* value) {
    auto n = parse_whole_number(value);
    if (!n) {
      say("%s expects a whole number (got '%s')", name, value);
      return -1;
    }
    const SettingRange& range = *find_setting_range(key);
    if (!in_setting_range(range, *n)) {
      say("%s must be %s (got '%s')", name, range_text(range).c_str(), value);
      return -1;
    }
    // The subject names the option and the parsed number, e.g. "vardoke: --audio-buffer 1000", so
    // the note can quote what was given.
    const std::string subject = std::string(core::program_name()) + ": " + name + " " + std::to_string(*n);
    // The note is built for every key, but it is printed and the number replaced by
    // rounded_audio_buffer's result only for audio_buffer; when rounding yields nothing the parsed
    // number is kept.
    if (const std::string note = audio_buffer_note(subject, *n); !note.empty() && std::string_view(key) == "audio_buffer") {
      std::fputs(note.c_str(), stderr);
      *n = rounded_audio_buffer(*n).value_or(*n);
    }
    target = *n;
    return 1;
  };
}

// The render scale: any whole number, taken as the nearest scale the enhanced picture is drawn at.
Action render_scale(int& target, std::uint8_t* mark) {
  // Unlike ranged, any whole number is accepted: render_scale_note's text is printed, then the
  // stored value is clamped_render_scale's result. The mark is dereferenced without a check, so
  // every caller passes one.
  return [&target, mark](const char* name, const char* value) {
    auto n = parse_whole_number(value);
    if (!n) {
      say("%s expects a whole number (got '%s')", name, value);
      return -1;
    }
    std::fputs(render_scale_note(std::string(core::program_name()) + ": " + name + " " + std::to_string(*n), *n).c_str(), stderr);
    target = clamped_render_scale(*n);
    *mark = 1;
    return 1;
  };
}

}  // namespace

// Null is checked first because an action receives a null value at the end of the command line.
std::optional<int> parse_whole_number(const char* text) {
  if (text == nullptr) return std::nullopt;
  return core::parse_int32(text);
}

std::vector<Flag> flag_table(CliArgs& a, PlaySettings& s, std::string& sound_card) {
  // m turns a CliMark into a pointer to its byte in s.cli_set, the form toggle, number and word
  // take; setting takes the byte by reference instead.
  auto m = [&s](CliMark i) { return &s.cli_set[static_cast<std::size_t>(i)]; };
  std::vector<Flag> t;
  // 52 matches the rows pushed below, so the vector is not reallocated while filling.
  t.reserve(52);
  t.push_back({"--help", "-h", 0, help::help, false, {}});
  t.push_back({"--version", nullptr, 0, help::version, false, {}});
  // Besides the path, sets the game-dir mark through PlaySettings::mark rather than through m.
  t.push_back({"--game-dir", nullptr, 0, help::game_dir, true, [&a, &s](const char*, const char* v) {
                 a.game_dir = std::filesystem::path(v);
                 s.mark(kMarkGameDir);
                 return 1;
               }});
  t.push_back({"--play", nullptr, 0, help::play, false, toggle(a.play, true, nullptr)});
  // Only 0 to 8 are taken; the second message spells out what each number means.
  t.push_back({"--level", nullptr, 0, help::level, true, [&a](const char* name, const char* v) {
                 auto n = parse_whole_number(v);
                 if (!n) {
                   say("%s expects a whole number (got '%s')", name, v);
                   return -1;
                 }
                 if (*n < 0 || *n > 8) {
                   say("--level must be 0 (intro/title), 1-7 (play levels, display numbering) or 8 (win ending) "
                       "(got '%s')",
                       v);
                   return -1;
                 }
                 a.level = *n;
                 return 1;
               }});
  t.push_back({"--fullscreen", "-f", 1, help::fullscreen, false, toggle(a.fullscreen, true, nullptr)});
  t.push_back({"--vsync", nullptr, 1, help::vsync, false, toggle(a.vsync, true, nullptr)});
  t.push_back({"--vga-scan", nullptr, 1, help::vga_scan, false, toggle(s.vga_scan, true, m(kMarkVgaScan))});
  // No help text, so help_text leaves this row out; it writes the same field and the same mark as
  // --vga-scan, with the opposite value.
  t.push_back({"--no-vga-scan", nullptr, 1, nullptr, false, toggle(s.vga_scan, false, m(kMarkVgaScan))});
  t.push_back({"--display-mode", nullptr, 1, help::display_mode, true, setting(s.display_mode, *m(kMarkDisplayMode))});
  t.push_back({"--transitions", nullptr, 1, help::transitions, true, setting(s.transitions, *m(kMarkTransitions))});
  t.push_back({"--aspect", nullptr, 1, help::aspect, true, setting(s.aspect, *m(kMarkAspect))});
  t.push_back({"--output-filter", nullptr, 1, help::output_filter, true,
               setting(s.output_filter, *m(kMarkOutputFilter))});
  // The speed is optional: only a following "slow", "medium" or "fast" is taken as it.
  t.push_back({"--autofire", nullptr, 1, help::autofire, false, [&s](const char*, const char* v) {
                 s.autofire = "fast";
                 s.mark(kMarkAutofire);
                 if (v && (std::strcmp(v, "slow") == 0 || std::strcmp(v, "medium") == 0 || std::strcmp(v, "fast") == 0)) {
                   s.autofire = v;
                   return 1;
                 }
                 return 0;
               }});
  // Writes "off" under the same mark as --autofire.
  t.push_back({"--no-autofire", nullptr, 1, nullptr, false, [&s](const char*, const char*) {
                 s.autofire = "off";
                 s.mark(kMarkAutofire);
                 return 0;
               }});
  // Checked with options::find_sound_card; the refusal lists the card words from its own literal
  // text.
  t.push_back({"--sound-card", nullptr, 2, help::sound_card, true, [&sound_card](const char*, const char* v) {
                 if (!options::find_sound_card(v)) {
                   say("--sound-card must be one of auto|sb|adlib|mt32|gm|midi|off (got '%s')", v);
                   return -1;
                 }
                 sound_card = v;
                 return 1;
               }});
  t.push_back({"--music-device", nullptr, 2, help::music_device, true,
               word(s.music_device, "music_device", m(kMarkMusicDevice))});
  t.push_back({"--midi-port", nullptr, 2, help::midi_port, true, text(a.midi_port)});
  t.push_back({"--list-midi-ports", nullptr, 2, help::list_midi_ports, false, toggle(a.list_midi_ports, true, nullptr)});
  t.push_back({"--sfx-backend", nullptr, 2, help::sfx_backend, true, word(s.sfx_backend, "sfx_backend", m(kMarkSfxBackend))});
  t.push_back({"--rom-dir", nullptr, 2, help::rom_dir, true, text(s.rom_dir)});
  // No mark pointer: the model is checked against its words but its byte in cli_set is not set.
  t.push_back({"--mt32-model", nullptr, 2, help::mt32_model, true, word(s.mt32_model, "mt32_model", nullptr)});
  t.push_back({"--soundfont", nullptr, 2, help::soundfont, true, text(s.soundfont)});
  t.push_back({"--audio-rate", nullptr, 2, help::audio_rate, true, ranged(s.audio_rate, "audio_rate")});
  t.push_back({"--audio-buffer", nullptr, 2, help::audio_buffer, true, ranged(s.audio_buffer, "audio_buffer")});
  t.push_back({"--enhanced", nullptr, 3, help::enhanced, false, toggle(s.enhanced, true, m(kMarkEnhanced))});
  // Stores a text in s.enhance while setting the same kMarkEnhanced byte as --enhanced.
  t.push_back({"--enhance", nullptr, 3, help::enhance, true, setting(s.enhance, *m(kMarkEnhanced))});
  t.push_back({"--hd-profile", nullptr, 3, help::hd_profile, true, setting(s.hd_profile, *m(kMarkHdProfile))});
  t.push_back({"--render-scale", nullptr, 3, help::render_scale, true, render_scale(s.render_scale, m(kMarkRenderScale))});
  t.push_back({"--hd-font", nullptr, 3, help::hd_font, true, setting(s.hd_font, *m(kMarkHdFont))});
  t.push_back({"--banner-fx", nullptr, 3, help::banner_fx, true, setting(s.banner_fx, *m(kMarkBannerFx))});
  // strpbrk finds the first x or X; "896x400" gives width 896 from the text before it and height
  // 400 from the text after. A value with no x, or a side that is not a whole number, is refused.
  t.push_back({"--window", nullptr, 3, help::window, true, [&a](const char*, const char* v) {
                 const char* x = std::strpbrk(v, "xX");
                 std::optional<int> w, h;
                 if (x) {
                   w = parse_whole_number(std::string(v, static_cast<std::size_t>(x - v)).c_str());
                   if (w) a.window_width = *w;
                   h = parse_whole_number(x + 1);
                 }
                 if (!x || !w || !h) {
                   say("--window expects WxH, e.g. 896x400 (got '%s')", v);
                   return -1;
                 }
                 a.window_height = *h;
                 return 1;
               }});
  t.push_back({"--start-screen", nullptr, 3, help::start_screen, true, number(a.start_screen, nullptr)});
  // "hd-43" is handled before is_profile_name is consulted; it also writes and marks the aspect,
  // so an --aspect processed after it replaces that 4:3.
  t.push_back({"--profile", nullptr, 4, help::profile, true, [&a, &s](const char*, const char* v) {
                 std::string name = v;
                 if (name == "hd-43") {
                   // The classic CRT look of the enhanced profile: hd with a 4:3 picture.
                   a.profile = "hd";
                   s.aspect = "4:3";
                   s.mark(kMarkAspect);
                   return 1;
                 }
                 if (!options::is_profile_name(name)) {
                   say("--profile must be one of %s (got '%s')", options::profile_names().c_str(), v);
                   return -1;
                 }
                 a.profile = name;
                 return 1;
               }});
  // Stored unchecked here; build_effective_settings turns an unknown name into a notice line.
  t.push_back({"--default-profile", nullptr, 4, help::default_profile, true, text(a.default_profile)});
  t.push_back({"--no-config", nullptr, 4, help::no_config, false, toggle(a.no_config, true, nullptr)});
  t.push_back({"--save-config", nullptr, 4, help::save_config, false, toggle(a.save_config, true, nullptr)});
  t.push_back({"--replay", nullptr, 5, help::replay, true, text(a.replay)});
  t.push_back({"--trace", nullptr, 5, help::trace, true, text(a.trace)});
  t.push_back({"--record-inputs", nullptr, 5, help::record_inputs, true, text(a.record_inputs)});
  t.push_back({"--cheats", nullptr, 5, help::cheats, false, toggle(a.cheats, true, nullptr)});
  t.push_back({"--god", nullptr, 5, help::god, false, toggle(a.god, true, nullptr)});
  t.push_back({"--debug-collision", nullptr, 5, help::debug_collision, false, toggle(a.debug_collision, true, nullptr)});
  t.push_back({"--debug-entities", nullptr, 5, help::debug_entities, false, toggle(a.debug_entities, true, nullptr)});
  t.push_back({"--debug-perf", nullptr, 5, help::debug_perf, false, toggle(a.debug_perf, true, nullptr)});
  t.push_back({"--play-frames", nullptr, 5, help::play_frames, true, number(a.play_frames, nullptr)});
  t.push_back({"--play-shot", nullptr, 5, help::play_shot, true, text(a.play_shot)});
  t.push_back({"--play-shot-frame", nullptr, 5, help::play_shot_frame, true, number(a.play_shot_frame, nullptr)});
  t.push_back({"--render-audio", nullptr, 5, help::render_audio, true, text(a.render_audio)});
  t.push_back({"--render-audio-out", nullptr, 5, help::render_audio_out, true, text(a.render_audio_out)});
  // errno is cleared first because strtod only sets it on error. A value is refused when nothing
  // parsed (end == v), when it is out of range (ERANGE) or when anything but blanks follows: "2.5
  // " is taken as 2.5, "2.5s" is refused.
  t.push_back({"--render-audio-secs", nullptr, 5, help::render_audio_secs, true, [&a](const char*, const char* v) {
                 errno = 0;
                 char* end = nullptr;
                 double d = std::strtod(v, &end);
                 if (end == v || errno == ERANGE || !only_blanks(end)) {
                   say("--render-audio-secs expects a number (got '%s')", v);
                   return -1;
                 }
                 a.render_audio_secs = d;
                 return 1;
               }});
  t.push_back({"--render-sfx", nullptr, 5, help::render_sfx, true, text(a.render_sfx)});
  return t;
}

std::string help_text() {
  // The targets are locals: the table is built only to read each row's section and help, and no
  // action runs.
  CliArgs args;
  PlaySettings settings;
  std::string card;
  const auto table = flag_table(args, settings, card);
  std::string out;
  // Sections 0 to 5 follow kSectionTitles; within each, rows appear in table order, rows with null
  // help are skipped, and a blank line separates sections.
  for (int section = 0; section < 6; ++section) {
    if (section != 0) out += "\n";
    out += kSectionTitles[section];
    out += ":\n";
    for (const auto& row : table) {
      if (row.section == section && row.help) out += row.help;
    }
  }
  return out;
}

std::string usage_text() {
  // The version and a fixed description come first, then the full help text.
  return std::string("vardoke ") + options::kVersion +
         " — native engine recreation of Flintvale (1991, Korva)\n\nUsage:\n  vardoke [options]\n\n"
         "Runs game-file detection in game_dir.  With no mode flag it reports\n"
         "whether the required files are present and prints this help; --play\n"
         "launches the game.  Original\n"
         "Flintvale game files are required (FILESA.CUR, FILESB.CUR,\n"
         "FILESA.VGA, FILESB.VGA, and FLINTVAL.EXE — or FLVL.SQZ as the Retroshelf\n"
         "release ships it).  A Retroshelf install root works directly as game_dir\n"
         "(data/FLVL is found).\n\n" +
         help_text();
}

void print_usage() {
  const std::string text = usage_text();
  // fwrite with the explicit size writes the text as it is, with no printf formatting applied to
  // it.
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace vardoke::app
