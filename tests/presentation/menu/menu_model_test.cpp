/*
 * Tests build_menu_model, make_menu_model and relabel_pad_choices on the built model. It checks
 * the screen and item counts, what a rebuild replaces, the rules every item must keep, a set of
 * individual rows, and the controller button labels chosen for each device name. The helpers built
 * and item_of reduce each test to lookups. item_of throws, so a missing screen or item fails the
 * test with its name instead of dereferencing null.
 */
#include <gtest/gtest.h>

#include <set>

#include "presentation/input/pad_names.h"
#include "presentation/menu/menu_model.h"

namespace vardoke::presentation {
namespace {

// Returns a freshly built model by value, so each test owns its own copy.
MenuModel built() {
  MenuModel model;
  build_menu_model(model);
  return model;
}

// Searches the screen's items in order and returns the first with a matching id; it throws
// runtime_error when either the screen or the item is absent.
const MenuItem& item_of(const MenuModel& model, const std::string& screen, const std::string& id) {
  const MenuScreen* s = model.find(screen);
  if (s == nullptr) throw std::runtime_error("no screen " + screen);
  for (const MenuItem& item : s->items) {
    if (item.id == id) return item;
  }
  throw std::runtime_error("no item " + id);
}

TEST(MenuModel, SeventeenScreensOfHundredAndEightItems) {
  const MenuModel model = built();
  // The counts are over the whole built model: 17 screens holding 108 items in total.
  EXPECT_EQ(17u, model.screens.size());
  std::size_t items = 0;
  for (const auto& [id, screen] : model.screens) items += screen.items.size();
  EXPECT_EQ(108u, items);
  ASSERT_NE(nullptr, model.find("about"));
  EXPECT_EQ(13u, model.find("about")->items.size());
  EXPECT_EQ("VARDOKE", model.find("main")->title);
  // find matches screen ids exactly, so "Main" does not find "main".
  EXPECT_EQ(nullptr, model.find("Main"));
}

TEST(MenuModel, BuildingAgainReplacesScreens) {
  MenuModel model = built();
  // Truncating one screen and adding one unknown to the builder shows which of the two a rebuild
  // touches.
  model.find("about")->items.resize(2);
  model.screens["extra"] = MenuScreen{"EXTRA", {}};
  // The rebuild restores "about" to 13 items but leaves "extra" alone, so the count is 17 + 1 =
  // 18.
  build_menu_model(model);
  EXPECT_EQ(13u, model.find("about")->items.size());
  EXPECT_EQ(18u, model.screens.size());  // a screen of another id stays
}

// Invariants over every screen and item at once.
TEST(MenuModel, WholeModelInvariants) {
  const MenuModel model = built();
  // Every item's kind must be one of these nine names.
  const std::set<std::string> kinds = {"toggle", "choice", "slider", "readout", "submenu",
                                       "action", "text",   "binding", "back"};
  // Every key some owner reads: the staging, the title menu, the pause bindings, the bug-report form, the dev screen.
  const std::set<std::string> read_keys = {
      "sound_card", "music_volume", "sfx_volume", "music_device", "sfx_backend", "button_layout", "pad_jump",
      "pad_attack", "pad_pause", "pad_back", "key_left", "key_right", "key_up", "key_down", "key_attack", "key_pause",
      "key_quit", "preset", "hd_profile", "aspect", "render_scale", "hd_runs", "output_filter", "fullscreen",
      "menu.start_level", "cheat.god", "autofire", "cheat.start_level", "report.tag", "report.repro",
      "report.description", "dev.collision", "dev.entities", "dev.perf", "dev.audio_backend"};
  std::set<std::string> used_keys;
  for (const auto& [screen_id, screen] : model.screens) {
    EXPECT_FALSE(screen.title.empty()) << screen_id;
    std::set<std::string> ids;
    for (const MenuItem& item : screen.items) {
      const std::string where = screen_id + "/" + item.id;
      // Ids are checked within each screen only, so the same id may appear on two screens.
      EXPECT_TRUE(ids.insert(item.id).second) << "duplicate id " << where;
      EXPECT_TRUE(kinds.contains(item.kind)) << where << " " << item.kind;
      // A choice item may carry fewer labels than values, but never more.
      EXPECT_LE(item.choice_labels.size(), item.choices.size()) << where;
      if (item.kind == "submenu") { EXPECT_NE(nullptr, model.find(item.target)) << where << " -> " << item.target; }
      if (item.kind == "action") { EXPECT_FALSE(item.action.empty()) << where; }
      if (item.kind == "toggle" || item.kind == "choice" || item.kind == "slider" || item.kind == "text" ||
          item.kind == "binding") {
        EXPECT_FALSE(item.key.empty()) << where;
      }
      if (item.kind == "choice") { EXPECT_FALSE(item.choices.empty()) << where; }
      if (item.kind == "slider") { EXPECT_LT(item.min, item.max) << where; }
      // Only sliders may have a nonzero step.
      if (item.kind != "slider") { EXPECT_EQ(0.0, item.step) << where; }
      if (!item.key.empty()) {
        EXPECT_TRUE(read_keys.contains(item.key)) << "no reader for " << item.key;
        used_keys.insert(item.key);
      }
    }
  }
  EXPECT_EQ(read_keys, used_keys);
}

TEST(MenuModel, RowsAsListed) {
  const MenuModel model = built();
  const MenuItem& start = item_of(model, "main", "start");
  EXPECT_EQ("action", start.kind);
  EXPECT_EQ("start_game", start.action);
  EXPECT_EQ("menu.start_level", start.key);
  // The start row is an action that also holds a key and a list of choices, so it can be both
  // activated and stepped.
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}), start.choices);
  EXPECT_EQ("Level 7", start.choice_labels.back());
  const MenuItem& tag = item_of(model, "bug_report", "tag");
  EXPECT_EQ(7u, tag.choices.size());
  EXPECT_TRUE(tag.choice_labels.empty());  // the raw values are shown
  const MenuItem& volume = item_of(model, "audio", "sfx_volume");
  // The three fields are compared as one vector, so a failure prints all of them together.
  EXPECT_EQ((std::vector<double>{0, 100, 5}), (std::vector<double>{volume.min, volume.max, volume.step}));
  EXPECT_EQ("R1      Quicksave", item_of(model, "controls_shortcuts", "sc1").label);
  EXPECT_EQ("Top     Cheats, if on", item_of(model, "controls_shortcuts", "sc3").label);
  EXPECT_EQ("Close", item_of(model, "dev", "close").label);
  EXPECT_EQ("back", item_of(model, "dev", "close").kind);
  EXPECT_EQ("hd_runs", item_of(model, "video", "hd_runs").key);
  EXPECT_EQ("applies now", item_of(model, "video", "render_scale").note);
  EXPECT_TRUE(item_of(model, "video", "render_scale").choice_labels.empty());
  EXPECT_EQ("Bottom", item_of(model, "controls_pad", "pad_jump").choice_labels[0]);  // before relabelling
}

