/*
 * Checks ConfirmDialog's two uses: ask for a yes/no question with a callback, and open_changes for
 * a list of changes with a note. It also checks the notes chosen from the rebuild and next-launch
 * flags. Both openings select the left button. close hides the dialog and drops on_yes but keeps
 * title and note, and ask clears the changes and note.
 */
#include "presentation/menu/confirm_dialog.h"

#include <gtest/gtest.h>

#include "presentation/menu/apply_notes.h"

namespace vardoke::presentation {
namespace {

TEST(ConfirmDialog, ChangeListsAndQuestions) {
  ConfirmDialog d;
  EXPECT_FALSE(d.open);
  EXPECT_TRUE(d.left_selected);
  EXPECT_FALSE(d.question);
  // yes stays 0 because neither callback is ever run.
  int yes = 0;
  d.ask("Exit game?", [&yes] { ++yes; });
  EXPECT_TRUE(d.open && d.question && d.left_selected);
  ASSERT_TRUE(d.on_yes);
  d.left_selected = false;
  d.open_changes("Apply changes?", {{"hd_profile", "Upscaler", "OmniScale", "MMPX"}}, "a note");
  EXPECT_TRUE(d.open && !d.question && d.left_selected);
  EXPECT_FALSE(d.on_yes);  // a change list never runs a question's answer
  ASSERT_EQ(d.changes.size(), 1u);
  d.close();
  EXPECT_FALSE(d.open);
  EXPECT_EQ(d.title, "Apply changes?");  // kept until the next open
  EXPECT_EQ(d.note, "a note");
  d.ask("Quit to title?", [&yes] { ++yes; });
  EXPECT_TRUE(d.changes.empty());
  EXPECT_TRUE(d.note.empty());
  d.close();
  EXPECT_FALSE(d.on_yes);
  EXPECT_EQ(yes, 0);
}

TEST(ApplyNotes, TitleAndPauses) {
  // A rebuild gives apply-now on both notes and next-launch alone gives next-launch on both; with
  // neither, the title keeps apply-now and the pause note is empty.
  struct Case {
    bool rebuild;
    bool next;
    const char* title;
    const char* pause;
  } cases[] = {
      {true, true, kNoteApplyNow, kNoteApplyNow},
      {true, false, kNoteApplyNow, kNoteApplyNow},
      {false, true, kNoteNextLaunch, kNoteNextLaunch},
      {false, false, kNoteApplyNow, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(title_apply_note(c.rebuild, c.next), c.title) << c.rebuild << c.next;
    EXPECT_EQ(pause_apply_note(c.rebuild, c.next), c.pause) << c.rebuild << c.next;
  }
}

}  // namespace
}  // namespace vardoke::presentation
