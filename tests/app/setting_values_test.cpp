// What the settings file's values come to at start: refused and replaced by the default, clamped,
// rounded or taken, each said in one "settings:" line, and keys that are no setting said and kept.
#include "app/setting_values.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "app/startup.h"
#include "support/scoped_env.h"

namespace vardoke::app {
namespace {

using testkit::ScopedEnv;

// The three results of one layering: the settings, the map a rewrite starts from, and each
// "settings:" line in the order it was said.
struct Layered {
  PlaySettings settings;
  SettingsMap file_map;
  std::vector<std::string> lines;
};

// Default CliArgs, so only the file's values reach the settings. The lines name the path built
// from XDG_CONFIG_HOME, not the "play.json" passed here.
Layered layer(const std::string& text) {
  Layered out;
  CliArgs args;
  out.file_map = apply_settings_layers(read_settings_report(text, "play.json"), args, out.settings,
                                       [&out](const std::string& line) { out.lines.push_back(line); });
  return out;
}

TEST(SettingsFileValues, EachValueSaidOnceAndWhatItBecomes) {
  // Fixes the path every expected line ends with: " in /cfg/vardoke/play.json".
  ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
  const std::string in = " in /cfg/vardoke/play.json";
  const std::string ignoring = "settings: ignoring ";
  struct Case {
    std::string file;
    std::vector<std::string> lines;
    std::function<std::string(const PlaySettings&)> field;
    std::string value;
  };
  // Each getter turns one setting into text, so one Case type can check fields of any type.
  const auto music = [](const PlaySettings& s) { return s.music_device; };
  const auto sfx = [](const PlaySettings& s) { return s.sfx_backend; };
  const auto model = [](const PlaySettings& s) { return s.mt32_model; };
  const auto scale = [](const PlaySettings& s) { return std::to_string(s.render_scale); };
  const auto rate = [](const PlaySettings& s) { return std::to_string(s.audio_rate); };
  const auto buffer = [](const PlaySettings& s) { return std::to_string(s.audio_buffer); };
  const std::string devices = "(auto|mt32-builtin|gm-builtin|opl|none|host-midi|gm-host)";
  // The cases show each outcome. A refused value is replaced by its default, as with audio_rate
  // -5, which stays 0 and is said as 48000 Hz. render_scale is clamped into 2-6. audio_buffer 3000
  // is rounded down to 2048. Keys match case-sensitively, so Render_Scale leaves the default 4.
  // dev.perf and report.tag give no line. Unknown keys are said in key order, so menu_volume comes
  // before sound_card though the file has them the other way round.
  const Case cases[] = {
      {R"({"music_device": "zzz"})", {ignoring + "music_device 'zzz'" + in + " " + devices + "; using 'auto'\n"}, music, "auto"},
      {R"({"music_device": "mt32"})", {}, music, "mt32"},
      {R"({"sfx_backend": "q"})",
       {ignoring + "sfx_backend 'q'" + in + " (auto|opl|sb-dac|mt32-sfx|gm-sfx|midi|none); using 'auto'\n"}, sfx, "auto"},
      {R"({"sfx_backend": "off"})", {}, sfx, "off"},
      {R"({"mt32_model": "q"})", {ignoring + "mt32_model 'q'" + in + " (auto|cm32l|mt32); using the default\n"}, model, ""},
      {R"({"mt32_model": "cm32l"})", {}, model, "cm32l"},
      {R"({"render_scale": 3})", {}, scale, "3"},
      {R"({"render_scale": 7})",
       {"settings: render_scale 7" + in + " is outside 2-6; the enhanced picture is drawn at x6\n"}, scale, "6"},
      {R"({"render_scale": 0})",
       {"settings: render_scale 0" + in + " is outside 2-6; the enhanced picture is drawn at x2\n"}, scale, "2"},
      {R"({"render_scale": "big"})", {ignoring + "render_scale 'big'" + in + " (a whole number); using '4'\n"}, scale, "4"},
      {R"({"audio_rate": -5})", {ignoring + "audio_rate '-5'" + in + " (0 or 8000-192000); using the default, 48000 Hz\n"},
       rate, "0"},
      {R"({"audio_rate": 44100})", {}, rate, "44100"},
      {R"({"audio_buffer": 3})", {ignoring + "audio_buffer '3'" + in + " (0 or 64-16384); using the default, 2048 frames\n"},
       buffer, "0"},
      {R"({"audio_buffer": 20000})",
       {ignoring + "audio_buffer '20000'" + in + " (0 or 64-16384); using the default, 2048 frames\n"}, buffer, "0"},
      {R"({"audio_buffer": 3000})",
       {"settings: audio_buffer 3000" + in + " is not a power of two; the mixer uses 2048 frames\n"}, buffer, "2048"},
      {R"({"audio_buffer": 4096})", {}, buffer, "4096"},
      {R"({"music_volume": 1000, "sfx_volume": 50})",
       {ignoring + "music_volume '1000'" + in + " (0-100); using '100'\n"}, nullptr, ""},
      {R"({"fullscreen": "yes", "dev.perf": "1", "report.tag": "x"})",
       {ignoring + "fullscreen 'yes'" + in + " (0|1); using '0'\n"}, nullptr, ""},
      {R"({"Render_Scale": 2})",
       {"settings: unknown key 'Render_Scale'" + in + " (did you mean 'render_scale'?); kept in the file, not used\n"},
       scale, "4"},
      {R"({"sound_card": "zzz", "menu_volume": 8})",
       {"settings: unknown key 'menu_volume'" + in + "; kept in the file, not used\n",
        "settings: unknown key 'sound_card'" + in +
            " (--sound-card sets music_device and sfx_backend, which the file keeps); kept in the file, not used\n"},
       music, "auto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Layered r = layer(c.file);
    EXPECT_EQ(r.lines, c.lines);
    // A null field means only the lines are checked.
    if (c.field) {
      EXPECT_EQ(c.field(r.settings), c.value);
    }
  }
}

// A file of many keys that are no setting: the first few are said by name, the rest by their count,
// and every one of them is kept.
TEST(SettingsFileValues, ManyUnknownKeysAreSaidAsTheFirstFewAndACount) {
  ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
  const std::string in = " in /cfg/vardoke/play.json";
  struct Row {
    int keys;
    std::size_t named;
    std::string last;
  };
  // Five keys are all named. Six give five names and "1 more unknown key", singular. For 10000,
  // five are named and 9995 counted.
  const Row rows[] = {
      {5, 5, "settings: unknown key 'k0004'" + in + "; kept in the file, not used\n"},
      {6, 5, "settings: 1 more unknown key" + in + "; kept in the file, not used\n"},
      {10000, 5, "settings: 9995 more unknown keys" + in + "; kept in the file, not used\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    std::string file = "{\"render_scale\": 3";
    for (int i = 0; i < row.keys; ++i) {
      char key[16];
      // Zero-padding keeps k0000-k9999 in the same order as text as by number, so k0000 is the
      // first named.
      std::snprintf(key, sizeof key, "k%04d", i);
      file += std::string(", \"") + key + "\": 1";
    }
    file += "}";
    const Layered r = layer(file);
    // One line per named key, plus one count line only when there are more keys than names.
    ASSERT_EQ(r.lines.size(), row.named + (static_cast<std::size_t>(row.keys) > row.named ? 1 : 0));
    EXPECT_EQ(r.lines.front(), "settings: unknown key 'k0000'" + in + "; kept in the file, not used\n");
    EXPECT_EQ(r.lines.back(), row.last);
    // Every unknown key is kept, plus render_scale, hence keys + 1.
    EXPECT_EQ(r.file_map.size(), static_cast<std::size_t>(row.keys) + 1);
    EXPECT_EQ(r.settings.render_scale, 3);
  }
}

// Keys that are no setting stay in the map a rewrite starts from; a refused value does not, and a
// clamped one is kept as it is used.
TEST(SettingsFileValues, RewriteKeepsUnknownKeysAndTheUsedValues) {
  // Render_Scale is kept as an unknown key. music_device "zzz" is refused and dropped.
  // render_scale 100 is stored clamped as 6, and audio_buffer 100 is stored rounded as 64.
  const Layered r = layer(R"({"Render_Scale": 2, "music_device": "zzz", "render_scale": 100, "audio_buffer": 100})");
  EXPECT_EQ(r.file_map, (SettingsMap{{"Render_Scale", "2"}, {"audio_buffer", "64"}, {"render_scale", "6"}}));
}

// What the menus change at once (the volumes, fullscreen) comes back at the next start; a value the
// file does not hold, or holds badly, leaves the default.
TEST(SettingsFileValues, MenuVolumesAndFullscreenComeBack) {
  // -1 for a volume means the file set none and the default stays.
  struct Case {
    const char* file;
    bool cli_fullscreen;
    int music, sfx;
    bool fullscreen;
  } cases[] = {
      {R"({})", false, -1, -1, false},
      {R"({"music_volume": "40", "sfx_volume": 0, "fullscreen": "1"})", false, 40, 0, true},
      {R"({"music_volume": 1000, "sfx_volume": "x", "fullscreen": "0"})", false, -1, -1, false},
      {R"({"fullscreen": "0"})", true, -1, -1, true},
  };
  // "40" as a string is taken as a number. 1000 is outside 0-100 and "x" is refused, so both leave
  // -1. A fullscreen given on the command line stays on even when the file says "0".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CliArgs args;
    args.fullscreen = c.cli_fullscreen;
    PlaySettings settings;
    (void)apply_settings_layers(read_settings_report(c.file, "play.json"), args, settings, [](const std::string&) {});
    EXPECT_EQ(settings.music_volume, c.music);
    EXPECT_EQ(settings.sfx_volume, c.sfx);
    // The file's fullscreen lands in args, not in settings.
    EXPECT_EQ(args.fullscreen, c.fullscreen);
  }
}

// What a refused value comes to, as the line says it: the default the program really uses.
TEST(SettingValues, TheUsedDefaultIsNamed) {
  // A default of "0" for audio_buffer or audio_rate stands for the program's own default, so the
  // text names the real 2048 frames or 48000 Hz. Other defaults are quoted as they are, and an
  // empty mt32_model is "the default".
  const struct {
    const char* key;
    const char* default_value;
    const char* said;
  } rows[] = {
      {"audio_buffer", "0", "the default, 2048 frames"}, {"audio_rate", "0", "the default, 48000 Hz"},
      {"audio_buffer", "4096", "'4096'"},                {"pad_deadzone", "8000", "'8000'"},
      {"music_volume", "100", "'100'"},                  {"render_scale", "4", "'4'"},
      {"mt32_model", "", "the default"},                 {"smooth_subframes", "0", "'0'"},
  };
  for (const auto& row : rows) EXPECT_EQ(used_default_text(row.key, row.default_value), row.said) << row.key;
}

TEST(SettingValues, ClampsAndRounding) {
  // Anything below 2 becomes 2 and anything above 6 becomes 6.
  const std::pair<int, int> scales[] = {{-1, 2}, {0, 2}, {1, 2}, {2, 2}, {4, 4}, {6, 6}, {7, 6}, {100, 6}};
  for (const auto& [asked, used] : scales) EXPECT_EQ(clamped_render_scale(asked), used) << asked;
  // A value comes back only for an in-range size that is not a power of two, rounded down: 100
  // gives 64 and 3000 gives 2048. Powers of two (64, 16384) and sizes out of range (0, 63, 16385)
  // give nullopt.
  const std::pair<int, std::optional<int>> buffers[] = {{0, std::nullopt},    {63, std::nullopt}, {64, std::nullopt},
                                                        {100, 64},            {3000, 2048},       {16384, std::nullopt},
                                                        {16385, std::nullopt}};
  for (const auto& [asked, used] : buffers) EXPECT_EQ(rounded_audio_buffer(asked), used) << asked;
}

}  // namespace
}  // namespace vardoke::app
