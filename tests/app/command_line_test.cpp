#include "app/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vardoke::app {
namespace {

// Runs one command line through the table the way the entry point does and returns the action's
// result for the first option (or 99 when no row matched).
struct Parsed {
  CliArgs args;
  PlaySettings settings;
  std::string card;
  int result = 99;
  std::string err;
};

Parsed parse(std::vector<const char*> argv) {
  Parsed p;
  auto table = flag_table(p.args, p.settings, p.card);
  testing::internal::CaptureStderr();
  for (const auto& row : table) {
    if (argv[0] == std::string(row.long_name) || (row.short_name && argv[0] == std::string(row.short_name))) {
      p.result = row.action(row.long_name, argv.size() > 1 ? argv[1] : nullptr);
      break;
    }
  }
  p.err = testing::internal::GetCapturedStderr();
  return p;
}

TEST(FlagTable, WholeTableInvariants) {
  CliArgs a;
  PlaySettings s;
  std::string card;
  const auto table = flag_table(a, s, card);
  ASSERT_EQ(table.size(), 52u);
  std::set<std::string> names;
  int last_section = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Flag& f = table[i];
    SCOPED_TRACE(f.long_name);
    EXPECT_TRUE(names.insert(f.long_name).second) << "duplicate";
    EXPECT_EQ(std::string(f.long_name).rfind("--", 0), 0u);
    EXPECT_GE(f.section, last_section);
    EXPECT_LE(f.section, 5);
    last_section = f.section;
    const bool helpless = i == 8 || i == 14;  // --no-vga-scan and --no-autofire
    EXPECT_EQ(f.help == nullptr, helpless);
    if (f.help) {
      std::string h = f.help;
      EXPECT_EQ(h.back(), '\n');
      EXPECT_NE(h.find(f.long_name), std::string::npos);
    }
    // Only --help and --version have no action: the entry point answers them itself.
    EXPECT_EQ(!f.action, i < 2);
  }
  EXPECT_EQ(last_section, 5);
  EXPECT_STREQ(table[0].short_name, "-h");
  EXPECT_STREQ(table[5].short_name, "-f");
}

