// The settings file, the profiles and the game options as a player meets them through the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

namespace fs = std::filesystem;
using testkit::ProgramResult;
using testkit::read_text_file;
using testkit::TempDir;

// The made-up game files of these tests get the session as far as reading the executable's tables,
// which fail and end the run with the line naming the executable and exit code 1.
const char* const kLevelNotLoaded = "/FLINTVAL.EXE: read past end of executable\n";
constexpr int kLevelNotLoadedExit = 1;
// Printed as the very first stdout line when neither the command line nor the file chose a style;
// the tests check it as a prefix of r.out, so nothing may print on stdout before it.
const char* const kTip =
    "Tip: choose Classic or Enhanced with --profile dos|hd (or in Options -> Style; saved for next time).\n";

// Each test gets a fresh home folder and game folder; run() points the program's config and cache
// folders into the home folder, so only files the test wrote there are ever read or written.
class SettingsProgram : public testing::Test {
 protected:
  void SetUp() override {
    // Every test gets these five names, even those that only run --version or --save-config; four
    // bytes each is far too short for any real table.
    for (const char* n : {"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA", "FLINTVAL.EXE"}) game.write(n, "data");
  }
  ProgramResult run(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {},
                    std::uint64_t file_size_limit = 0) {
    // The fixed variables go in front, so a test's own pairs follow them; XDG_CONFIG_HOME under
    // the home folder is what makes settings_file() the file the program uses.
    env.insert(env.begin(), {{"VARDOKE_NO_GUI", "1"},
                             {"HOME", home.path().string()},
                             {"XDG_CONFIG_HOME", config().string()},
                             {"XDG_CACHE_HOME", (home.path() / "cache").string()}});
    // The working folder is the home folder, so a relative path such as the "t.jsonl" given to
    // --trace lands inside it.
    return testkit::run_program(VARDOKE_BIN, args, env, home.path().string(), file_size_limit);
  }
  // The session opens its window on the dummy video driver.
  ProgramResult play(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {}) {
    // The folder and --play go first, so a case's own arguments follow them, and
    // WarningsOfTheGameOptions can append --profile dos after those.
    args.insert(args.begin(), {"--game-dir", game.path().string(), "--play"});
    env.emplace_back("SDL_VIDEODRIVER", "dummy");
    return run(args, env);
  }
  fs::path config() const { return home.path() / "config"; }
  // Follows from XDG_CONFIG_HOME set in run(): home/config/vardoke/play.json, the same file
  // write_settings writes by its path relative to home.
  fs::path settings_file() const { return config() / "vardoke" / "play.json"; }
  void write_settings(const std::string& text) const { home.write("config/vardoke/play.json", text); }
  // What a run that got as far as the session prints after the warnings.
  static std::string banner_and_session(const std::string& err) {
    const auto at = err.find("vardoke 0.9.11 (");
    // Returns everything after the banner's own line, or an empty string when no banner was
    // printed.
    return at == std::string::npos ? std::string() : err.substr(err.find('\n', at) + 1);
  }
  TempDir home;
  TempDir game;
};

TEST_F(SettingsProgram, SaveConfigWritesTheExactFile) {
  const auto r = run({"--aspect", "4:3", "--save-config"});
  // rfind(x, 0) == 0 is the prefix check used throughout: the save message must open stdout.
  EXPECT_EQ(r.out.rfind("Saved settings to " + settings_file().string() + "\n", 0), 0u) << r.out;
  // Only the key given on the command line is written, two-space indented, with a final newline.
  EXPECT_EQ(read_text_file(settings_file()), "{\n  \"aspect\": \"4:3\"\n}\n");
  // A save goes through a temporary beside the file (its ".tmp" name shows in the limit test), and
  // none may be left once it is renamed.
  EXPECT_TRUE(testkit::temporaries_beside(settings_file()).empty());
}

