// Building the game options of a play run: checks, corrections, warnings and the derived run options.
#include "app/game_options_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/settings_file.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vardoke::app {
namespace {

using presentation::GameOptions;
using testkit::ScopedEnv;
using testkit::TempDir;

// The program's switches as it reads them where it starts: from the environment the test sets.
presentation::SessionSwitches switches_now() {
  // The lambda calls std::getenv each time the switches are read, so a ScopedEnv set inside a test
  // before build() is what the builder sees.
  return presentation::read_session_switches([](const char* name) -> const char* { return std::getenv(name); });
}

// The exact warning Unthrottled expects when VARDOKE_UNTHROTTLED is on but nothing scripted is
// asked for; the trailing newline is part of the compared text.
const char* const kUnthrottledWarning =
    "vardoke: VARDOKE_UNTHROTTLED needs a scripted run (--replay, a menu script, --play-frames or --play-shot); "
    "ignored\n";

// Each TEST_F gets its own fixture: default command-line arguments, default settings, an empty
// GameOptions, and ScopedEnv members holding the three switches the builder reads at no value for
// the test's length.
class Build : public testing::Test {
 protected:
  // build() writes the options into out and can also change settings: Defaults finds
  // settings.hd_profile filled in and EnhanceList finds settings.enhanced turned on. A test that
  // builds twice therefore starts its second build from the first one's settings.
  BuildOutcome build() { return build_game_options(args, settings, out, switches_now()); }
  CliArgs args;
  PlaySettings settings;
  GameOptions out;
  ScopedEnv force{"VARDOKE_FORCE_SMOOTH", std::nullopt};
  ScopedEnv unthrottled{"VARDOKE_UNTHROTTLED", std::nullopt};
  ScopedEnv menu_script{"VARDOKE_MENU_SCRIPT", std::nullopt};
};

// With nothing set, the build succeeds quietly. Omniscale goes into both the options and the
// settings, the Freckle font file is chosen, and the game folder is the current directory.
TEST_F(Build, Defaults) {
  const BuildOutcome r = build();
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(out.hd_profile, "omniscale");
  EXPECT_EQ(settings.hd_profile, "omniscale");
  EXPECT_EQ(out.start_level, 0);
  EXPECT_FALSE(out.smooth_motion);
  EXPECT_TRUE(out.vga_scan);
  EXPECT_TRUE(out.vsync);  // classic run with the VGA scan
  EXPECT_EQ(out.hd_font_file, "FreckleFace-Regular.ttf");
  // persist_setting is a callable; only that it is non-empty is checked here.
  EXPECT_TRUE(static_cast<bool>(out.persist_setting));
  EXPECT_EQ(out.game_dir, std::filesystem::path("."));
}

// A bad value marked as given on the command line stops the build with exit code 2 and one error
// line naming the flag, the allowed values and what was given. The same values unmarked only warn,
// as the next test shows.
TEST_F(Build, CommandLineValuesAreRejected) {
  struct Case {
    // Each case sets one field and marks it; the comma operator keeps both steps in one lambda
    // expression.
    std::function<void(PlaySettings&)> set;
    std::string error;
  } cases[] = {
      {[](PlaySettings& s) { s.display_mode = "GPU", s.mark(kMarkDisplayMode); },
       "vardoke: --display-mode must be 'gpu' or 'cpu' (got 'GPU')\n"},
      {[](PlaySettings& s) { s.transitions = "fade", s.mark(kMarkTransitions); },
       "vardoke: --transitions must be 'smooth' or 'classic' (got 'fade')\n"},
      {[](PlaySettings& s) { s.aspect = "16:9", s.mark(kMarkAspect); },
       "vardoke: --aspect must be 'keep', '4:3', 'stretch', or 'widescreen' (got '16:9')\n"},
      {[](PlaySettings& s) { s.output_filter = "linear", s.mark(kMarkOutputFilter); },
       "vardoke: --output-filter must be 'nearest' or 'sharp' (got 'linear')\n"},
      {[](PlaySettings& s) { s.hd_font = "arial", s.mark(kMarkHdFont); },
       "vardoke: --hd-font must be 'freckle' or 'noto' (got 'arial')\n"},
      {[](PlaySettings& s) { s.banner_fx = "", s.mark(kMarkBannerFx); },
       "vardoke: --banner-fx must be caveman|fire|rainbow|gold|pulse (got '')\n"},
      {[](PlaySettings& s) { s.hd_profile = "hq4x", s.mark(kMarkHdProfile); },
       "vardoke: --hd-profile 'hq4x' is not supported.  Supported profiles: native, retro, smooth, eagle, xbrz, "
       "mmpx, omniscale.\n"},
      {[](PlaySettings& s) { s.enhance = "hud-overlay,bloom", s.mark(kMarkEnhanced); },
       "vardoke: unknown --enhance feature 'bloom'.  Known: smooth-motion, cinematic-cue, hud-overlay, "
       "fluid-bubbles, secret-slide, descent-pan, hd-text\n"},
  };
  // Each case builds into its own PlaySettings and GameOptions, so one rejection leaves nothing
  // behind for the next. args stays the fixture's default.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    PlaySettings s;
    c.set(s);
    GameOptions o;
    const BuildOutcome r = build_game_options(args, s, o, switches_now());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.error, c.error);
  }
}