TEST(FlagTable, WholeNumbers) {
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

struct Rejection {
  std::vector<const char*> argv;
  const char* message;
};

TEST(FlagTable, RejectionsPrintTheirMessage) {
  const Rejection cases[] = {
      {{"--level", "9"},
       "vardoke: --level must be 0 (intro/title), 1-7 (play levels, display numbering) or 8 (win ending) (got '9')\n"},
      {{"--level", "-1"},
       "vardoke: --level must be 0 (intro/title), 1-7 (play levels, display numbering) or 8 (win ending) (got '-1')\n"},
      {{"--level", "a"}, "vardoke: --level expects a whole number (got 'a')\n"},
      {{"--render-scale", "4x"}, "vardoke: --render-scale expects a whole number (got '4x')\n"},
      {{"--play-frames", ""}, "vardoke: --play-frames expects a whole number (got '')\n"},
      {{"--sound-card", "SB"}, "vardoke: --sound-card must be one of auto|sb|adlib|mt32|gm|midi|off (got 'SB')\n"},
      {{"--sound-card", ""}, "vardoke: --sound-card must be one of auto|sb|adlib|mt32|gm|midi|off (got '')\n"},
      {{"--window", "1680"}, "vardoke: --window expects WxH, e.g. 896x400 (got '1680')\n"},
      {{"--window", "a1680xb720"}, "vardoke: --window expects WxH, e.g. 896x400 (got 'a1680xb720')\n"},
      {{"--window", "1680x720y"}, "vardoke: --window expects WxH, e.g. 896x400 (got '1680x720y')\n"},
      {{"--profile", "HD"},
       "vardoke: --profile must be one of dos, hd, dos-handheld, hd-handheld (got 'HD')\n"},
      {{"--render-audio-secs", "2s"}, "vardoke: --render-audio-secs expects a number (got '2s')\n"},
      {{"--render-audio-secs", "x"}, "vardoke: --render-audio-secs expects a number (got 'x')\n"},
      {{"--render-audio-secs", "1e999"}, "vardoke: --render-audio-secs expects a number (got '1e999')\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.argv[0]) + " " + c.argv[1]);
    auto p = parse(c.argv);
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(p.err, c.message);
  }
}

TEST(FlagTable, ActionsStoreValuesAndMarks) {
  auto p = parse({"-f"});
  EXPECT_EQ(p.result, 0);
  EXPECT_TRUE(p.args.fullscreen);

  p = parse({"--level", "8"});
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.args.level, 8);

  p = parse({"--render-scale", " 4 "});
  EXPECT_EQ(p.settings.render_scale, 4);
  EXPECT_TRUE(p.settings.marked(kMarkRenderScale));

  p = parse({"--audio-rate", "44100"});
  EXPECT_EQ(p.settings.audio_rate, 44100);
  EXPECT_EQ(p.settings.cli_set, PlaySettings{}.cli_set);  // no mark

  p = parse({"--window", "1680X720"});
  EXPECT_EQ(p.args.window_width, 1680);
  EXPECT_EQ(p.args.window_height, 720);
  p = parse({"--window", "0x-5"});
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.args.window_height, -5);

  p = parse({"--profile", "hd-43"});
  EXPECT_EQ(p.args.profile, "hd");
  EXPECT_EQ(p.settings.aspect, "4:3");
  EXPECT_TRUE(p.settings.marked(kMarkAspect));

  p = parse({"--game-dir", "/x"});
  EXPECT_EQ(p.args.game_dir, "/x");
  EXPECT_TRUE(p.settings.marked(kMarkGameDir));

  p = parse({"--trace", "--play"});
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.args.trace, "--play");
  EXPECT_FALSE(p.args.play);

  p = parse({"--no-vga-scan"});
  EXPECT_FALSE(p.settings.vga_scan);
  EXPECT_TRUE(p.settings.marked(kMarkVgaScan));

  p = parse({"--enhance", "hd-text"});
  EXPECT_EQ(p.settings.enhance, "hd-text");
  EXPECT_TRUE(p.settings.marked(kMarkEnhanced));

  p = parse({"--render-audio-secs", "1.5 "});
  EXPECT_EQ(p.args.render_audio_secs, 1.5);
}

TEST(FlagTable, AutofireTakesOnlyASpeedWord) {
  struct Case {
    const char* next;
    const char* autofire;
    int consumed;
  } cases[] = {{nullptr, "fast", 0}, {"slow", "slow", 1}, {"medium", "medium", 1},
               {"fast", "fast", 1},   {"--play", "fast", 0}, {"turbo", "fast", 0}};
  for (const auto& c : cases) {
    auto p = parse({"--autofire", c.next});
    EXPECT_EQ(p.settings.autofire, c.autofire);
    EXPECT_EQ(p.result, c.consumed);
    EXPECT_TRUE(p.settings.marked(kMarkAutofire));
  }
}

TEST(FlagTable, SoundCards) {
  ASSERT_TRUE(find_sound_card("mt32"));
  EXPECT_STREQ(find_sound_card("mt32")->music_device, "mt32-builtin");
  EXPECT_STREQ(find_sound_card("sb")->sfx_backend, "sb-dac");
  EXPECT_STREQ(find_sound_card("off")->music_device, "none");
  EXPECT_FALSE(find_sound_card(""));
  EXPECT_FALSE(find_sound_card("Gm"));
}

TEST(HelpText, SectionsInOrderWithOneBlankLineBetween) {
  const std::string h = help_text();
  EXPECT_EQ(h.rfind("General:\n  -h, --help", 0), 0u);
  std::size_t pos = 0;
  for (const char* title : {"\n\nDisplay:\n", "\n\nAudio:\n", "\n\nEnhanced / HD:\n", "\n\nConfig:\n",
                            "\n\nDev / Headless:\n"}) {
    auto at = h.find(title, pos);
    ASSERT_NE(at, std::string::npos) << title;
    pos = at;
  }
  EXPECT_NE(h.substr(h.size() - 2), "\n\n");
  EXPECT_EQ(h.find("--no-vga-scan  "), std::string::npos);
}

}  // namespace
}  // namespace vardoke::app
