/*
 * Tests Menu over the full model, plus screens added by individual tests. It checks where open
 * places the cursor, how move wraps and skips rows that cannot be selected, how adjust steps
 * sliders and choices and writes back to MapBindings, what activate returns, how back walks the
 * screen stack, and how rows renders each kind. The table tests build a new Menu after seeding the
 * binding, so each row starts from its own value.
 */
#include <gtest/gtest.h>

#include "map_bindings.h"
#include "presentation/menu/menu.h"

namespace vardoke::presentation {
namespace {

MenuModel full_model() {
  MenuModel model;
  build_menu_model(model);
  return model;
}

// A readout is a row the cursor never lands on.
MenuItem readout(const char* id) { return MenuItem{.id = id, .kind = "readout", .label = id}; }

class MenuRuntime : public ::testing::Test {
 protected:
  MenuModel model = full_model();
  MapBindings bindings;
};

TEST_F(MenuRuntime, OpensOnTheFirstSelectableRow) {
  model.screens["readouts"] = MenuScreen{"R", {readout("r0"), readout("r1")}};
  model.screens["empty"] = MenuScreen{"E", {}};
  Menu menu(model, bindings);
  EXPECT_FALSE(menu.is_open());
  EXPECT_EQ(nullptr, menu.current_item());
  menu.open("controls_shortcuts");
  // The seven readouts come first on controls_shortcuts, so open places the cursor at index 7.
  EXPECT_EQ(7, menu.cursor());  // past the seven readouts, on "Back"
  menu.open("readouts");
  EXPECT_EQ(0, menu.cursor());
  menu.move(1);
  // Both rows are readouts, so the cursor stays at 0 whichever way it moves.
  EXPECT_EQ(0, menu.cursor());  // nowhere to go
  menu.move(-1);
  EXPECT_EQ(0, menu.cursor());
  menu.open("empty");
  menu.open("missing");
  // An empty screen and a missing screen are both refused, leaving the earlier screen on top of
  // the stack.
  EXPECT_EQ("readouts", menu.current_screen());  // neither replaced the stack
}

TEST_F(MenuRuntime, MoveWrapsAndSkipsReadouts) {
  Menu menu(model, bindings);
  menu.open("video");
  // Moving up from the first selectable row wraps to the last one.
  menu.move(-1);
  EXPECT_EQ("back", menu.current_item()->id);
  menu.move(1);
  EXPECT_EQ("hd_profile", menu.current_item()->id);
  menu.move(1);
  menu.move(1);
  EXPECT_EQ("render_scale", menu.current_item()->id);
  menu.move(1);
  EXPECT_EQ("output_filter", menu.current_item()->id);  // "Runs" is a readout
  menu.move(0);  // zero counts as back
  EXPECT_EQ("render_scale", menu.current_item()->id);
}

TEST_F(MenuRuntime, SlidersStepClampAndFormat) {
  struct Row { const char* before; int direction; const char* after; };
  const Row rows[] = {
      {"100", 1, "100"}, {"0", -1, "0"},       {"2.5", 1, "7.500000"}, {"abc", 1, "5"},  {"", -1, "0"},
      {"55", -1, "50"},  {" 40%", 1, "45"},    {"1e9", 1, "100"},      {"-20", 1, "0"},  {"nan", 1, "5"},
  };
  // sfx_volume runs from 0 to 100 in steps of 5, and text that does not parse, including "abc" and
  // "nan", counts as 0, so +1 gives 5. The step comes before the clamp: "-20" + 5 = -15 clamps to
  // 0, and "1e9" clamps to 100. " 40%" reads as 40, giving 45. A value that is not whole is
  // written with six decimals, so 2.5 + 5 becomes "7.500000".
  for (const Row& r : rows) {
    bindings.values["sfx_volume"] = r.before;
    Menu menu(model, bindings);
    menu.open("audio");
    // Two moves from the first row of the audio screen reach sfx_volume.
    menu.move(1);
    menu.move(1);
    ASSERT_EQ("sfx_volume", menu.current_item()->id);
    menu.adjust(r.direction);
    EXPECT_EQ(r.after, bindings.values["sfx_volume"]) << r.before;
    EXPECT_EQ("", menu.activate());  // Confirm does nothing on a slider
    EXPECT_EQ(r.after, bindings.values["sfx_volume"]);
  }
}

TEST_F(MenuRuntime, ChoicesStepAndWrap) {
  struct Row { const char* before; int direction; const char* after; };
  // The start-level choices are "1" to "7" and wrap at both ends.
  const Row rows[] = {
      {"1", 1, "2"}, {"1", -1, "7"}, {"7", 1, "1"},  // the start level wraps
      {"9", 1, "1"}, {"9", -1, "7"}, {"", 1, "1"},   // a value outside the list: first on Right, last on Left
  };
  for (const Row& r : rows) {
    bindings.values["menu.start_level"] = r.before;
    Menu menu(model, bindings);
    menu.open("main");
    menu.adjust(r.direction);
    EXPECT_EQ(r.after, bindings.values["menu.start_level"]) << r.before << " " << r.direction;
  }
}

TEST_F(MenuRuntime, MainMenuStartRow) {
  bindings.values["menu.start_level"] = "1";
  bool started = false;
  // The third argument maps action ids to callbacks that activate runs.
  Menu menu(model, bindings, {{"start_game", [&] { started = true; }}});
  menu.open("main");
  EXPECT_EQ("VARDOKE", menu.title());
  std::vector<MenuRow> rows = menu.rows();
  // The main screen has five rows. The value column is shown only where a row's kind or note
  // supplies one.
  ASSERT_EQ(5u, rows.size());
  EXPECT_EQ("Start Game", rows[0].label);
  EXPECT_EQ("Level 1", rows[0].value);
  EXPECT_EQ("load save", rows[1].value);  // an action's note
  EXPECT_EQ(std::nullopt, rows[2].value);  // a submenu without a note
  EXPECT_EQ(std::nullopt, rows[4].value);
  menu.adjust(1);
  EXPECT_EQ("Level 2", menu.rows()[0].value);
  EXPECT_EQ("start_game", menu.activate());
  EXPECT_TRUE(started);
  EXPECT_EQ("2", bindings.values["menu.start_level"]);  // Confirm on an action does not step it
}

TEST_F(MenuRuntime, ActionsRunTheBindingsFirst) {
  // An action listed in owned_actions is handled by the bindings, so the menu's own callback for
  // it never runs.
  bindings.owned_actions = {"reset_keys"};
  int ran = 0;
  Menu menu(model, bindings, {{"reset_keys", [&] { ++ran; }}, {"reset_pad", {}}});
  menu.open("controls_keys");
  // Seven moves from the first row of controls_keys reach the reset row.
  for (int i = 0; i < 7; ++i) menu.move(1);
  EXPECT_EQ("reset_keys", menu.activate());
  EXPECT_EQ(0, ran);  // the bindings took it
  menu.open("controls_pad");
  for (int i = 0; i < 4; ++i) menu.move(1);
  EXPECT_EQ("reset_pad", menu.activate());  // an empty callback: nothing runs, the id still comes back
  menu.open("dev");
  EXPECT_EQ("warp", menu.activate());  // no handler anywhere
  // The bindings are asked about every action in the order activated, whether or not a handler
  // exists.
  EXPECT_EQ((std::vector<std::string>{"reset_keys", "reset_pad", "warp"}), bindings.actions_asked);
}

TEST_F(MenuRuntime, SubmenusAndBack) {
  Menu menu(model, bindings);
  menu.open("main");
  menu.move(1);
  menu.move(1);
  // Opening a submenu returns an empty action id.
  EXPECT_EQ("", menu.activate());  // Options
  EXPECT_EQ("options", menu.current_screen());
  menu.move(1);
  menu.move(1);
  menu.activate();  // Video
  // The stack now holds main, options and video.
  EXPECT_EQ(3u, menu.stack().size());
  EXPECT_EQ("VIDEO", menu.title());
  menu.back();
  EXPECT_EQ("options", menu.current_screen());
  EXPECT_EQ(2, menu.cursor());  // the cursor of the screen below is kept
  for (int i = 0; i < 2; ++i) menu.move(1);
  menu.activate();  // the "Back" row
  EXPECT_EQ("main", menu.current_screen());
  // Back on the last screen closes the menu, and once it is closed back and activate do nothing.
  menu.back();
  EXPECT_FALSE(menu.is_open());
  menu.back();  // nothing when closed
  EXPECT_EQ("", menu.activate());
}

TEST_F(MenuRuntime, TogglesFlip) {
  Menu menu(model, bindings);
  menu.open("cheats");
  EXPECT_EQ("OFF", menu.rows()[0].value);
  menu.activate();
  EXPECT_EQ("1", bindings.values["cheat.god"]);
  EXPECT_EQ("ON", menu.rows()[0].value);
  menu.adjust(-1);
  EXPECT_EQ("0", bindings.values["cheat.god"]);
  bindings.values["cheat.god"] = "true";  // only "1" reads as on
  EXPECT_EQ("OFF", menu.rows()[0].value);
}

TEST_F(MenuRuntime, RowValuesByKind) {
  // Assigning replaces every binding, so the report screen reads only these three values.
  bindings.values = {{"report.tag", "visual"}, {"report.repro", "odd"}, {"report.description", "Thirteen char\nmore"}};
  Menu menu(model, bindings);
  menu.open("bug_report");
  std::vector<MenuRow> rows = menu.rows();
  EXPECT_EQ("visual", rows[0].value);        // no labels: the raw value
  EXPECT_EQ("odd", rows[1].value);           // a value without a label
  // A 13-character text is cut to its first 11 characters plus "...", giving "Thirteen ch...". A
  // 12-character text is shown whole, and only the first line is ever shown.
  EXPECT_EQ("Thirteen ch...", rows[2].value);
  EXPECT_EQ(std::nullopt, rows[3].value);
  // The comma expression moves twice and then activates; a text row returns "__edit_text:"
  // followed by its key.
  EXPECT_EQ("__edit_text:report.description", (menu.move(1), menu.move(1), menu.activate()));
  struct Row { const char* text; const char* shown; };
  const Row texts[] = {{"Twelve chars", "Twelve chars"}, {"", ""}, {"line one\nline two", "line one"},
                       {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
                        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9..."}};
  // rows() reads the binding on every call, so changing the value changes the next render.
  for (const Row& r : texts) {
    bindings.values["report.description"] = r.text;
    EXPECT_EQ(r.shown, menu.rows()[2].value) << r.text;
  }
  menu.open("video");
  bindings.values["hd_runs"] = "OmniScale";
  rows = menu.rows();
  EXPECT_EQ("OmniScale", rows[3].value);
  // The Runs readout shows its raw value but reports itself as not selectable.
  EXPECT_FALSE(rows[3].selectable);
  EXPECT_TRUE(rows[0].selectable);
}

TEST_F(MenuRuntime, MissingScreenIsToldOnce) {
  Menu menu(model, bindings);
  ::testing::internal::CaptureStderr();
  // A closed menu has no current screen, so every query returns an empty result, and the first
  // such query in the process may write the message to stderr.
  EXPECT_EQ("", menu.title());
  EXPECT_TRUE(menu.current_items().empty());
  EXPECT_TRUE(menu.rows().empty());
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Once per process: another test may have said it first.
  EXPECT_TRUE(err.empty() || err == "menu: no screen '' in the model (the menu is closed)\n") << err;
  ::testing::internal::CaptureStderr();
  // A second query writes nothing.
  menu.title();
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
}

}  // namespace
}  // namespace vardoke::presentation
