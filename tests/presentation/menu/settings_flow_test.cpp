// "Apply changes?": its rows, when it opens, and what Apply, Discard and Back do, with recording hooks.
#include "presentation/menu/settings_flow.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_bindings.h"
#include "presentation/menu/apply_notes.h"
#include "presentation/menu/display_changes.h"
#include "presentation/menu/level_display.h"
#include "presentation/menu/menu.h"
#include "presentation/menu/settings_rebuild.h"
#include "presentation/menu/staging_bindings.h"

namespace vardoke::presentation {
namespace {

// Every test starts from the same model: the fully built menu, with its pad choices relabelled
// once by passing 0 to relabel_pad_choices.
MenuModel full_model() {
  MenuModel model;
  build_menu_model(model);
  relabel_pad_choices(model, 0);
  return model;
}

// Each staged change becomes one string "label:  from -> to", with two spaces after the colon, so
// a whole dialog compares in one expectation; for example label Upscaler, from OmniScale, to MMPX
// gives "Upscaler:  OmniScale -> MMPX".
std::vector<std::string> row_texts(const std::vector<StagedChange>& rows) {
  std::vector<std::string> out;
  for (const StagedChange& r : rows) out.push_back(r.label + ":  " + r.from + " -> " + r.to);
  return out;
}

class Flow : public ::testing::Test {
 protected:
  // The pad and key tables are process-wide, so they are reset before every test. The options are
  // filled in before load, so the bindings start from enhanced mode with the omniscale upscaler.
  // Every persisted key and value is recorded into calls.
  void SetUp() override {
    pad_bindings() = PadBindings{};
    apply_key_bindings(GameOptions{});
    options.enhanced = true;
    options.hd_profile = "omniscale";
    options.persist_setting = [this](const std::string& k, const std::string& v) { calls.push_back("persist " + k + "=" + v); };
    bindings.load(nullptr, nullptr, &log, options);
  }
  // The globals are reset again because Apply writes into the live key table, as key_left becomes
  // Q,A in ApplyCommitsClassifiesAndHandsOver, and later suites must not inherit it.
  void TearDown() override {
    pad_bindings() = PadBindings{};
    apply_key_bindings(GameOptions{});
  }

  // The staging hooks with the owner's four recording what they are given.
  SettingsFlow make_flow() {
    // The staging hooks come first; the four below then overwrite them. The note hook returns "R"
    // for a rebuild and "N" for the next launch, so dialog.note shows which flags the flow passed:
    // "" when both are false, "R" for a rebuild only.
    SettingsFlow::Hooks hooks = staging_flow_hooks(bindings, log, &menu);
    hooks.before_apply = [this] { calls.push_back("before"); };
    // The tier is cast to int, so expectations read like "apply hd_profile 1".
    hooks.apply = [this](const StagedChange& c, ApplyTier t) {
      calls.push_back("apply " + c.key + " " + std::to_string(static_cast<int>(t)));
    };
    hooks.after_apply = [this](bool rebuild) { calls.push_back(std::string("after ") + (rebuild ? "rebuild" : "none")); };
    hooks.note = [](bool rebuild, bool next) { return std::string(rebuild ? "R" : "") + (next ? "N" : ""); };
    // The flow is built over the fixture's model, log and dialog, so tests read dialog.open,
    // dialog.changes and log.changes directly after each screen or key.
    return SettingsFlow(model, log, dialog, std::move(hooks));
  }