// The same bad values, unmarked, are taken as read from the settings file. The build succeeds,
// each field gives a warning naming settings_path() and its allowed list, and the field falls back
// to its default.
TEST_F(Build, SavedValuesOnlyWarnAndFallBack) {
  settings.display_mode = "GPU";
  settings.transitions = "fade";
  settings.aspect = "16:9";
  settings.output_filter = "linear";
  settings.hd_font = "arial";
  settings.banner_fx = "sparkle";
  settings.hd_profile = "hq4x";
  settings.enhance = "bloom";
  // enhance_from_settings makes an unknown feature a warning instead of an error; that warning
  // comes first, ahead of the per-field ones.
  settings.enhance_from_settings = true;
  const BuildOutcome r = build();
  EXPECT_TRUE(r.ok);
  // in is the shared middle of each settings warning: the closing quote, the file's path and the
  // opening of the allowed list.
  const std::string in = "' in " + settings_path() + " (";
  EXPECT_EQ(r.warnings, (std::vector<std::string>{
                            "vardoke: ignoring unknown enhance feature 'bloom' from the config file\n",
                            "settings: ignoring display_mode 'GPU" + in + "gpu|cpu); using 'gpu'\n",
                            "settings: ignoring transitions 'fade" + in + "smooth|classic); using 'smooth'\n",
                            "settings: ignoring aspect '16:9" + in + "keep|4:3|stretch|widescreen); using 'keep'\n",
                            "settings: ignoring output_filter 'linear" + in + "nearest|sharp); using 'nearest'\n",
                            "settings: ignoring hd_font 'arial" + in + "freckle|noto); using 'freckle'\n",
                            "settings: ignoring banner_fx 'sparkle" + in + "caveman|fire|rainbow|gold|pulse); using "
                            "'caveman'\n",
                            "settings: ignoring hd_profile 'hq4x" + in +
                                "native|retro|smooth|eagle|xbrz|mmpx|omniscale); using 'omniscale'\n",
                        }));
  // With its only feature unknown, the enhance list leaves enhanced mode off.
  EXPECT_FALSE(out.enhanced);
  EXPECT_EQ(out.display_mode, "gpu");
  EXPECT_EQ(out.transitions, "smooth");
  EXPECT_EQ(out.aspect, "keep");
  EXPECT_EQ(out.output_filter, "nearest");
  EXPECT_EQ(out.banner_fx, "caveman");
  EXPECT_EQ(out.hd_profile, "omniscale");
  EXPECT_EQ(out.hd_font_file, "FreckleFace-Regular.ttf");
}

// A list with spaces after its commas is accepted and turns settings.enhanced on; smooth-motion in
// it reaches out.smooth_motion.
TEST_F(Build, EnhanceList) {
  settings.enhance = "hud-overlay, smooth-motion";
  EXPECT_TRUE(build().warnings.empty());
  EXPECT_TRUE(settings.enhanced);
  EXPECT_TRUE(out.smooth_motion);
  // A list holding only commas, spaces and tabs, or nothing at all, passes check_enhance_list
  // without a warning and leaves enhanced mode off.
  for (const char* nothing : {",", "  ", "", " ,\t, "}) {
    PlaySettings s;
    s.enhance = nothing;
    BuildOutcome r;
    EXPECT_TRUE(check_enhance_list(s, r));
    EXPECT_FALSE(s.enhanced);
    EXPECT_TRUE(r.warnings.empty());
  }
  // From the settings file, an unknown feature still passes, with exactly one warning and enhanced
  // mode left off.
  PlaySettings saved;
  saved.enhance = "bloom";
  saved.enhance_from_settings = true;
  BuildOutcome r;
  EXPECT_TRUE(check_enhance_list(saved, r));
  EXPECT_FALSE(saved.enhanced);
  EXPECT_EQ(r.warnings.size(), 1u);
}

