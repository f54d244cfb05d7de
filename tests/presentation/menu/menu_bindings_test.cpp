#include <gtest/gtest.h>

#include "map_bindings.h"

namespace vardoke::presentation {
namespace {

TEST(PlainBindingEdits, SlotsAppendReplaceAndRefuse) {
  struct Row { const char* before; int slot; const char* name; bool ok; const char* after; };
  const Row rows[] = {
      {"", 0, "Q", true, "Q"},              // the first name of an empty binding
      {"", 1, "Q", false, ""},              // no second slot without a first
      {"Left", 1, "Q", true, "Left,Q"},     // appends the second
      {"Left", 0, "Q", true, "Q"},          // replaces the first
      {"Left,A", 1, "Q", true, "Left,Q"},   // replaces the second
      {"Left,A", 0, "Q", true, "Q,A"},
      {"Left,A", 2, "Q", false, "Left,A"},  // there are two slots
      {"Left,A", -1, "Q", false, "Left,A"},
      {"Left", 0, "", false, "Left"},       // an empty name is no key
  };
  for (const Row& r : rows) {
    MapBindings b;
    b.values["key"] = r.before;
    EXPECT_EQ(r.ok, b.assign_binding("key", r.slot, r.name)) << r.before << " " << r.slot;
    EXPECT_EQ(r.after, b.values["key"]) << r.before << " " << r.slot;
    EXPECT_EQ(r.ok ? 1 : 0, b.sets);
  }
}

TEST(PlainBindingEdits, DropSecondKeepsTheFirst) {
  MapBindings b;
  b.values = {{"two", "Left,A"}, {"one", "Left"}, {"none", ""}};
  b.drop_second_binding("two");
  b.drop_second_binding("one");
  b.drop_second_binding("none");
  EXPECT_EQ("Left", b.values["two"]);
  EXPECT_EQ("Left", b.values["one"]);
  EXPECT_EQ("", b.values["none"]);
  EXPECT_EQ(1, b.sets);
}

TEST(PlainBindings, ChoicesAndActions) {
  MapBindings b;
  const MenuItem item{.id = "i", .kind = "choice", .choices = {"x", "y"}};
  EXPECT_EQ(item.choices, b.choices(item));
  EXPECT_FALSE(b.MenuBindings::run_action("reset_keys"));  // the plain form owns no action
}

}  // namespace
}  // namespace vardoke::presentation