  GameOptions options;
  MenuModel model = full_model();
  SettingsSession log;
  StagingBindings bindings;
  // The menu is declared after model and bindings so that both exist when the menu is constructed
  // from them; reordering these fields would hand it unbuilt members.
  Menu menu{model, bindings};
  ConfirmDialog dialog;
  // Holds the single ordered trace that the recording hooks and persist_setting append to.
  std::vector<std::string> calls;
};

// From "options" the set holds that screen and every submenu under it, with no other screens. A
// name the model does not know still yields a set holding just that name.
TEST(ReachableScreens, OptionsAndTheirSubmenus) {
  const MenuModel model = full_model();
  EXPECT_EQ(reachable_screens(model, "options"),
            (std::set<std::string>{"options", "audio", "audio_advanced", "video", "controls", "controls_pad",
                                   "controls_keys", "controls_shortcuts"}));
  EXPECT_EQ(reachable_screens(model, "nowhere"), std::set<std::string>{"nowhere"});
}

// Each case stages its sets and then builds display rows, with or without a label lookup. With
// labels, one sound card change folds into a single "Sound card" row, and a pad jump edit shows
// only the Jump row. Without labels, the same card change unfolds into its music-device and
// SFX-backend rows. A key no menu item carries shows its raw key and values.
TEST_F(Flow, RowsAreLabelledAndFolded) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> sets;
    bool with_label;
    std::vector<std::string> rows;
  } cases[] = {
      {"an upscaler", {{"hd_profile", "mmpx"}}, true, {"Upscaler:  OmniScale -> MMPX"}},
      {"a key no item carries", {{"enhanced", "false"}}, true, {"enhanced:  true -> false"}},
      {"a card over auto", {{"sound_card", "adlib"}}, true, {"Sound card:  Auto -> AdLib"}},
      {"a pair no card has", {{"music_device", "opl"}}, true, {"Music device:  Auto -> AdLib"}},
      {"unfolded without labels", {{"sound_card", "adlib"}}, false,
       {"Music device:  Auto -> AdLib", "SFX backend:  Auto -> OPL"}},
      {"a layout", {{"button_layout", "nintendo"}}, true, {"Button layout:  Xbox -> Nintendo"}},
      {"no layout", {{"pad_attack", "y"}}, true, {"Attack:  X -> Y"}},
      {"jump edit drops confirm", {{"pad_jump", "y"}}, true, {"Jump:  A -> Y"}},
      {"keys", {{"key_left", "Q,A"}}, true, {"Left:  Left/A -> Q/A"}},
  };
  for (const Case& c : cases) {
    // Fresh bindings and a fresh session per case keep one case's staged changes out of the next,
    // while the fixture's options fix the starting values.
    StagingBindings b;
    SettingsSession changes;
    b.load(nullptr, nullptr, &changes, options);
    for (const auto& [key, value] : c.sets) b.set(key, value);
    // The lookup returns the staged value of a key. An empty StagedLabel is passed instead when a
    // case wants unlabelled rows.
    const StagedLabel label = [&b](const std::string& key) { return b.get(key); };
    EXPECT_EQ(row_texts(build_display_changes(changes, model, c.with_label ? label : StagedLabel{})), c.rows) << c.what;
  }
}

// Moving among option screens never opens the dialog, not even after a change. Only leaving them
// with something staged does, here by going to "pause". While the dialog is open, keys 0 and 9 are
// both consumed.
TEST_F(Flow, OpensOnlyWhenLeavingTheOptionsWithChanges) {
  SettingsFlow flow = make_flow();
  for (const char* screen : {"pause", "options", "video", "options", "video"}) flow.on_screen(screen);
  bindings.set("hd_profile", "mmpx");
  flow.on_screen("options");
  EXPECT_FALSE(dialog.open);
  flow.on_screen("pause");
  ASSERT_TRUE(dialog.open);
  EXPECT_EQ(dialog.title, "Apply changes?");
  EXPECT_EQ(row_texts(dialog.changes), std::vector<std::string>{"Upscaler:  OmniScale -> MMPX"});
  EXPECT_EQ(dialog.note, "");  // omniscale to mmpx at the same scale: live
  dialog.changes.clear();
  flow.on_screen("options");  // the open dialog is neither rebuilt nor closed
  EXPECT_TRUE(dialog.open);
  EXPECT_TRUE(dialog.changes.empty());
  EXPECT_EQ(flow.key(0), SettingsFlow::kConsumed);
  EXPECT_EQ(flow.key(9), SettingsFlow::kConsumed);

  // With the log cleared and the dialog closed, leaving the options opens nothing, and a key
  // reports kNoDialog.
  SettingsFlow quiet = make_flow();
  log.clear();
  dialog.close();
  quiet.on_screen("options");
  quiet.on_screen("main");
  EXPECT_FALSE(dialog.open);
  EXPECT_EQ(quiet.key(3), SettingsFlow::kNoDialog);
}

