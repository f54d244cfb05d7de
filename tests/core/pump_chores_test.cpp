// The main thread's chores between frames: run in the order added, each until it is removed.
#include <gtest/gtest.h>

#include <string>

#include "core/pump_chores.h"

namespace vardoke::core {
namespace {

void note(void* owner) { *static_cast<std::string*>(owner) += '.'; }
void mark(void* owner) { *static_cast<std::string*>(owner) += '!'; }

TEST(PumpChores, RunInOrderUntilRemovedAndRefuseBeyondTheirPlaces) {
  std::string a = "a";
  std::string b = "b";
  ASSERT_TRUE(add_pump_chore(note, &a));
  ASSERT_TRUE(add_pump_chore(mark, &b));
  ASSERT_TRUE(add_pump_chore(note, &b));
  run_pump_chores();
  EXPECT_EQ(a, "a.");
  EXPECT_EQ(b, "b!.");
  remove_pump_chore(mark, &b);
  remove_pump_chore(mark, &b);  // twice: nothing more goes
  run_pump_chores();
  EXPECT_EQ(a, "a..");
  EXPECT_EQ(b, "b!..");
  std::string c[3];
  int added = 0;
  for (std::string& s : c) added += add_pump_chore(note, &s) ? 1 : 0;
  EXPECT_EQ(added, 2);  // four places in all
  run_pump_chores();
  EXPECT_EQ(c[0] + "|" + c[1] + "|" + c[2], ".|.|");
  for (std::string& s : c) remove_pump_chore(note, &s);
  remove_pump_chore(note, &a);
  remove_pump_chore(note, &b);
  run_pump_chores();
  EXPECT_EQ(a, "a...");
}

}  // namespace
}  // namespace vardoke::core
