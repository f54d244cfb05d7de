/*
 * Checks the command-line parser from outside: the flag table's rules, whole-number parsing,
 * rejected arguments and their messages, values clamped with a warning, --help and --version, and
 * how parsed values land in CliArgs, PlaySettings and the sound-card string. Each case goes
 * through parse, which puts the program name first, builds a null-terminated argv and captures
 * stdout and stderr around parse_command_line. An exit code of -1 means the run goes on, while 0
 * and 2 mean the parser ended it. line_of joins an argv back into one line so that a failed
 * expectation names its case.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "options/version.h"

namespace vardoke::app {
namespace {

// One command line through the program's own parser: its exit code (-1: the run goes on), the
// records it filled and what it printed.
struct Parsed {
  int code = 0;
  CliArgs args;
  PlaySettings settings;
  std::string card;
  std::string out;
  std::string err;
};

// argv is taken by value so the program name can be put in front; data() of each non-const string
// gives the mutable char* the parser takes, and those pointers stay valid because argv lives until
// the function returns.
Parsed parse(std::vector<std::string> argv) {
  argv.insert(argv.begin(), "vardoke");
  std::vector<char*> ptrs;
  for (auto& a : argv) ptrs.push_back(a.data());
  // The trailing null mirrors main's argv[argc], but the count passed to the parser is argv.size()
  // and so leaves it out.
  ptrs.push_back(nullptr);
  Parsed p;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  p.code = parse_command_line(static_cast<int>(argv.size()), ptrs.data(), p.args, p.settings, p.card);
  p.err = testing::internal::GetCapturedStderr();
  p.out = testing::internal::GetCapturedStdout();
  return p;
}

std::string line_of(const std::vector<std::string>& argv) {
  std::string line;
  // A space goes before every word but the first, so {"--level", "9"} becomes "--level 9".
  for (const auto& a : argv) line += (line.empty() ? "" : " ") + a;
  return line;
}

TEST(FlagTable, WholeTableInvariants) {
  CliArgs a;
  PlaySettings s;
  std::string card;
  // The table's actions write into a, s and card, so those records must outlive the table.
  const auto table = flag_table(a, s, card);
  std::set<std::string> names;
  int last_section = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Flag& f = table[i];
    SCOPED_TRACE(f.long_name);
    // insert's second member is false when the long name was already in the set.
    EXPECT_TRUE(names.insert(f.long_name).second) << "duplicate";
    // rfind with position 0 only matches at the start, so this checks that each long name begins
    // with "--".
    EXPECT_EQ(std::string(f.long_name).rfind("--", 0), 0u);
    // Sections never go down, which keeps the table grouped as the help text prints it, and they
    // end at section 5.
    EXPECT_GE(f.section, last_section);
    EXPECT_LE(f.section, 5);
    last_section = f.section;
    const std::string name = f.long_name;
    // Exactly two flags, --no-vga-scan and --no-autofire, have no help text; the last help test
    // checks that --no-vga-scan gets no column of its own.
    EXPECT_EQ(f.help == nullptr, name == "--no-vga-scan" || name == "--no-autofire");
    if (f.help) {
      std::string h = f.help;
      // Each help entry ends in a newline and mentions its own long name.
      EXPECT_EQ(h.back(), '\n');
      EXPECT_NE(h.find(f.long_name), std::string::npos);
    }
    // Only --help and --version have no action: the parser answers them itself.
    EXPECT_EQ(!f.action, name == "--help" || name == "--version");
  }
  EXPECT_EQ(last_section, 5);
  // Fixed positions: the short name -h is the first row and -f the sixth.
  EXPECT_STREQ(table[0].short_name, "-h");
  EXPECT_STREQ(table[5].short_name, "-f");
}

TEST(FlagTable, WholeNumbers) {
  // Spaces around the number and a leading sign are accepted, while trailing junk, empty and blank
  // text are refused. 2147483648 is one past the largest int32 and fails, while -2147483648, the
  // smallest int32, is accepted.
  EXPECT_EQ(parse_whole_number(" 4"), 4);
  EXPECT_EQ(parse_whole_number("4 "), 4);
  EXPECT_EQ(parse_whole_number("-12"), -12);
  EXPECT_EQ(parse_whole_number("+7"), 7);
  EXPECT_FALSE(parse_whole_number("4x"));
  EXPECT_FALSE(parse_whole_number(""));
  EXPECT_FALSE(parse_whole_number(" "));
  EXPECT_FALSE(parse_whole_number("2147483648"));
  EXPECT_EQ(parse_whole_number("-2147483648"), -2147483648LL);
}

// A rejected command line ends the run with exit code 2 and one message, at its first bad argument.
TEST(CommandLine, RejectionsPrintTheirMessage) {
  // Unrecognized arguments get this usage hint after their line, while bad values get a one-line
  // message only.
  const std::string unknown = "\nTry 'vardoke --help' for usage.\n";
  const std::string level_range =
      "vardoke: --level must be 0 (intro/title), 1-7 (play levels, display numbering) or 8 (win ending) (got '";
  // "--level" with nothing after it is reported as unrecognized, not as a missing value. In
  // "--play --bogus --level x" only "--bogus" is reported, because parsing stops at the first bad
  // argument. "1e999" is refused as a number. "turbo" is no autofire speed, so it is read as an
  // argument of its own. Sound-card names are case-sensitive.
  const struct {
    std::vector<std::string> argv;
    std::string message;
  } cases[] = {
      {{"--level", "9"}, level_range + "9')\n"},
      {{"--level", "-1"}, level_range + "-1')\n"},
      {{"--level", "a"}, "vardoke: --level expects a whole number (got 'a')\n"},
      {{"--level"}, "vardoke: unrecognized argument '--level'" + unknown},
      {{"--play", "--bogus", "--level", "x"}, "vardoke: unrecognized argument '--bogus'" + unknown},
      {{"play"}, "vardoke: unrecognized argument 'play'" + unknown},
      {{"--render-scale", "4x"}, "vardoke: --render-scale expects a whole number (got '4x')\n"},
      {{"--play-frames", ""}, "vardoke: --play-frames expects a whole number (got '')\n"},
      {{"--sound-card", "SB"}, "vardoke: --sound-card must be one of auto|sb|adlib|mt32|gm|midi|off (got 'SB')\n"},
      {{"--sound-card", ""}, "vardoke: --sound-card must be one of auto|sb|adlib|mt32|gm|midi|off (got '')\n"},
      {{"--window", "1680"}, "vardoke: --window expects WxH, e.g. 896x400 (got '1680')\n"},
      {{"--window", "a1680xb720"}, "vardoke: --window expects WxH, e.g. 896x400 (got 'a1680xb720')\n"},
      {{"--window", "1680x720y"}, "vardoke: --window expects WxH, e.g. 896x400 (got '1680x720y')\n"},
      {{"--profile", "HD"}, "vardoke: --profile must be one of dos, hd, dos-handheld, hd-handheld (got 'HD')\n"},
      {{"--render-audio-secs", "2s"}, "vardoke: --render-audio-secs expects a number (got '2s')\n"},
      {{"--render-audio-secs", "1e999"}, "vardoke: --render-audio-secs expects a number (got '1e999')\n"},
      {{"--autofire", "turbo"}, "vardoke: unrecognized argument 'turbo'" + unknown},
  };
  // A rejection writes its message to stderr only; stdout stays empty.
  for (const auto& c : cases) {
    const Parsed p = parse(c.argv);
    EXPECT_EQ(p.code, 2) << line_of(c.argv);
    EXPECT_EQ(p.err, c.message) << line_of(c.argv);
    EXPECT_EQ(p.out, "") << line_of(c.argv);
  }
}

// The sound and scale options: a name or number outside what the setting takes ends the run with 2
// and one line; a render scale outside 2-6 is drawn at the nearest of them and an audio buffer that
// is no power of two at the size below it, each said in one line while the run goes on.
TEST(CommandLine, SoundAndScaleValues) {
  // The device names the music-device message lists, in the order it prints them.
  const std::string devices = "auto|mt32-builtin|gm-builtin|opl|none|host-midi|gm-host";
  const std::string outside = " is outside 2-6; the enhanced picture is drawn at x";
  const struct {
    std::vector<std::string> argv;
    int code;
    std::string err;
    int scale;
    int buffer;
  } cases[] = {
      {{"--music-device", "zzz"}, 2, "vardoke: --music-device must be one of " + devices + " (got 'zzz')\n", 4, 0},
      {{"--music-device", "Opl"}, 2, "vardoke: --music-device must be one of " + devices + " (got 'Opl')\n", 4, 0},
      {{"--music-device", "gm"}, -1, "", 4, 0},
      {{"--sfx-backend", "q"}, 2,
       "vardoke: --sfx-backend must be one of auto|opl|sb-dac|mt32-sfx|gm-sfx|midi|none (got 'q')\n", 4, 0},
      {{"--sfx-backend", "off"}, -1, "", 4, 0},
      {{"--mt32-model", "q"}, 2, "vardoke: --mt32-model must be one of auto|cm32l|mt32 (got 'q')\n", 4, 0},
      {{"--mt32-model", "cm32l"}, -1, "", 4, 0},
      {{"--audio-rate", "-5"}, 2, "vardoke: --audio-rate must be 0 or 8000-192000 (got '-5')\n", 4, 0},
      {{"--audio-rate", "192001"}, 2, "vardoke: --audio-rate must be 0 or 8000-192000 (got '192001')\n", 4, 0},
      {{"--audio-buffer", "3"}, 2, "vardoke: --audio-buffer must be 0 or 64-16384 (got '3')\n", 4, 0},
      {{"--audio-buffer", "3000"}, -1, "vardoke: --audio-buffer 3000 is not a power of two; the mixer uses 2048 frames\n",
       4, 2048},
      {{"--audio-buffer", "4096"}, -1, "", 4, 4096},
      {{"--render-scale", "3"}, -1, "", 3, 0},
      {{"--render-scale", "7"}, -1, "vardoke: --render-scale 7" + outside + "6\n", 6, 0},
      {{"--render-scale", "100"}, -1, "vardoke: --render-scale 100" + outside + "6\n", 6, 0},
      {{"--render-scale", "0"}, -1, "vardoke: --render-scale 0" + outside + "2\n", 2, 0},
      {{"--render-scale", "-1"}, -1, "vardoke: --render-scale -1" + outside + "2\n", 2, 0},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.argv);
    EXPECT_EQ(p.code, c.code) << line_of(c.argv);
    EXPECT_EQ(p.err, c.err) << line_of(c.argv);
    EXPECT_EQ(p.settings.render_scale, c.scale) << line_of(c.argv);
    EXPECT_EQ(p.settings.audio_buffer, c.buffer) << line_of(c.argv);
  }
  // The MT-32 model is kept as the given string, and choosing a music device sets that setting's
  // mark.
  EXPECT_EQ(parse({"--mt32-model", "mt32"}).settings.mt32_model, "mt32");
  EXPECT_TRUE(parse({"--music-device", "opl"}).settings.marked(kMarkMusicDevice));
}

// --help and --version answer at once, wherever they stand, and end the run with 0; an argument that
// was rejected before them ends it with 2.
TEST(CommandLine, HelpAndVersionEndTheRun) {
  // The expected version line reads "vardoke <version> (<build id>)" followed by a newline.
  const std::string version = std::string("vardoke ") + options::kVersion + " (" + options::build_id() + ")\n";
  const struct {
    std::vector<std::string> argv;
    int code;
    std::string out;
  } cases[] = {
      {{"--help"}, 0, usage_text()},
      {{"-h"}, 0, usage_text()},
      {{"--level", "3", "--help", "--bogus"}, 0, usage_text()},
      {{"--version"}, 0, version},
      {{"--play", "--version"}, 0, version},
      {{"--bogus", "--help"}, 2, ""},
      {{"--level", "3", "--play"}, -1, ""},
      {{}, -1, ""},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.argv);
    EXPECT_EQ(p.code, c.code) << line_of(c.argv);
    EXPECT_EQ(p.out, c.out) << line_of(c.argv);
  }
}

TEST(CommandLine, ValuesReachTheRecordsWithTheirMarks) {
  // " 4 " and "1.5 " show that surrounding spaces are trimmed for integer and decimal values
  // alike. Level 8 is the win ending and is accepted. --no-vga-scan turns vga_scan off and still
  // sets its mark.
  Parsed p = parse({"-f", "--level", "8", "--render-scale", " 4 ", "--audio-rate", "44100", "--game-dir", "/x",
                    "--enhance", "hd-text", "--render-audio-secs", "1.5 ", "--no-vga-scan"});
  ASSERT_EQ(p.code, -1) << p.err;
  EXPECT_TRUE(p.args.fullscreen);
  EXPECT_EQ(p.args.level, 8);
  EXPECT_EQ(p.settings.render_scale, 4);
  EXPECT_TRUE(p.settings.marked(kMarkRenderScale));
  EXPECT_EQ(p.settings.audio_rate, 44100);
  EXPECT_EQ(p.args.game_dir, "/x");
  EXPECT_TRUE(p.settings.marked(kMarkGameDir));
  EXPECT_EQ(p.settings.enhance, "hd-text");
  EXPECT_TRUE(p.settings.marked(kMarkEnhanced));
  EXPECT_EQ(p.args.render_audio_secs, 1.5);
  EXPECT_FALSE(p.settings.vga_scan);
  EXPECT_TRUE(p.settings.marked(kMarkVgaScan));

  p = parse({"--audio-rate", "44100"});
  EXPECT_EQ(p.settings.audio_rate, 44100);
  // --audio-rate stores its value but sets no mark, so cli_set keeps its default.
  EXPECT_EQ(p.settings.cli_set, PlaySettings{}.cli_set);  // not a settings-file key: no mark

  // --window accepts an upper-case X. It does not range-check its numbers: "0x-5" passes with
  // height -5 and the next flag is still read.
  p = parse({"--window", "1680X720"});
  EXPECT_EQ(p.args.window_width, 1680);
  EXPECT_EQ(p.args.window_height, 720);
  p = parse({"--window", "0x-5", "--play"});
  EXPECT_EQ(p.code, -1);
  EXPECT_EQ(p.args.window_height, -5);
  EXPECT_TRUE(p.args.play);

  // "hd-43" is split into the profile "hd" plus the aspect "4:3", and the aspect is marked as set
  // from the command line.
  p = parse({"--profile", "hd-43"});
  EXPECT_EQ(p.args.profile, "hd");
  EXPECT_EQ(p.settings.aspect, "4:3");
  EXPECT_TRUE(p.settings.marked(kMarkAspect));

  // --sound-card only fills the card string; apply_sound_card turns it into devices later in
  // start-up.
  p = parse({"--sound-card", "mt32"});
  EXPECT_EQ(p.card, "mt32");
}

// An option that takes a value takes the next argument whatever it looks like; --autofire takes only
// a following speed word and leaves anything else to be read as an argument of its own.
TEST(CommandLine, WhichNextArgumentIsAValue) {
  // An option that takes a value consumes "--play" as that value, so play stays false.
  Parsed p = parse({"--trace", "--play"});
  EXPECT_EQ(p.code, -1);
  EXPECT_EQ(p.args.trace, "--play");
  EXPECT_FALSE(p.args.play);

  const struct {
    std::vector<std::string> argv;
    const char* autofire;
    bool play;
  } cases[] = {{{"--autofire"}, "fast", false},          {{"--autofire", "slow"}, "slow", false},
               {{"--autofire", "medium", "--play"}, "medium", true}, {{"--autofire", "fast"}, "fast", false},
               {{"--autofire", "--play"}, "fast", true},  {{"--no-autofire", "--play"}, "off", true}};
  for (const auto& c : cases) {
    p = parse(c.argv);
    EXPECT_EQ(p.code, -1) << line_of(c.argv) << p.err;
    EXPECT_EQ(p.settings.autofire, c.autofire) << line_of(c.argv);
    EXPECT_EQ(p.args.play, c.play) << line_of(c.argv);
    EXPECT_TRUE(p.settings.marked(kMarkAutofire)) << line_of(c.argv);
  }
}

TEST(FlagTable, SoundCards) {
  // find_sound_card returns a pointer to a card's row, or null for an empty or wrongly-cased name
  // such as "Gm".
  ASSERT_TRUE(options::find_sound_card("mt32"));
  EXPECT_STREQ(options::find_sound_card("mt32")->music_device, "mt32-builtin");
  EXPECT_STREQ(options::find_sound_card("sb")->sfx_backend, "sb-dac");
  EXPECT_STREQ(options::find_sound_card("off")->music_device, "none");
  EXPECT_FALSE(options::find_sound_card(""));
  EXPECT_FALSE(options::find_sound_card("Gm"));
}

TEST(HelpText, SectionsInOrderWithOneBlankLineBetween) {
  const std::string h = help_text();
  // rfind with position 0 is a starts-with test: the help begins with the General section and its
  // -h line.
  EXPECT_EQ(h.rfind("General:\n  -h, --help", 0), 0u);
  std::size_t pos = 0;
  // Each title is searched from the previous match, so the sections must appear in this order,
  // each after exactly one blank line.
  for (const char* title : {"\n\nDisplay:\n", "\n\nAudio:\n", "\n\nEnhanced / HD:\n", "\n\nConfig:\n",
                            "\n\nDev / Headless:\n"}) {
    auto at = h.find(title, pos);
    ASSERT_NE(at, std::string::npos) << title;
    pos = at;
  }
  // The text must not end in a blank line, and --no-vga-scan, which has no help text, gets no
  // column entry.
  EXPECT_NE(h.substr(h.size() - 2), "\n\n");
  EXPECT_EQ(h.find("--no-vga-scan  "), std::string::npos);
}

}  // namespace
}  // namespace vardoke::app