// "xbr" marked as given on the command line is accepted and stored as "xbrz", not rejected.
TEST_F(Build, HdProfileNames) {
  settings.hd_profile = "xbr";
  settings.mark(kMarkHdProfile);
  EXPECT_TRUE(build().ok);
  EXPECT_EQ(out.hd_profile, "xbrz");
}

// Classic transitions turn smooth motion off even in enhanced mode, and say nothing about it.
TEST_F(Build, SmoothMotionAndTrace) {
  settings.enhanced = true;
  settings.transitions = "classic";
  EXPECT_TRUE(build().warnings.empty());
  EXPECT_FALSE(out.smooth_motion);

  settings.transitions = "smooth";
  // A trace forces classic transitions and smooth motion off, with a warning, when smooth
  // transitions were asked for in enhanced mode.
  args.trace = "t.jsonl";
  EXPECT_EQ(build().warnings,
            std::vector<std::string>{
                "vardoke: --trace set → forcing transitions classic (smooth-motion off) for deterministic frames\n"});
  EXPECT_EQ(out.transitions, "classic");
  EXPECT_FALSE(out.smooth_motion);

  settings.transitions = "smooth";
  // VARDOKE_FORCE_SMOOTH outweighs the trace and keeps smooth transitions. Its value "1 ", with a
  // trailing space, still counts, unlike VARDOKE_UNTHROTTLED at the end of Unthrottled.
  ScopedEnv forced("VARDOKE_FORCE_SMOOTH", "1 ");
  EXPECT_TRUE(build().warnings.empty());
  EXPECT_TRUE(out.smooth_motion);
  EXPECT_EQ(out.transitions, "smooth");
}

// Without enhanced mode the trace still sets classic transitions, but there is no smooth motion to
// turn off, so no warning is given.
TEST_F(Build, TraceWithoutEnhancedModeIsQuiet) {
  args.trace = "t.jsonl";
  EXPECT_TRUE(build().warnings.empty());
  EXPECT_EQ(out.transitions, "classic");
}

// Widescreen needs enhanced mode and a non-native profile. Missing either one gives the warning,
// yet out.aspect stays widescreen. The first build relies on enhanced mode being off by default.
TEST_F(Build, WidescreenNeedsTheHdSubstrate) {
  const std::string warning =
      "vardoke: --aspect widescreen needs the enhanced HD substrate (--enhanced or an --enhance subset, plus a "
      "non-native --hd-profile) — falling back to a plain pillarbox\n";
  settings.aspect = "widescreen";
  EXPECT_EQ(build().warnings, std::vector<std::string>{warning});
  EXPECT_EQ(out.aspect, "widescreen");
  settings.enhanced = true;
  settings.hd_profile = "native";
  EXPECT_EQ(build().warnings, std::vector<std::string>{warning});
  settings.hd_profile = "eagle";
  EXPECT_TRUE(build().warnings.empty());
}

// An upscaler that has no form above x4 draws a larger render scale at x4, and says so; the scale
// itself stays as asked, so that another upscaler chosen in the menus takes it.
TEST_F(Build, RenderScaleAboveTheUpscalersLargest) {
  // One upscaler case: whether enhanced mode is on, the profile name, the asked render scale and
  // the warnings expected.
  struct Case {
    bool enhanced;
    const char* profile;
    int scale;
    std::vector<std::string> warnings;
  } cases[] = {
      {true, "smooth", 6, {"vardoke: hd-profile 'smooth' draws at most x4: render scale 6 is drawn at x4\n"}},
      {true, "mmpx", 5, {"vardoke: hd-profile 'mmpx' draws at most x4: render scale 5 is drawn at x4\n"}},
      {true, "eagle", 4, {}},
      {true, "omniscale", 6, {}},
      {true, "native", 6, {}},
      {false, "smooth", 6, {}},
  };
  // settings is reset each case so no earlier field carries over. out.render_scale must equal the
  // asked scale whether a warning comes or not: smooth at 6 and mmpx at 5 warn, while eagle at 4,
  // omniscale and native at 6, and smooth with enhanced mode off stay quiet.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " x" + std::to_string(c.scale));
    settings = PlaySettings{};
    settings.enhanced = c.enhanced;
    settings.hd_profile = c.profile;
    settings.render_scale = c.scale;
    EXPECT_EQ(build().warnings, c.warnings);
    EXPECT_EQ(out.render_scale, c.scale);
  }
}