// Apply calls before_apply, then for each change in staging order persists it and applies it with
// its tier, then calls after_apply. Here hd_profile is the only change applied with tier 1, and
// the flow reports a rebuild both in the note "R" and in "after rebuild".
TEST_F(Flow, ApplyCommitsClassifiesAndHandsOver) {
  SettingsFlow flow = make_flow();
  flow.on_screen("options");
  bindings.set("music_volume", "40");
  bindings.set("hd_profile", "native");
  bindings.set("key_left", "Q,A");
  flow.on_screen("pause");
  EXPECT_EQ(dialog.note, "R");
  EXPECT_EQ(flow.key(3), SettingsFlow::kApplied);
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "persist music_volume=40", "apply music_volume 0",
                                             "persist hd_profile=native", "apply hd_profile 1",
                                             "persist key_left=Q,A", "apply key_left 0", "after rebuild"}));
  // Once committed, the staged log is empty and the dialog is closed.
  EXPECT_TRUE(log.changes.empty());
  EXPECT_FALSE(dialog.open);
  EXPECT_EQ(key_bindings().names[0], (std::vector<std::string>{"Q", "A"}));  // the live table took it
  calls.clear();
  flow.persist_previous();  // the rebuild failed: the file gets the old upscaler back
  // Only the upscaler's old value is written back; the volume and key changes are not persisted
  // again.
  EXPECT_EQ(calls, std::vector<std::string>{"persist hd_profile=omniscale"});
}

// Back (key 4) returns to the options with one screen on the menu stack, and leaves everything
// staged. Reopening, key 2 moves the highlight off the left button, and key 3 then discards.
TEST_F(Flow, DiscardRevertsAndBackReturnsToTheOptions) {
  SettingsFlow flow = make_flow();
  menu.open("options");
  flow.on_screen("options");
  bindings.set("music_volume", "40");
  bindings.set("pad_jump", "y");
  flow.on_screen("pause");
  EXPECT_EQ(flow.key(4), SettingsFlow::kBackToOptions);
  EXPECT_EQ(menu.current_screen(), "options");
  EXPECT_EQ(menu.stack().size(), 1u);
  EXPECT_EQ(log.changes.size(), 3u);  // still staged (jump, and confirm following it)
  flow.on_screen("options");
  flow.on_screen("pause");
  ASSERT_TRUE(dialog.open);
  EXPECT_EQ(flow.key(2), SettingsFlow::kConsumed);
  EXPECT_FALSE(dialog.left_selected);
  EXPECT_EQ(flow.key(3), SettingsFlow::kDiscarded);
  // Discard restores each staged key to its loaded value and empties the log.
  EXPECT_EQ(bindings.get("music_volume"), "60");  // as loaded: the enhanced mode's own music volume
  EXPECT_EQ(bindings.get("pad_jump"), "a");
  EXPECT_TRUE(log.changes.empty());
  EXPECT_EQ(pad_bindings().jump, std::vector<std::string>{"a"});  // nothing was committed
}

// Reloading with the smooth profile sets bindings.running. Against that, a render scale of 6 alone
// classifies as NextLaunch. The hook's classify also sees the staged xbrz profile and returns
// Rebuild for the same scale. The label hook returns the raw value "auto", not the display text.
TEST_F(Flow, CombinedScalesMakeARebuild) {
  options.hd_profile = "smooth";
  bindings.load(nullptr, nullptr, &log, options);
  const SettingsFlow::Hooks hooks = staging_flow_hooks(bindings, log, &menu);
  EXPECT_EQ(classify_change_tier("render_scale", "6", bindings.running), ApplyTier::NextLaunch);
  bindings.set("hd_profile", "xbrz");
  EXPECT_EQ(hooks.classify("render_scale", "6"), ApplyTier::Rebuild);
  EXPECT_EQ(hooks.classify("music_device", "opl"), ApplyTier::Rebuild);
  EXPECT_EQ(hooks.label("sound_card"), "auto");
}

// A question opens with No highlighted, so key 3 closes it without calling on_yes. Key 2 then key
// 3 calls it once and clears on_yes. Key 4 closes it without calling it.
TEST_F(Flow, Questions) {
  SettingsFlow flow = make_flow();
  int yes = 0;
  dialog.ask("Exit game?", [&yes] { ++yes; });
  EXPECT_EQ(flow.key(3), SettingsFlow::kQuestionClosed);  // No is highlighted
  EXPECT_EQ(yes, 0);
  dialog.ask("Exit game?", [&yes] { ++yes; });
  EXPECT_EQ(flow.key(2), SettingsFlow::kConsumed);
  EXPECT_EQ(flow.key(3), SettingsFlow::kQuestionClosed);
  EXPECT_EQ(yes, 1);
  EXPECT_FALSE(dialog.on_yes);
  dialog.ask("Exit game?", [&yes] { ++yes; });
  EXPECT_EQ(flow.key(4), SettingsFlow::kQuestionClosed);
  EXPECT_FALSE(dialog.open);
  EXPECT_EQ(yes, 1);
}

}  // namespace
}  // namespace vardoke::presentation

