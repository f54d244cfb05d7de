// The rules of binding edits on plain name lists and controller layouts.
#include "presentation/menu/binding_edits.h"

#include <gtest/gtest.h>

namespace vardoke::presentation {
namespace {

using options::ButtonLayout;

// The keyboard's seven defaults: left, right, up, down, attack, pause, quit.
std::vector<NameList> default_keys() {
  return {{"Left", "A"}, {"Right", "D"}, {"Up", "W"}, {"Down", "S"}, {"Space", "Left Ctrl"}, {"Escape"}, {"F10"}};
}

// A name held elsewhere trades places with the slot's old name, and a slot equal to the list size
// appends. Another list's only key may replace but not append, and a name taken from a list of two
// leaves that list one name. A list holds at most two names, and empty names and out-of-range
// lists or slots are refused.
TEST(AssignInGroup, TradesAppendsSwapsAndRefuses) {
  struct Case {
    const char* what;
    std::size_t index;
    int slot;
    const char* name;
    bool accepted;
    std::vector<NameList> after;  // only checked when accepted
  } cases[] = {
      {"a trade", 2, 0, "Space", true,
       {{"Left", "A"}, {"Right", "D"}, {"Space", "W"}, {"Down", "S"}, {"Up", "Left Ctrl"}, {"Escape"}, {"F10"}}},
      {"an append", 5, 1, "P", true,
       {{"Left", "A"}, {"Right", "D"}, {"Up", "W"}, {"Down", "S"}, {"Space", "Left Ctrl"}, {"Escape", "P"}, {"F10"}}},
      {"another's only key is not appended", 5, 1, "F10", false, {}},
      {"another's only key replaces an occupied slot", 5, 0, "F10", true,
       {{"Left", "A"}, {"Right", "D"}, {"Up", "W"}, {"Down", "S"}, {"Space", "Left Ctrl"}, {"F10"}, {"Escape"}}},
      {"a name taken from a list of two", 6, 1, "W", true,
       {{"Left", "A"}, {"Right", "D"}, {"Up"}, {"Down", "S"}, {"Space", "Left Ctrl"}, {"Escape"}, {"F10", "W"}}},
      {"its own other slot swaps", 0, 0, "A", true,
       {{"A", "Left"}, {"Right", "D"}, {"Up", "W"}, {"Down", "S"}, {"Space", "Left Ctrl"}, {"Escape"}, {"F10"}}},
      {"slot 2", 0, 2, "Q", false, {}},
      {"an empty name", 0, 0, "", false, {}},
      {"past the append position", 5, 2, "Q", false, {}},
      {"no such list", 7, 0, "Q", false, {}},
  };
  for (const Case& c : cases) {
    // A fresh copy per case keeps one case's edit out of the next.
    std::vector<NameList> group = default_keys();
    EXPECT_EQ(assign_in_group(group, c.index, c.slot, c.name), c.accepted) << c.what;
    if (c.accepted) {
      EXPECT_EQ(group, c.after) << c.what;
    }
  }
  std::vector<NameList> empty{{}, {"X"}};
  // Slot 1 is refused while slot 0 is empty.
  EXPECT_FALSE(assign_in_group(empty, 0, 1, "Q"));  // slot 1 of an empty binding
}

TEST(BindingGroups, DisjointAndValidLayouts) {
  // Lists are disjoint only if none is empty and no name repeats; pad_layout_valid takes jump,
  // attack, confirm, back and pause, and confirm may share jump's button.
  EXPECT_TRUE(bindings_disjoint({{"a"}, {"x", "y"}}));
  EXPECT_FALSE(bindings_disjoint({{"a"}, {}}));
  EXPECT_FALSE(bindings_disjoint({{"a", "b"}, {"b"}}));
  EXPECT_TRUE(pad_layout_valid("a", "x", "a", "b", "start"));
  EXPECT_FALSE(pad_layout_valid("a", "x", "a", "a", "start"));  // confirm meets back
  EXPECT_FALSE(pad_layout_valid("a", "a", "a", "b", "start"));  // jump meets attack
}

TEST(RepairBack, TheLostJumpButtonTakesBacksPlace) {
  NameList back{"a"};
  // Names of the second list missing from the third count as lost and become back; with none lost
  // the call returns false.
  EXPECT_TRUE(repair_back_binding(back, {"b"}, {"a"}));
  EXPECT_EQ(back, NameList{"b"});
  back = {"a", "b"};
  EXPECT_TRUE(repair_back_binding(back, {"b"}, {"a"}));  // back already holds the lost one
  EXPECT_EQ(back, NameList{"b"});
  back = {"a"};
  EXPECT_FALSE(repair_back_binding(back, {"a"}, {"a", "y"}));  // nothing lost: back empties
}

TEST(AssignPad, LayoutEdits) {
  const ButtonLayout xbox("a", "x", "a", "b", "start");
  // Confirm follows jump, so trades that move jump carry it along, and pause slot 1 appends as
  // "start,back"; refused edits, including confirm and non-button keys, leave the layout as it
  // was.
  struct Case {
    const char* key;
    int slot;
    const char* name;
    bool accepted;
    ButtonLayout after;
  } cases[] = {
      {"pad_jump", 0, "b", true, {"b", "x", "b", "a", "start"}},
      {"pad_back", 0, "a", true, {"b", "x", "b", "a", "start"}},
      {"pad_attack", 0, "y", true, {"a", "y", "a", "b", "start"}},
      {"pad_attack", 0, "a", true, {"x", "a", "x", "b", "start"}},  // a trade with jump; confirm follows
      {"pad_pause", 1, "back", true, {"a", "x", "a", "b", "start,back"}},
      {"pad_back", 1, "a", false, {}},  // jump's button with nothing displaced
      {"pad_confirm", 0, "y", false, {}},
      {"pad_deadzone", 0, "y", false, {}},
  };
  for (const Case& c : cases) {
    ButtonLayout layout = xbox;
    EXPECT_EQ(assign_pad_binding(layout, c.key, c.slot, c.name), c.accepted) << c.key << " " << c.name;
    EXPECT_EQ(layout, c.accepted ? c.after : xbox) << c.key << " " << c.name;
  }
  ButtonLayout layout = xbox;
  ASSERT_TRUE(assign_pad_binding(layout, "pad_jump", 0, "b"));
  EXPECT_EQ(options::button_layout_name(layout), "custom");  // attack stays "x"
}

}  // namespace
}  // namespace vardoke::presentation