// Subframes from 0 to 12 are taken and anything else falls back to auto (0) with a warning; "off"
// sets smooth_vsync_off and "auto" does not. Traced through the cases: "2 " parses as 2, "OFF"
// warns because only lower case counts, and "x" with "on" gives two warnings.
TEST_F(Build, SmoothSubframesAndVsync) {
  struct Case {
    const char* subframes;
    const char* vsync;
    int count;
    bool off;
    std::size_t warnings;
  } cases[] = {
      {"12", "auto", 12, false, 0}, {"0", "off", 0, true, 0},     {"13", "auto", 0, false, 1},
      {"-1", "auto", 0, false, 1},  {"", "auto", 0, false, 1},    {"2 ", "OFF", 2, false, 1},
      {"x", "on", 0, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.subframes) + "/" + c.vsync);
    settings.smooth_subframes = c.subframes;
    settings.smooth_vsync = c.vsync;
    const BuildOutcome r = build();
    EXPECT_EQ(out.smooth_subframes, c.count);
    EXPECT_EQ(out.smooth_vsync_off, c.off);
    EXPECT_EQ(r.warnings.size(), c.warnings);
  }
  // When both values are bad, the subframes warning comes before the vsync one.
  settings.smooth_subframes = "13";
  settings.smooth_vsync = "OFF";
  EXPECT_EQ(build().warnings,
            (std::vector<std::string>{"vardoke: smooth_subframes must be 0-12 (got '13') — using auto\n",
                                      "vardoke: smooth_vsync must be 'auto' or 'off' (got 'OFF') — using auto\n"}));
}

// Unthrottled needs a scripted run; play_frames counts as one. Once on, vsync is turned off and
// music and sound effects go to "none".
TEST_F(Build, Unthrottled) {
  ScopedEnv on("VARDOKE_UNTHROTTLED", "1");
  args.play_frames = 100;
  EXPECT_TRUE(build().warnings.empty());
  EXPECT_TRUE(out.unthrottled);
  EXPECT_FALSE(out.vsync);
  EXPECT_EQ(out.music_device, "none");
  EXPECT_EQ(out.sfx_backend, "none");

  // A replay, or a play shot, also counts as a scripted run on its own.
  for (auto scripted : std::vector<std::function<void(CliArgs&)>>{
           [](CliArgs& a) { a.replay = "r.jsonl"; }, [](CliArgs& a) { a.play_shot = "s.png"; }}) {
    CliArgs a;
    scripted(a);
    PlaySettings s;
    GameOptions o;
    build_game_options(a, s, o, switches_now());
    EXPECT_TRUE(o.unthrottled);
  }
  {
    // A set VARDOKE_MENU_SCRIPT counts even when its value is empty.
    ScopedEnv script("VARDOKE_MENU_SCRIPT", "");
    args.play_frames = 0;
    build();
    EXPECT_TRUE(out.unthrottled);
  }
  // out is reset so a true left over from the last build cannot pass the check. With no scripted
  // run the switch is ignored with the warning, and vsync and the music device keep their ordinary
  // values.
  out = GameOptions{};
  args.play_frames = 0;
  EXPECT_EQ(build().warnings, std::vector<std::string>{kUnthrottledWarning});
  EXPECT_FALSE(out.unthrottled);
  EXPECT_TRUE(out.vsync);
  EXPECT_EQ(out.music_device, "auto");

  // Only the exact value "1" turns the switch on. "1 " is not taken as on, so the missing script
  // draws no warning.
  ScopedEnv not_exactly("VARDOKE_UNTHROTTLED", "1 ");
  EXPECT_TRUE(build().warnings.empty());
}

// In classic mode and with the native profile, vsync follows the VGA scan. An enhanced non-native
// profile turns it off unless the command line's vsync is set; both cases that set it come out on.
TEST_F(Build, Vsync) {
  struct Case {
    bool enhanced;
    const char* profile;
    bool vga_scan;
    bool cli_vsync;
    bool vsync;
  } cases[] = {
      {false, "", true, false, true},   {false, "", false, false, false},   {false, "", false, true, true},
      {true, "xbrz", true, false, false}, {true, "xbrz", true, true, true}, {true, "native", true, false, true},
  };
  for (const auto& c : cases) {
    PlaySettings s;
    s.enhanced = c.enhanced;
    s.hd_profile = c.profile;
    s.vga_scan = c.vga_scan;
    CliArgs a;
    a.vsync = c.cli_vsync;
    GameOptions o;
    build_game_options(a, s, o, switches_now());
    EXPECT_EQ(o.vsync, c.vsync) << c.enhanced << c.profile << c.vga_scan << c.cli_vsync;
  }
}

