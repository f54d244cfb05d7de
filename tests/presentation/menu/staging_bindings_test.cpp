// The staged copy of the settings behind the option screens: loading, composite rows, narrowed
// choices, previews, change records and the binding edits.
#include "presentation/menu/staging_bindings.h"

#include <gtest/gtest.h>

#include "presentation/audio/sdl_audio.h"
#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_bindings.h"
#include "presentation/menu/device_probe.h"
#include "presentation/menu/menu_model.h"

namespace vardoke::presentation {
namespace {

// Exercises StagingBindings, the staged settings map behind the option screens. The Staging
// fixture resets the process-wide pad and key bindings, hands the bindings a DeviceProbeCache
// whose probe only counts its calls, and collects change records in a SettingsSession. Each test
// loads options, which snapshots them into what get returns, then calls set, choices,
// assign_binding, drop_second_binding or run_action and checks the values and the log. A key whose
// staged value returns to the first recorded value leaves no record, and hooks such as an audio
// system, live_hd_profile and on_aspect show which edits take effect at once.
MenuItem item_with(const std::string& key, std::vector<std::string> choices) {
  MenuItem item;
  item.kind = "choice";
  item.key = key;
  item.choices = std::move(choices);
  return item;
}

class Staging : public ::testing::Test {
 protected:
  // The pad and key bindings are global, so every test starts from the defaults; probes must point
  // at this fixture's cache before load so that the probe calls are counted.
  void SetUp() override {
    pad_bindings() = PadBindings{};
    apply_key_bindings(GameOptions{});
    b.probes = &cache;
  }

  // Loaded from plain options with the given changes.
  void load(const GameOptions& options) { b.load(nullptr, nullptr, &log, options); }

  // Flattens the log into "key=from>to" strings, so a whole sequence of changes can be compared in
  // one assertion.
  std::vector<std::string> keys_recorded() const {
    std::vector<std::string> keys;
    for (const StagedChange& c : log.changes) keys.push_back(c.key + "=" + c.from + ">" + c.to);
    return keys;
  }