namespace vardoke::presentation {
namespace {

// add_rebuild_hooks records the requested rebuild in pending instead of running it; run_pending
// plays the owner and performs it later. The pipeline stub records each DisplaySettings it
// receives and returns works, which decides success.
TEST_F(Flow, OneRebuildAfterTheLastChangeAndTheOldValuesWhenItFails) {
  PendingRebuild pending;
  SettingsFlow::Hooks hooks = staging_flow_hooks(bindings, log, &menu);
  add_rebuild_hooks(hooks, bindings, pending);
  SettingsFlow flow(model, log, dialog, std::move(hooks));
  std::vector<DisplaySettings> rebuilt;
  bool works = true;
  Pipeline pipeline;
  pipeline.apply_settings = [&](const DisplaySettings& s, const std::optional<std::string>&) {
    rebuilt.push_back(s);
    return works;
  };
  LevelDisplay display(pipeline, options, false);
  display.bindings = &bindings;
  display.flow = &flow;
  // The owner's turn: the rebuild the last apply asked for, if it asked.
  const auto run_pending = [&] {
    // The request is cleared before rebuilding, so a second call returns 1 without touching the
    // pipeline.
    if (!pending.requested) return 1;
    pending.requested = false;
    return display.rebuild(pending.display, pending.aspect, nullptr);
  };
  flow.on_screen("options");
  bindings.set("hd_profile", "native");
  bindings.set("music_volume", "40");
  flow.on_screen("pause");
  ASSERT_EQ(flow.key(3), SettingsFlow::kApplied);
  EXPECT_TRUE(pending.requested);
  EXPECT_EQ(run_pending(), 1);
  ASSERT_EQ(rebuilt.size(), 1u);
  EXPECT_EQ(rebuilt[0].hd_profile, "native");
  // After a successful rebuild, bindings.running holds the new profile, so later classification
  // compares against native.
  EXPECT_EQ(bindings.running.hd_profile, "native");  // the bindings know what runs now
  EXPECT_EQ(run_pending(), 1);  // nothing more requested
  EXPECT_EQ(rebuilt.size(), 1u);

  // With the pipeline failing, the rebuild returns 0. The settings file is then written with xbrz
  // and straight afterwards with native, the profile still running.
  works = false;
  calls.clear();
  flow.on_screen("options");
  bindings.set("hd_profile", "xbrz");
  flow.on_screen("pause");
  ASSERT_EQ(flow.key(3), SettingsFlow::kApplied);
  EXPECT_EQ(run_pending(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"persist hd_profile=xbrz", "persist hd_profile=native"}));
}

}  // namespace
}  // namespace vardoke::presentation

namespace vardoke::presentation {
namespace {

// The title's option screens driven key by key as an owner drives them: the menu takes the keys until
// the dialog opens, then the flow does; after every key the flow hears the menu's screen.
class TitleOptions : public ::testing::Test {
 protected:
  // Persisted settings land in the saved map, and title_apply_note words the dialog note. The menu
  // clock is pinned at 1000 so any time the menu measures never changes. The menu then opens on
  // the main screen.
  void SetUp() override {
    pad_bindings() = PadBindings{};
    apply_key_bindings(GameOptions{});
    options.hd_profile = "omniscale";  // classic style, as a fresh settings folder gives
    options.persist_setting = [this](const std::string& k, const std::string& v) { saved[k] = v; };
    bindings.load(nullptr, nullptr, &log, options);
    SettingsFlow::Hooks hooks = staging_flow_hooks(bindings, log, &menu);
    hooks.note = title_apply_note;
    flow = std::make_unique<SettingsFlow>(model, log, dialog, std::move(hooks));
    menu.set_clock([] { return 1000u; });
    menu.open("main");
  }
  void TearDown() override {
    pad_bindings() = PadBindings{};
    apply_key_bindings(GameOptions{});
  }