// The run fields from the command line are copied into the options unchanged, the noto font picks
// the Noto Sans file, and device_class passes through.
TEST_F(Build, RunFieldsAndRepairs) {
  args.level = 7;
  args.game_dir = "/g";
  args.start_screen = 3;
  args.window_width = 1680;
  args.window_height = 720;
  args.midi_port = "p";
  args.replay = "r";
  args.trace = "t";
  args.record_inputs = "i";
  args.cheats = args.god = args.debug_collision = args.debug_entities = args.debug_perf = args.fullscreen = true;
  args.play_frames = 9;
  args.play_shot = "s.png";
  args.play_shot_frame = 4;
  settings.hd_font = "noto";
  // With jump and confirm both on b and attack on a, the back button comes out as "a". The lines
  // at the end show that with jump on a, back is left as given.
  settings.pad_jump = "b";
  settings.pad_attack = "a";
  settings.pad_confirm = "b";
  settings.pad_back = "back";
  settings.device_class = "handheld";
  EXPECT_TRUE(build().ok);
  EXPECT_EQ(out.start_level, 7);
  EXPECT_EQ(out.game_dir, std::filesystem::path("/g"));
  EXPECT_EQ(out.start_screen, 3);
  EXPECT_EQ(out.window_width, 1680);
  EXPECT_EQ(out.window_height, 720);
  EXPECT_EQ(out.midi_port, "p");
  EXPECT_EQ(out.replay, "r");
  EXPECT_EQ(out.trace, "t");
  EXPECT_EQ(out.record_inputs, "i");
  EXPECT_TRUE(out.cheats && out.god && out.debug_collision && out.debug_entities && out.debug_perf && out.fullscreen);
  EXPECT_EQ(out.play_frames, 9);
  EXPECT_EQ(out.play_shot, "s.png");
  EXPECT_EQ(out.play_shot_frame, 4);
  EXPECT_EQ(out.hd_font_file, "NotoSans-Regular.ttf");
  EXPECT_EQ(out.pad_back, "a");
  EXPECT_EQ(out.device_class, "handheld");

  settings.pad_jump = "a";  // any other layout is left alone
  build();
  EXPECT_EQ(out.pad_back, "back");
}

// Each persist call rewrites one key in play.json under XDG_CONFIG_HOME and keeps the file's other
// keys. The last call for a key wins: smooth_subframes is stored as "13" even though the builder
// rejects it, and cheat.god is stored as a single key.
TEST(Persister, ChangesOneKey) {
  TempDir dir;
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().string());
  dir.write("vardoke/play.json", R"({"enhanced": true, "menu_volume": "8"})");
  const auto persist = make_settings_persister();
  persist("smooth_subframes", "5");
  persist("smooth_vsync", "off");
  persist("cheat.god", "on");
  persist("smooth_subframes", "13");
  persist("smooth_vsync", "sometimes");
  persist("smooth_vsync", "auto");
  EXPECT_EQ(read_settings_file(), (SettingsMap{{"cheat.god", "on"},
                                               {"enhanced", "true"},
                                               {"menu_volume", "8"},
                                               {"smooth_subframes", "13"},
                                               {"smooth_vsync", "auto"}}));
}

// The quick save sits in a saves folder under the same vardoke folder as play.json.
TEST(Persister, SavePathBesideTheSettings) {
  ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
  EXPECT_EQ(quick_save_path(), "/cfg/vardoke/saves/quicksave.sav");
}

// On failure parse_uint leaves the value untouched: empty text, a trailing letter and a NUL inside
// the text all fail. A trailing space is accepted. "-1" succeeds and gives 4294967295, which is -1
// taken as an unsigned 32-bit value.
TEST(NumberText, ParseUint) {
  unsigned v = 77;
  EXPECT_FALSE(options::parse_uint("", v));
  EXPECT_FALSE(options::parse_uint("12a", v));
  // The std::string is built with an explicit length of 3, so the NUL stays inside the text
  // instead of ending it.
  EXPECT_FALSE(options::parse_uint(std::string("1\0002", 3), v));
  EXPECT_EQ(v, 77u);
  EXPECT_TRUE(options::parse_uint("12 ", v));
  EXPECT_EQ(v, 12u);
  EXPECT_TRUE(options::parse_uint("-1", v));
  EXPECT_EQ(v, 4294967295u);
}

}  // namespace
}  // namespace vardoke::app