  // Counts the probe calls; the cache is expected to call the probe once per distinct pair of
  // strings.
  int probes = 0;
  DeviceProbeCache cache{[this](const std::string&, const std::string&) {
    ++probes;
    return DeviceProbe{};
  }};
  // Receives the change records that set and the binding edits make.
  SettingsSession log;
  StagingBindings b;
};

// An empty hd_profile and aspect read back as "native" and "keep", and an unknown key reads as
// empty. on_setting_changed points at the options' own persist_setting member, as the address
// comparison shows.
TEST_F(Staging, LoadSnapshotsTheOptions) {
  GameOptions o;
  o.hd_profile = "";
  o.aspect = "";
  load(o);
  EXPECT_EQ(b.get("hd_profile"), "native");
  EXPECT_EQ(b.get("aspect"), "keep");
  EXPECT_EQ(b.get("render_scale"), "4");
  EXPECT_EQ(b.get("enhanced"), "false");
  EXPECT_EQ(b.get("preset"), "dos");
  EXPECT_EQ(b.get("fullscreen"), "0");
  EXPECT_EQ(b.get("music_volume"), "100");  // no audio: full volume
  EXPECT_EQ(b.get("pad_jump"), "a");
  EXPECT_EQ(b.get("key_left"), "Left,A");
  EXPECT_EQ(b.get("key_quit"), "F10");
  EXPECT_EQ(b.get("sound_card"), "auto");
  EXPECT_EQ(b.get("button_layout"), "xbox");
  EXPECT_EQ(b.get("nothing"), "");
  EXPECT_EQ(b.running_aspect, "keep");
  EXPECT_EQ(b.on_setting_changed, &o.persist_setting);
  EXPECT_TRUE(log.changes.empty());  // loading records nothing
}

// With a mixer, load reads the volumes from its gains (0.4 and 0.75 become 40 and 75), and set
// pushes a new volume into it at once. sync_running then writes the staged music (0.6) and the
// unchanged sfx (0.75) back into a mixer whose gains were reset.
TEST_F(Staging, VolumesComeFromWhatPlays) {
  AudioConfig config;
  config.offline = true;
  config.music_device = "none";
  config.sfx_backend = "none";
  SdlAudio audio(config);
  audio.set_mix(false, 0.4f, 0.75f);
  b.load(&audio, nullptr, &log, GameOptions{});
  EXPECT_EQ(b.get("music_volume"), "40");
  EXPECT_EQ(b.get("sfx_volume"), "75");
  b.set("music_volume", "60");
  EXPECT_FLOAT_EQ(audio.gains().music, 0.6f);  // previewed at once
  audio.set_mix(false, -1.0f, -1.0f);           // a reopened audio system starts from its defaults
  b.sync_running(&audio, nullptr, DisplaySettings{});
  EXPECT_FLOAT_EQ(audio.gains().music, 0.6f);
  EXPECT_FLOAT_EQ(audio.gains().sfx, 0.75f);
}

// Without an audio system the sliders show what the session would have set the mixer to.
TEST_F(Staging, WithoutAMixerTheVolumesComeFromTheOptions) {
  // An option volume of -1 shows a default: 100 when not enhanced, and 60 for music when enhanced,
  // as the last two rows give; any other value is shown as it is.
  struct Case {
    bool enhanced;
    int music;
    int sfx;
    const char* shown_music;
    const char* shown_sfx;
  } cases[] = {
      {false, 40, 30, "40", "30"}, {true, 0, 100, "0", "100"}, {false, -1, -1, "100", "100"}, {true, -1, 55, "60", "55"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.music) + "/" + std::to_string(c.sfx) + (c.enhanced ? " enhanced" : ""));
    GameOptions o;
    o.enhanced = c.enhanced;
    o.music_volume = c.music;
    o.sfx_volume = c.sfx;
    load(o);
    EXPECT_EQ(b.get("music_volume"), c.shown_music);
    EXPECT_EQ(b.get("sfx_volume"), c.shown_sfx);
  }
}

// Loading twice with the same options probes once; a different soundfont makes a new pair, so the
// probe runs again.
TEST_F(Staging, TheProbeRunsOncePerPair) {
  GameOptions o;
  load(o);
  load(o);
  EXPECT_EQ(probes, 1);
  o.soundfont = "/other.sf2";
  load(o);
  EXPECT_EQ(probes, 2);
}

// With nothing detected only four cards are offered; setting the three presence flags raises the
// choices to seven.
TEST_F(Staging, SoundCardsStageTheirPairAndStayOutWhenAbsent) {
  load(GameOptions{});
  EXPECT_EQ(b.choices(item_with("sound_card", {})), (std::vector<std::string>{"auto", "sb", "adlib", "off"}));
  b.mt32_roms_present = b.soundfont_present = b.midi_out_present = true;
  EXPECT_EQ(b.choices(item_with("sound_card", {})).size(), 7u);
  // One card choice stages two settings, music_device and sfx_backend, each recorded from its
  // loaded value.
  b.set("sound_card", "mt32");
  EXPECT_EQ(keys_recorded(), (std::vector<std::string>{"music_device=auto>mt32-builtin", "sfx_backend=auto>mt32-sfx"}));
  EXPECT_EQ(b.get("sound_card"), "mt32");
  // "custom" adds no record of its own, so the two from before remain.
  b.set("sound_card", "custom");
  EXPECT_EQ(log.changes.size(), 2u);
  b.set("sound_card", "auto");  // back where it was: no record left
  EXPECT_TRUE(log.changes.empty());
  // Returning to the first value removes the staged entry as well as the log records.
  EXPECT_EQ(b.staged.count("sound_card"), 0u);
}

// Each row stages enhanced, hd_profile and aspect, then counts the render scales offered and
// checks whether widescreen is among the aspects. By the rows, smooth, native or a handheld leaves
// three of the five scales. Widescreen stays offered when enhanced with a profile other than
// native, or when it is already the staged aspect.
TEST_F(Staging, ChoicesNarrowToWhatCanRun) {
  const MenuItem scales = item_with("render_scale", {"2", "3", "4", "5", "6"});
  const MenuItem aspects = item_with("aspect", {"keep", "widescreen", "4:3", "stretch"});
  struct Case {
    bool handheld;
    const char* enhanced;
    const char* profile;
    const char* aspect;
    std::size_t scale_count;
    bool widescreen;
  } cases[] = {
      {false, "true", "xbrz", "keep", 5, true},        {false, "true", "omniscale", "keep", 5, true},
      {false, "true", "smooth", "keep", 3, true},      {true, "true", "xbrz", "keep", 3, true},
      {false, "false", "xbrz", "keep", 5, false},      {false, "false", "xbrz", "widescreen", 5, true},
      {false, "true", "native", "keep", 3, false},
  };
  for (const Case& c : cases) {
    // A fresh StagingBindings for each row, so no staged value carries over from an earlier row or
    // from the fixture.
    StagingBindings s;
    s.handheld = c.handheld;
    s.staged = {{"enhanced", c.enhanced}, {"hd_profile", c.profile}, {"aspect", c.aspect}};
    EXPECT_EQ(s.choices(scales).size(), c.scale_count) << c.profile << " handheld " << c.handheld;
    const auto a = s.choices(aspects);
    EXPECT_EQ(std::find(a.begin(), a.end(), "widescreen") != a.end(), c.widescreen) << c.enhanced << " " << c.aspect;
  }
  // With nothing staged, a running aspect of widescreen keeps all four aspects. button_layout
  // drops "custom", and autofire keeps both of its choices unchanged.
  StagingBindings s;
  s.running_aspect = "widescreen";
  EXPECT_EQ(s.choices(aspects).size(), 4u);
  EXPECT_EQ(s.choices(item_with("button_layout", {"xbox", "nintendo", "custom"})),
            (std::vector<std::string>{"xbox", "nintendo"}));
  EXPECT_EQ(s.choices(item_with("autofire", {"off", "slow"})), (std::vector<std::string>{"off", "slow"}));
}

// hd_runs is a read-only value naming the scaler that would run for the staged flag, profile and
// scale: not enhanced or native gives "none", and an unknown profile gives "unsupported".
TEST_F(Staging, UpscalerReadout) {
  struct Case {
    const char* enhanced;
    const char* profile;
    const char* scale;
    const char* runs;
  } cases[] = {
      {"true", "smooth", "4", "Scale2x, two passes"},
      {"true", "eagle", "3", "Scale3x (Eagle has no 3x form)"},
      {"true", "xbrz", "5", "xBRZ"},
      {"true", "retro", "4", "nearest"},
      {"false", "xbrz", "4", "none"},
      {"true", "native", "4", "none"},
      {"true", "bogus", "4", "unsupported"},
      {"true", "xbrz", "junk", "xBRZ"},  // no number: the smallest HD scale
  };
  for (const Case& c : cases) {
    StagingBindings s;
    s.staged = {{"enhanced", c.enhanced}, {"hd_profile", c.profile}, {"render_scale", c.scale}};
    EXPECT_EQ(s.get("hd_runs"), c.runs) << c.enhanced << " " << c.profile << " " << c.scale;
  }
}

// Values written straight into staged are not recorded, so the records made by the preset start
// from them. A preset stages only what differs: dos turns enhanced off and aspect back to keep but
// leaves hd_profile alone.
TEST_F(Staging, StylePresets) {
  load(GameOptions{});
  b.staged["enhanced"] = "true";
  b.staged["hd_profile"] = "xbrz";
  b.staged["aspect"] = "widescreen";
  b.set("preset", "dos");
  EXPECT_EQ(keys_recorded(), (std::vector<std::string>{"enhanced=true>false", "aspect=widescreen>keep"}));
  EXPECT_EQ(b.get("hd_profile"), "xbrz");
  EXPECT_EQ(b.get("preset"), "dos");

  // Clearing the log lets the hd preset's records be checked on their own: hd turns enhanced on
  // and sets omniscale, but keeps the staged 4:3 aspect and scale 4.
  log.clear();
  b.staged["aspect"] = "4:3";
  b.set("preset", "hd");
  EXPECT_EQ(keys_recorded(), (std::vector<std::string>{"enhanced=false>true", "hd_profile=xbrz>omniscale"}));
  EXPECT_EQ(b.get("aspect"), "4:3");
  EXPECT_EQ(b.get("render_scale"), "4");
  // The style follows the staged enhanced flag, whatever was set last.
  b.staged["enhanced"] = "false";
  EXPECT_EQ(b.get("preset"), "dos");
}

// Keys under "cheat." and "menu." are stored and read back, but set records no change for them.
TEST_F(Staging, CheatAndMenuKeysAreStoredQuietly) {
  load(GameOptions{});
  b.set("cheat.god", "1");
  b.set("menu.start_level", "3");
  EXPECT_EQ(b.get("cheat.god"), "1");
  EXPECT_EQ(b.get("menu.start_level"), "3");
  EXPECT_TRUE(log.changes.empty());
}

// With live_hd_profile set, a profile change that keeps the scale valid (smooth to xbrz at 4) is
// written through at once, while a change to native is only staged; on_aspect receives each new
// aspect.
TEST_F(Staging, LiveUpscalerAndAspectPreviews) {
  GameOptions o;
  o.enhanced = true;
  o.hd_profile = "smooth";
  o.render_scale = 4;
  load(o);
  std::string live = "smooth";
  std::vector<std::string> aspects;
  b.live_hd_profile = &live;
  b.on_aspect = [&aspects](const std::string& a) { aspects.push_back(a); };
  b.set("hd_profile", "xbrz");  // 4 stays 4: swapped at once
  EXPECT_EQ(live, "xbrz");
  b.set("hd_profile", "native");  // needs a rebuild: waits
  EXPECT_EQ(live, "xbrz");
  b.set("aspect", "4:3");
  EXPECT_EQ(aspects, std::vector<std::string>{"4:3"});
  // Two records, one per key: both hd_profile edits share one, and the aspect change has the
  // other.
  ASSERT_EQ(log.changes.size(), 2u);
  EXPECT_EQ(log.changes[0].from, "smooth");  // the first value is kept across stagings
  EXPECT_EQ(log.changes[0].to, "native");
}

// Only the class "handheld" is a handheld; every class that begins with it takes the nintendo layout.
TEST_F(Staging, HandheldDevices) {
  // Each row gives a device class, the button_layout and handheld flag expected, and the number of
  // scales offered for enhanced omniscale; the match is case-sensitive, so "Handheld" is neither a
  // handheld nor given the nintendo layout.
  const struct {
    const char* device_class;
    const char* layout;
    bool handheld;
    std::size_t scales;
  } cases[] = {{"desktop", "xbox", false, 5u},  // a class without a layout keeps the one before: xbox first
               {"Handheld", "xbox", false, 5u},
               {"handhelds", "nintendo", false, 5u},
               {"handheld-rg35xx", "nintendo", false, 5u},
               {"handheld", "nintendo", true, 3u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device_class);
    GameOptions o;
    o.device_class = c.device_class;
    o.enhanced = true;
    o.hd_profile = "omniscale";
    load(o);
    EXPECT_EQ(b.button_layout, c.layout);
    EXPECT_EQ(b.handheld, c.handheld);
    EXPECT_EQ(b.choices(item_with("render_scale", {"2", "3", "4", "5", "6"})).size(), c.scales);
  }
}

// assign_binding(key, slot, name) puts a name in slot 0 or 1. Giving Space to key_up takes it from
// key_attack, which receives key_up's old Up in its place. Both edits are refused here: one would
// leave quit without its only key, and the other names a slot past 1.
TEST_F(Staging, KeyboardEditsTradeAndResetsRestore) {
  load(GameOptions{});
  EXPECT_TRUE(b.assign_binding("key_up", 0, "Space"));
  EXPECT_EQ(b.get("key_up"), "Space,W");
  EXPECT_EQ(b.get("key_attack"), "Up,Left Ctrl");
  EXPECT_FALSE(b.assign_binding("key_pause", 1, "F10"));  // the quit key's only name
  EXPECT_FALSE(b.assign_binding("key_left", 2, "Q"));
  EXPECT_TRUE(b.assign_binding("key_left", 0, "Q"));
  EXPECT_EQ(b.get("key_left"), "Q,A");
  b.drop_second_binding("key_left");
  EXPECT_EQ(b.get("key_left"), "Q");
  // reset_keys puts every key back, so each ends at its loaded value and no record is left;
  // run_action returns false for an action it does not handle, such as resume.
  EXPECT_TRUE(b.run_action("reset_keys"));
  EXPECT_EQ(b.get("key_left"), "Left,A");
  EXPECT_EQ(b.get("key_up"), "Up,W");
  EXPECT_TRUE(log.changes.empty());  // every key is back where it started
  EXPECT_FALSE(b.run_action("resume"));
}

// Giving jump the b button leaves a staged layout that matches no named one, so it reads as
// custom, and giving confirm the y button is refused. After switching to nintendo, pause takes
// back as a second name and drop_second_binding removes it. reset_pad then records four changes
// from the nintendo values to xbox.
TEST_F(Staging, ControllerEditsFollowTheLayoutRules) {
  load(GameOptions{});
  EXPECT_TRUE(b.assign_binding("pad_jump", 0, "b"));
  EXPECT_EQ(b.staged_layout(), options::ButtonLayout("b", "x", "b", "a", "start"));
  EXPECT_EQ(b.get("button_layout"), "custom");
  EXPECT_FALSE(b.assign_binding("pad_confirm", 0, "y"));
  b.drop_second_binding("pad_confirm");
  b.set("button_layout", "nintendo");
  EXPECT_EQ(b.get("button_layout"), "nintendo");
  ASSERT_TRUE(b.assign_binding("pad_pause", 1, "back"));
  b.drop_second_binding("pad_pause");
  EXPECT_EQ(b.get("pad_pause"), "start");
  log.clear();
  EXPECT_TRUE(b.run_action("reset_pad"));  // the xbox layout again
  EXPECT_EQ(keys_recorded(), (std::vector<std::string>{"pad_jump=b>a", "pad_attack=a>x", "pad_confirm=b>a",
                                                      "pad_back=a>b"}));
}

// The dead zone is a settings-file key only: no menu row shows it, so no reset stages a change of it
// that "Apply changes?" would list without a row of its own.
TEST_F(Staging, TheDeadZoneComesFromTheControllerAndNoResetTouchesIt) {
  pad_bindings().deadzone = 5000;  // from the settings file
  load(GameOptions{});
  EXPECT_EQ(b.get("pad_deadzone"), "5000");
  // None of the three resets changes the dead zone: not the staged value, not the records and not
  // the global bindings.
  for (const char* action : {"reset_pad", "reset_keys", "reset_controls"}) {
    EXPECT_TRUE(b.run_action(action));
    EXPECT_EQ(b.get("pad_deadzone"), "5000") << action;
  }
  for (const std::string& key : keys_recorded()) EXPECT_FALSE(key.starts_with("pad_deadzone")) << key;
  EXPECT_EQ(pad_bindings().deadzone, 5000);
}

}  // namespace
}  // namespace vardoke::presentation