  // While the dialog is open, keys go to the flow as numbers: left and up give 1, right and down
  // give 2, enter gives 3, anything else gives 4. Otherwise they drive the menu. Only while no
  // dialog is open does the flow hear the menu's screen after each key, which is how leaving the
  // options opens the dialog.
  void press(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
      if (dialog.open) {
        flow->key(k == "left" || k == "up" ? 1 : k == "right" || k == "down" ? 2 : k == "enter" ? 3 : 4);
      } else if (k.starts_with("key:")) {
        (void)menu.deliver_capture(k.substr(4));  // a refused name leaves the binding: the cases check it
      } else if (k == "up" || k == "down") {
        menu.move(k == "up" ? -1 : 1);
      } else if (k == "left" || k == "right") {
        menu.adjust(k == "left" ? -1 : 1);
      } else if (k == "enter") {
        // An activation that answers with a "__capture:" action starts listening, so the next
        // "key:" entry is taken as the new binding.
        if (menu.activate().starts_with("__capture:")) menu.begin_capture_if_started();
      } else {
        menu.back();
      }
      if (!dialog.open) flow->on_screen(menu.current_screen());
    }
  }

  // Gives "label = value", plus " / second" when the row has a second binding, or "" when no row
  // has that label.
  std::string row_of(const std::string& label) const {
    for (const MenuRow& row : menu.rows()) {
      if (row.label == label) return row.label + " = " + row.value.value_or("") + (row.second ? " / " + *row.second : "");
    }
    return "";
  }

  GameOptions options;
  std::map<std::string, std::string> saved;
  MenuModel model = full_model();
  SettingsSession log;
  StagingBindings bindings;
  Menu menu{model, bindings};
  ConfirmDialog dialog;
  std::unique_ptr<SettingsFlow> flow;
};

// Left on the upscaler row stages OmniScale to MMPX, and two escapes leave the options. Discarding
// saves nothing and restores omniscale. Walking the same path and pressing enter in the dialog
// saves only hd_profile.
TEST_F(TitleOptions, AnUpscalerChangeIsSavedForTheNextLaunch) {
  press({"down", "down", "enter", "down", "down", "enter", "left", "esc", "esc"});
  ASSERT_TRUE(dialog.open);
  EXPECT_EQ(dialog.title, "Apply changes?");
  EXPECT_EQ(row_texts(dialog.changes), std::vector<std::string>{"Upscaler:  OmniScale -> MMPX"});
  EXPECT_EQ(dialog.note, "Takes effect on next launch.");
  press({"right", "enter"});  // Discard
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(bindings.get("hd_profile"), "omniscale");
  press({"enter", "down", "down", "enter", "left", "esc", "esc", "enter"});  // the same, applied
  EXPECT_EQ(saved, (std::map<std::string, std::string>{{"hd_profile", "mmpx"}}));
}

// Two rights on the sound card row stage Auto to AdLib, and that change is discarded. In the key
// screen, "Press..." shows the capture waiting while the second binding A stays. Q then replaces
// the first binding, three escapes leave, and enter applies, which saves "Q,A" and updates the
// live table.
TEST_F(TitleOptions, ASoundCardAndARebindingOfLeft) {
  press({"down", "down", "enter", "down", "enter", "right", "right", "esc", "esc"});
  ASSERT_TRUE(dialog.open);
  EXPECT_EQ(row_texts(dialog.changes), std::vector<std::string>{"Sound card:  Auto -> AdLib"});
  press({"right", "enter"});
  press({"enter", "down", "down", "down", "enter", "down", "down", "enter", "enter"});  // main keeps its cursor
  EXPECT_EQ(menu.current_screen(), "controls_keys");
  EXPECT_EQ(row_of("Left"), "Left = Press... / A");
  press({"key:Q", "esc", "esc", "esc", "enter"});
  EXPECT_EQ(saved.at("key_left"), "Q,A");
  EXPECT_EQ(key_bindings().names[0], (std::vector<std::string>{"Q", "A"}));
}

// The gamepad screen has six rows; the stick's dead zone is a settings-file key, not one of them.
TEST_F(TitleOptions, TheGamepadScreenHasSixRowsAndNoDeadZone) {
  // The path leads into the gamepad screen, whose six labels are checked in order; row_of finds no
  // "Dead zone" row.
  press({"down", "down", "enter", "down", "down", "down", "enter", "down", "enter"});
  EXPECT_EQ(menu.current_screen(), "controls_pad");
  std::vector<std::string> labels;
  for (const MenuRow& row : menu.rows()) labels.push_back(row.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Jump", "Attack", "Pause", "Menu back", "Reset to layout", "Back"}));
  EXPECT_EQ(row_of("Dead zone"), "");
}

}  // namespace
}  // namespace vardoke::presentation