// A file-size limit below the file's size: the run says why it could not save and ends with exit
// code 1 (not SIGXFSZ); the earlier file stays byte for byte, no temporary beside it.
TEST_F(SettingsProgram, SaveConfigUnderAFileSizeLimitKeepsTheEarlierFile) {
  const std::string earlier = "{\"aspect\": \"4:3\"}";
  write_settings(earlier);
  // A 1500-character folder name makes the new JSON larger than the 1024-byte limit, while the
  // earlier 17-byte file lies under it.
  const auto r = run({"--game-dir", std::string(1500, 'g'), "--save-config"}, {}, 1024);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("config: could not save " + settings_file().string() + ": could not write "), std::string::npos)
      << r.err;
  // The failure is on the temporary, before it could replace play.json, which is why the earlier
  // text stays.
  EXPECT_NE(r.err.find(".tmp (File too large)\n"), std::string::npos) << r.err;
  EXPECT_EQ(read_text_file(settings_file()), earlier);
  EXPECT_TRUE(testkit::temporaries_beside(settings_file()).empty());
}

// A thread count the upscalers cannot take is said once, at start, by the variable and its value.
TEST_F(SettingsProgram, AnUnusableUpscaleThreadCountIsSaidOnce) {
  // Zero, a negative, letters, trailing letters and an exponent form are each refused.
  for (const char* value : {"0", "-3", "abc", "4x", "1e3"}) {
    SCOPED_TRACE(value);
    const auto r = run({"--version"}, {{"VARDOKE_UPSCALE_THREADS", value}});
    EXPECT_EQ(r.exit_code, 0);
    const std::string head = std::string("VARDOKE_UPSCALE_THREADS='") + value + "' is no number of threads above 0; the upscalers use ";
    EXPECT_EQ(r.err.rfind(head, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(", the processor's count (at most 8)\n"), std::string::npos) << r.err;
    // The first newline is the last character: the warning is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  // A leading space and a plus sign are accepted: nothing at all on stderr.
  for (const char* value : {"2", " 2", "+2"}) EXPECT_EQ(run({"--version"}, {{"VARDOKE_UPSCALE_THREADS", value}}).err, "") << value;
}

// The old cache folder named as ~/vardoke, where bug reports go and a player may keep a dump: only
// the files a former version wrote go, and the folder stays with the player's in it.
TEST_F(SettingsProgram, TheOldCacheFolderKeepsThePlayersFiles) {
  const fs::path report = home.write("vardoke/bug_reports/2026-12-15_101500_L1_S4/report.md", "# Bug report");
  const fs::path dump = home.write("vardoke/my-rom-dump.bin", "mine");
  // Of the three files, only this 16-hex-digit name with .bin matches a former cache entry, as the
  // stale-cache tests define it.
  const fs::path former = home.write("vardoke/00ab34cd56ef7890.bin", "x");
  // VARDOKE_CACHE_DIR names the old folder directly, as stale_cache_folder reads it.
  const auto r = run({"--version"}, {{"VARDOKE_CACHE_DIR", (home.path() / "vardoke").string()}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(read_text_file(report), "# Bug report");
  EXPECT_EQ(read_text_file(dump), "mine");
  EXPECT_FALSE(fs::exists(former));
  EXPECT_EQ(r.err, "vardoke: left the old cache folder " + (home.path() / "vardoke").string() + " in place: it holds " +
                       (home.path() / "vardoke" / "bug_reports").string() + ", which is not a cache file\n");
  // Without VARDOKE_CACHE_DIR the old folder is XDG_CACHE_HOME/vardoke/cache; holding only a
  // former-named file, it is removed without a word.
  home.write("cache/vardoke/cache/0123456789abcdef.cache", "x");
  const auto gone = run({"--version"});
  EXPECT_EQ(gone.err, "");
  EXPECT_FALSE(fs::exists(home.path() / "cache" / "vardoke" / "cache"));
}

// A game folder whose name holds control characters is written escaped, as JSON requires, and is
// read back as it was.
TEST_F(SettingsProgram, ControlCharactersInAFolderNameAreEscaped) {
  const std::string odd = "games\nwith\ta break\x01";
  const auto r = run({"--game-dir", odd, "--save-config"});
  EXPECT_EQ(r.out.rfind("Saved settings to ", 0), 0u) << r.out << r.err;
  const std::string text = read_text_file(settings_file());
  EXPECT_NE(text.find("\"game_dir\": \"games\\nwith\\ta break\\u0001\""), std::string::npos) << text;
  // The second run has no --game-dir, so it saves the name read back from the file; identical text
  // proves the round trip.
  const auto again = run({"--save-config"});
  EXPECT_EQ(read_text_file(settings_file()), text) << again.err;
}

TEST_F(SettingsProgram, SaveConfigKeepsOtherKeysAndEscapes) {
  write_settings("{\"menu_volume\": 8, \"render_scale\": 2, \"soundfont\": \"a.sf2\"}");
  const auto r = run({"--render-scale", "3", "--game-dir", "odd \"name\" \\ here", "--vga-scan", "--sound-card",
                      "mt32", "--music-device", "opl", "--enhanced", "--save-config"});
  // The run still ends with exit code 1, yet the file below is written in full.
  EXPECT_EQ(r.exit_code, 1);
  // Keys come out sorted; menu_volume and soundfont stay from the file, render_scale 2 gives way
  // to the command line's 3, and --sound-card mt32 adds only sfx_backend because --music-device
  // opl was given.
  EXPECT_EQ(read_text_file(settings_file()),
            "{\n"
            "  \"enhanced\": true,\n"
            "  \"game_dir\": \"odd \\\"name\\\" \\\\ here\",\n"
            "  \"menu_volume\": 8,\n"
            "  \"music_device\": \"opl\",\n"
            "  \"render_scale\": 3,\n"
            "  \"sfx_backend\": \"mt32-sfx\",\n"
            "  \"soundfont\": \"a.sf2\",\n"
            "  \"vga_scan\": true\n"
            "}\n");
}

// --save-config keeps every key it does not use with its value as the file spelt it, whatever its
// JSON type, without a backup; a key it uses that holds no value of its kind is said and not saved.
TEST_F(SettingsProgram, SaveConfigKeepsTheValuesItDoesNotUse) {
  write_settings("{\"music_volume\": 70, \"launcher\": [1], \"ratio\": 1.5, \"none\": null,\n"
                 " \"empty\": [], \"huge\": -2.5e+300, \"yes\": true, \"name\": \"caf\\u00e9\", \"count\": 12,\n"
                 " \"launch\": {\n    \"args\": [\"--x\", {\"y\": null}],\n    \"nothing\": {}\n  },\n"
                 " \"render_scale\": 2.5, \"rom_dir\": [\"/roms\"], \"sfx_volume\": null}");
  const auto r = run({"--aspect", "4:3", "--save-config"});
  EXPECT_EQ(r.out.rfind("Saved settings to " + settings_file().string() + "\n", 0), 0u) << r.out << r.err;
  EXPECT_EQ(read_text_file(settings_file()),
            "{\n"
            "  \"aspect\": \"4:3\",\n"
            "  \"count\": 12,\n"
            "  \"empty\": [],\n"
            "  \"huge\": -2.5e+300,\n"
            "  \"launch\": {\n    \"args\": [\"--x\", {\"y\": null}],\n    \"nothing\": {}\n  },\n"
            "  \"launcher\": [1],\n"
            "  \"music_volume\": 70,\n"
            "  \"name\": \"caf\xC3\xA9\",\n"
            "  \"none\": null,\n"
            "  \"ratio\": 1.5,\n"
            "  \"yes\": true\n"
            "}\n");
  // No backup is made, since the file was read to its end; compare the truncated-file test.
  EXPECT_FALSE(fs::exists(settings_file().string() + ".bak"));
  const std::string in = "' in " + settings_file().string() + " (";
  // A value of the wrong kind falls back to its default: render_scale 4, sfx_volume 100, rom_dir
  // the default folder.
  for (const std::string& line :
       {"settings: ignoring render_scale '2.5" + in + "a whole number); using '4'\n",
        "settings: ignoring rom_dir '[\"/roms\"]" + in + "a text in double quotes); using the default\n",
        "settings: ignoring sfx_volume 'null" + in + "0-100); using '100'\n",
        "settings: unknown key 'launch' in " + settings_file().string() + "; kept in the file, not used\n"}) {
    EXPECT_NE(r.err.find(line), std::string::npos) << line << r.err;
  }
  // Saving itself raised nothing: no "config:" line at all.
  EXPECT_EQ(r.err.find("config:"), std::string::npos) << r.err;
  // Read again, nothing changes.
  const std::string saved = read_text_file(settings_file());
  // A save without arguments reads the file just written and must reproduce it exactly.
  run({"--save-config"});
  EXPECT_EQ(read_text_file(settings_file()), saved);
}

TEST_F(SettingsProgram, SaveConfigWithNoConfigAndAProfile) {
  write_settings("{\"menu_volume\": 8}");
  // --no-config leaves the file unread, so menu_volume is lost, and the hd-43 profile expands into
  // the four keys below.
  run({"--no-config", "--profile", "hd-43", "--save-config"});
  EXPECT_EQ(read_text_file(settings_file()),
            "{\n  \"aspect\": \"4:3\",\n  \"enhanced\": true,\n  \"hd_profile\": \"omniscale\",\n  \"render_scale\": 4\n}\n");
}

TEST_F(SettingsProgram, TheFileIsReadUnlessNoConfig) {
  write_settings("{\"enhanced\": false}");
  auto r = play({});
  EXPECT_EQ(r.exit_code, kLevelNotLoadedExit);
  // Even enhanced false counts as a chosen style.
  EXPECT_EQ(r.out.find("Tip:"), std::string::npos) << r.out;  // a style was chosen in the file: no tip
  r = play({"--no-config"});
  EXPECT_EQ(r.out.rfind(kTip, 0), 0u) << r.out;
}

TEST_F(SettingsProgram, AByteOrderMarkIsIgnored) {
  // The three bytes in front are the UTF-8 byte order mark; both keys after it are still read, one
  // taking effect and one warned.
  write_settings("\xEF\xBB\xBF{\"enhanced\": true, \"aspect\": \"bogus\"}");
  const auto r = play({});
  EXPECT_EQ(r.out.find("Tip:"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("settings: ignoring aspect 'bogus' in " + settings_file().string()), std::string::npos) << r.err;
}

TEST_F(SettingsProgram, ATruncatedFileIsBackedUpOnTheNextWrite) {
  // Cut off inside the key_left value: the enhanced setting is complete, key_left holds only "Le".
  const std::string damaged = "{\n  \"enhanced\": true,\n  \"key_left\": \"Le";
  write_settings(damaged);
  const auto r = run({"--aspect", "stretch", "--save-config"});
  const std::string bak = settings_file().string() + ".bak";
  EXPECT_NE(r.err.find("config: " + settings_file().string() + " could not be read to its end; kept a copy as " +
                       bak + "\n"),
            std::string::npos)
      << r.err;
  // The backup holds the damaged bytes unchanged.
  EXPECT_EQ(read_text_file(bak), damaged);
  // Said at the start too; the cut-off key name is no key and is not kept.
  EXPECT_NE(r.err.find("config: " + settings_file().string() + " could not be read to its end; using the 2 settings "
                       "before the damage\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("settings: ignoring key_left 'Le' in " + settings_file().string()), std::string::npos) << r.err;
  // Only the command-line aspect and the intact enhanced setting are saved.
  EXPECT_EQ(read_text_file(settings_file()), "{\n  \"aspect\": \"stretch\",\n  \"enhanced\": true\n}\n");
  const auto again = run({"--save-config"});
  // The file now reads to its end, so the second save says nothing about damage.
  EXPECT_EQ(again.err.find("config:"), std::string::npos) << again.err;
}

// Every bad value in the file is said at start and replaced by its default, and --save-config stores
// none of them, nor an aspect the same run refused.
TEST_F(SettingsProgram, BadValuesAreSaidAtStartAndNeverSaved) {
  // Six bad values plus one key this run does not use.
  write_settings(R"({"enhanced": "maybe", "render_scale": 7, "autofire": 42, "key_left": "NoSuchKey",)"
                 R"( "vga_scan": "yes", "aspect": "widesc", "menu_volume": 8})");
  const auto r = run({"--save-config"});
  const std::string in = "' in " + settings_file().string() + " (";
  const std::string said[] = {
      "settings: ignoring enhanced 'maybe" + in + "true|false); using 'false'\n",
      "settings: render_scale 7 in " + settings_file().string() +
          " is outside 2-6; the enhanced picture is drawn at x6\n",
      "settings: ignoring autofire '42" + in + "off|slow|medium|fast); using 'off'\n",
      "settings: ignoring key_left 'NoSuchKey" + in + "key names, comma-separated); using the default\n",
      "settings: ignoring vga_scan 'yes" + in + "true|false); using 'true'\n",
      "settings: unknown key 'menu_volume' in " + settings_file().string() + "; kept in the file, not used\n",
      "config: not saving aspect 'widesc' (keep|4:3|stretch|widescreen)\n",
  };
  for (const std::string& line : said) EXPECT_NE(r.err.find(line), std::string::npos) << line << r.err;
  // render_scale 7 is clamped and saved as 6, menu_volume stays as an unused key, and the other
  // values are saved neither as read nor as their defaults.
  EXPECT_EQ(read_text_file(settings_file()), "{\n  \"menu_volume\": 8,\n  \"render_scale\": 6\n}\n");
}

// A file of bytes that are no settings at all is said at start, without waiting for a write.
TEST_F(SettingsProgram, AFileOfNoiseIsSaidAtStart) {
  std::string noise;
  // A fixed seed, so the same 300 bytes each run.
  std::uint32_t x = 12345;
  for (int i = 0; i < 300; ++i) {
    x = x * 1103515245u + 12345u;
    noise.push_back(static_cast<char>(x >> 24));
  }
  // The first byte alone decides it: parsing fails before any key, hence "the 0 settings" below.
  noise[0] = '\x89';  // never an opening brace
  write_settings(noise);
  const auto r = run({"--game-dir", game.path().string()});
  // The run has no --play, so it ends with 0 even though the file is unreadable.
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err.rfind("config: " + settings_file().string() + " could not be read to its end; using the 0 settings "
                        "before the damage\n",
                        0),
            0u)
      << r.err;
  // Nothing is written without --save-config.
  EXPECT_EQ(read_text_file(settings_file()), noise);  // nothing is written without --save-config
}

TEST_F(SettingsProgram, PanelLine) {
  // VARDOKE_PANEL gives the panel size: 1280x720 draws the enhanced picture at x3 widescreen,
  // 640x480 below at x2 4:3.
  auto r = play({"--profile", "hd-handheld"}, {{"VARDOKE_PANEL", "1280x720"}});
  EXPECT_EQ(r.err.rfind("display: panel 1280x720 (Enhanced auto: x3, widescreen)\n", 0), 0u) << r.err;
  r = play({"--default-profile", "dos-handheld"}, {{"VARDOKE_PANEL", "640x480"}});
  EXPECT_EQ(r.err.rfind("display: panel 640x480 (Enhanced auto: x2, 4:3)\n", 0), 0u) << r.err;
  r = play({"--profile", "hd"}, {{"VARDOKE_PANEL", "640x480"}});
  // With the plain hd profile no panel line is printed, only with the handheld profiles.
  EXPECT_EQ(r.err.find("display:"), std::string::npos) << r.err;
}

TEST_F(SettingsProgram, PanelFromTheDesktopMode) {
  // Without VARDOKE_PANEL, the size comes from the dummy driver's desktop mode, 1024x768, which
  // gives x3 at 4:3.
  const auto r = play({"--profile", "hd-handheld"}, {{"SDL_VIDEODRIVER", "dummy"}});
  EXPECT_EQ(r.err.rfind("display: panel 1024x768 (Enhanced auto: x3, 4:3)\n", 0), 0u) << r.err;
}

TEST_F(SettingsProgram, BadCommandLineValuesEndWithTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--display-mode", "vulkan"}, "vardoke: --display-mode must be 'gpu' or 'cpu' (got 'vulkan')\n"},
      {{"--transitions", "wipe"}, "vardoke: --transitions must be 'smooth' or 'classic' (got 'wipe')\n"},
      {{"--aspect", "16:9"}, "vardoke: --aspect must be 'keep', '4:3', 'stretch', or 'widescreen' (got '16:9')\n"},
      {{"--output-filter", "bilinear"}, "vardoke: --output-filter must be 'nearest' or 'sharp' (got 'bilinear')\n"},
      {{"--hd-font", "comic"}, "vardoke: --hd-font must be 'freckle' or 'noto' (got 'comic')\n"},
      {{"--banner-fx", "neon"}, "vardoke: --banner-fx must be caveman|fire|rainbow|gold|pulse (got 'neon')\n"},
      {{"--hd-profile", "hq2x"},
       "vardoke: --hd-profile 'hq2x' is not supported.  Supported profiles: native, retro, smooth, eagle, xbrz, mmpx, "
       "omniscale.\n"},
      {{"--enhance", "bloom"},
       "vardoke: unknown --enhance feature 'bloom'.  Known: smooth-motion, cinematic-cue, hud-overlay, fluid-bubbles, "
       "secret-slide, descent-pan, hd-text\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const auto r = play(c.args);
    // On the command line every bad value is fatal with exit code 2 and that single line on
    // stderr; the file test below shows the same values only warned about.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, c.error);
  }
}

// A render scale outside 2-6 is no error: the run goes on and says at what scale it draws.
TEST_F(SettingsProgram, RenderScaleOutsideTheRangeIsSaidAndRuns) {
  for (const char* scale : {"7", "0", "-1", "100"}) {
    SCOPED_TRACE(scale);
    const auto r = run({"--game-dir", game.path().string(), "--render-scale", scale});
    EXPECT_EQ(r.exit_code, 0);
    // The expected scale follows the first character: "7" and "100" clamp to x6, "0" and "-1" to
    // x2.
    EXPECT_EQ(r.err, std::string("vardoke: --render-scale ") + scale + " is outside 2-6; the enhanced picture is drawn at x" +
                         (scale[0] == '7' || scale[0] == '1' ? "6" : "2") + "\n");
  }
}

TEST_F(SettingsProgram, SameBadValuesInTheFileOnlyWarn) {
  write_settings(
      R"({"display_mode": "vulkan", "transitions": "wipe", "aspect": "16:9", "output_filter": "bilinear",
          "hd_font": "comic", "banner_fx": "neon", "hd_profile": "hq2x", "enhance": "bloom, hud-overlay"})");
  const auto r = play({});
  EXPECT_EQ(r.exit_code, kLevelNotLoadedExit);
  const std::string in = "' in " + settings_file().string() + " (";
  // Everything before the banner must be exactly these lines in this order: the enhance warning
  // first, under the "vardoke:" prefix, then one settings line per key.
  EXPECT_EQ(r.err.substr(0, r.err.find("vardoke 0.9.11 (")),
            "vardoke: ignoring unknown enhance feature 'bloom' from the config file\n"
            "settings: ignoring display_mode 'vulkan" + in + "gpu|cpu); using 'gpu'\n"
            "settings: ignoring transitions 'wipe" + in + "smooth|classic); using 'smooth'\n"
            "settings: ignoring aspect '16:9" + in + "keep|4:3|stretch|widescreen); using 'keep'\n"
            "settings: ignoring output_filter 'bilinear" + in + "nearest|sharp); using 'nearest'\n"
            "settings: ignoring hd_font 'comic" + in + "freckle|noto); using 'freckle'\n"
            "settings: ignoring banner_fx 'neon" + in + "caveman|fire|rainbow|gold|pulse); using 'caveman'\n"
            "settings: ignoring hd_profile 'hq2x" + in + "native|retro|smooth|eagle|xbrz|mmpx|omniscale); using "
            "'omniscale'\n");
  // After the warnings the session still starts and ends on the game's tables, as with good
  // settings.
  EXPECT_NE(banner_and_session(r.err).find(kLevelNotLoaded), std::string::npos) << r.err;
  // The command line still wins over the bad saved value, without a warning for it.
  const auto cli = play({"--aspect", "4:3", "--hd-profile", "eagle"});
  // Only the values the command line replaced go unmentioned; the other bad file values are still
  // warned about.
  EXPECT_EQ(cli.err.find("ignoring aspect"), std::string::npos) << cli.err;
  EXPECT_EQ(cli.err.find("ignoring hd_profile"), std::string::npos) << cli.err;
}

TEST_F(SettingsProgram, WarningsOfTheGameOptions) {
  struct Case {
    std::string file;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string warnings;
  } cases[] = {
      {"", {"--enhance", "hud-overlay, smooth-motion"}, {}, ""},
      {R"({"smooth_subframes": "13", "smooth_vsync": "never"})", {}, {},
       "vardoke: smooth_subframes must be 0-12 (got '13') — using auto\n"
       "vardoke: smooth_vsync must be 'auto' or 'off' (got 'never') — using auto\n"},
      {"", {}, {{"VARDOKE_UNTHROTTLED", "1"}},
       "vardoke: VARDOKE_UNTHROTTLED needs a scripted run (--replay, a menu script, --play-frames or --play-shot); "
       "ignored\n"},
      {"", {"--play-frames", "100"}, {{"VARDOKE_UNTHROTTLED", "1"}}, ""},
      {"", {"--enhanced", "--trace", "t.jsonl"}, {},
       "vardoke: --trace set → forcing transitions classic (smooth-motion off) for deterministic frames\n"},
      {"", {"--aspect", "widescreen"}, {},
       "vardoke: --aspect widescreen needs the enhanced HD substrate (--enhanced or an --enhance subset, plus a "
       "non-native --hd-profile) — falling back to a plain pillarbox\n"},
  };
  for (const auto& c : cases) {
    // The arguments plus the file text name the case in a failure.
    SCOPED_TRACE(testing::PrintToString(c.args) + c.file);
    // A case with no text runs without any settings file, since the previous case's file is
    // removed at the end of the loop.
    if (!c.file.empty()) write_settings(c.file);
    std::vector<std::string> args = c.args;
    args.push_back("--profile");
    args.push_back("dos");  // a style is chosen: no tip on stdout
    const auto r = play(args, c.env);
    EXPECT_EQ(r.exit_code, kLevelNotLoadedExit);
    // The part of stderr before the banner must equal the case's warnings exactly; an empty string
    // means nothing is printed ahead of the banner.
    EXPECT_EQ(r.err.substr(0, r.err.find("vardoke 0.9.11 (")), c.warnings);
    EXPECT_NE(banner_and_session(r.err).find(kLevelNotLoaded), std::string::npos) << r.err;
    // Removing a file that is not there only returns false, so cases that wrote none are fine.
    fs::remove(settings_file());
  }
}

}  // namespace
}  // namespace vardoke