std::vector<std::string> pad_labels(const MenuModel& model, const std::string& id) {
  return item_of(model, "controls_pad", id).choice_labels;
}

// "desktop" gets A at the bottom and B on the right, while both handheld names swap the two.
// "Handheld" with a capital H falls back to the desktop layout, so device matching is
// case-sensitive. The nullptr argument stands for no controller.
TEST(MakeMenuModel, GlyphFamilyOfTheDeviceWithoutAController) {
  struct Row { const char* device; const char* bottom; const char* right; };
  const Row rows[] = {{"desktop", "A - bottom", "B - right"}, {"handheld", "B - bottom", "A - right"},
                      {"handheld-rg35xx", "B - bottom", "A - right"}, {"Handheld", "A - bottom", "B - right"}};
  // Each of the four pad rows must have 12 labels, with Select at index 8 and R3 at index 11,
  // whatever the device.
  for (const Row& r : rows) {
    const std::optional<MenuModel> model = make_menu_model(r.device, nullptr);
    ASSERT_TRUE(model.has_value());
    for (const char* id : {"pad_jump", "pad_attack", "pad_pause", "pad_back"}) {
      const std::vector<std::string> labels = pad_labels(*model, id);
      ASSERT_EQ(12u, labels.size()) << r.device;
      EXPECT_EQ(r.bottom, labels[0]) << r.device << " " << id;
      EXPECT_EQ(r.right, labels[1]) << r.device << " " << id;
      EXPECT_EQ("Select", labels[8]);
      EXPECT_EQ("R3", labels[11]);
    }
  }
}

// The "mixed" item includes a value that is not a button ("xbox"), so its labels are kept. The
// "short" item has fewer labels than choices, yet it is relabelled to the full count.
// button_layout also keeps its own labels.
TEST(RelabelPadChoices, OnlyItemsMadeOfButtons) {
  MenuModel model = built();
  MenuItem mixed{.id = "mixed", .kind = "choice", .label = "Mixed", .key = "k", .choices = {"a", "b", "xbox"},
                 .choice_labels = {"one", "two"}};
  MenuItem short_labels{.id = "short", .kind = "binding", .label = "S", .key = "s", .choices = {"a", "start"},
                        .choice_labels = {"first"}};
  model.screens["test"] = MenuScreen{"TEST", {mixed, short_labels}};
  // Relabelling uses the PlayStation glyphs, so the bottom button reads Cross and the top one
  // Triangle.
  relabel_pad_choices(model, kPadGlyphPlayStation);
  EXPECT_EQ("Cross", pad_labels(model, "pad_jump")[0]);
  EXPECT_EQ("Triangle", pad_labels(model, "pad_back")[3]);
  EXPECT_EQ((std::vector<std::string>{"one", "two"}), item_of(model, "test", "mixed").choice_labels);
  EXPECT_EQ((std::vector<std::string>{"Cross", "Start"}), item_of(model, "test", "short").choice_labels);
  EXPECT_EQ("Xbox", item_of(model, "controls", "button_layout").choice_labels[0]);
  // Only the four controller binding rows are made of buttons.
  std::size_t relabelled = 0;
  for (const auto& [id, screen] : model.screens) {
    // Counts every item whose first label became "Cross".
    for (const MenuItem& item : screen.items) relabelled += !item.choice_labels.empty() && item.choice_labels[0] == "Cross";
  }
  EXPECT_EQ(5u, relabelled);  // the four rows and the test item
}

}  // namespace
}  // namespace vardoke::presentation
