#include <gtest/gtest.h>

#include "map_bindings.h"
#include "presentation/menu/dialog_drawing.h"
#include "presentation/menu/menu_view.h"
#include "support/frame_pixels.h"

namespace vardoke::presentation {
namespace {

using testkit::grey_frame;
using testkit::pixel;

StagedChange change(const char* label, const char* from, const char* to) {
  StagedChange c;
  c.key = label;
  c.label = label;
  c.from = from;
  c.to = to;
  return c;
}

TEST(ConfirmDialogDrawing, EmptyDialogIsTheSmallestBox) {
  ConfirmDialog dialog;
  dialog.ask("Exit game?", [] {});
  EXPECT_EQ(240, dialog_width(dialog));
  FrameBuffer f = grey_frame(90);
  draw_confirm_dialog(f, dialog, SpriteFont{}, false, false);
  const formats::Rgb grey{90, 90, 90};
  // 240x48 at (40, 76).
  EXPECT_NE(grey, pixel(f, 40, 76));
  EXPECT_NE(grey, pixel(f, 279, 123));
  EXPECT_EQ(grey, pixel(f, 39, 76));
  EXPECT_EQ(grey, pixel(f, 280, 123));
  EXPECT_EQ(grey, pixel(f, 40, 124));
  // The chosen (left) button is highlighted at bx = 76 on the button row y + 26.
  const formats::Rgb box = pixel(f, 60, 110);
  EXPECT_NE(box, pixel(f, 76, 102));
  EXPECT_NE(box, pixel(f, 155, 113));
  EXPECT_EQ(box, pixel(f, 164, 102));  // the right button at 164 is not
  EXPECT_EQ(box, pixel(f, 75, 102));
}

TEST(ConfirmDialogDrawing, LinesWidthsAndOverflow) {
  EXPECT_EQ("Upscaler:  OmniScale -> MMPX", change_line(change("Upscaler", "OmniScale", "MMPX")));
  ConfirmDialog dialog;
  dialog.open_changes("Apply changes?", {change("Upscaler", "OmniScale", "MMPX")}, "note");
  EXPECT_EQ(8 * 28 + 24, dialog_width(dialog));  // the line has 28 characters
  // The note is a line of the box too: the longest of lines and note sets the width, 240 at least.
  const std::pair<const char*, int> notes[] = {
      {"Takes effect on next launch.", 8 * 28 + 24}, {"Apply settings now.", 8 * 28 + 24},
      {"A note much longer than every change line.", 304}};
  for (const auto& [note, width] : notes) {
    dialog.open_changes("Apply changes?", {change("Upscaler", "OmniScale", "MMPX")}, note);
    EXPECT_EQ(width, dialog_width(dialog)) << note;
  }
  dialog.open_changes("Apply changes?", {change("Size", "2", "4")}, "Takes effect on next launch.");
  EXPECT_EQ(8 * 28 + 24, dialog_width(dialog));
  dialog.open_changes("Apply changes?", {change("Size", "2", "4")}, "Apply settings now.");
  EXPECT_EQ(240, dialog_width(dialog));
  std::vector<StagedChange> many;
  for (int i = 0; i < 14; ++i) many.push_back(change("Some long setting name", "a value", "another value"));
  dialog.open_changes("Apply changes?", many, "");
  const std::vector<std::string> lines = dialog_lines(dialog);
  ASSERT_EQ(12u, lines.size());
  EXPECT_EQ("... and 3 more", lines.back());
  EXPECT_EQ(304, dialog_width(dialog));  // clamped
  many.resize(12);
  dialog.open_changes("Apply changes?", many, "");
  EXPECT_EQ(12u, dialog_lines(dialog).size());  // twelve still fit
  EXPECT_EQ(change_line(many.back()), dialog_lines(dialog).back());
}

// The dialog covers the menu while it is open; the pauses dim, the title does not.
TEST(MenuView, DialogOverMenuAndDimming) {
  MenuModel model;
  build_menu_model(model);
  MapBindings bindings;
  Menu menu(model, bindings);
  ConfirmDialog dialog;
  const SpriteFont font;
  MenuView pause(menu, dialog, font, true);
  MenuView title(menu, dialog, font, false);
  EXPECT_FALSE(pause.has_items());
  FrameBuffer untouched = grey_frame(90);
  pause.draw_native(untouched, false);  // closed: nothing at all
  EXPECT_EQ((formats::Rgb{90, 90, 90}), pixel(untouched, 0, 0));
  menu.open("quit");
  EXPECT_TRUE(pause.has_items());
  FrameBuffer dimmed = grey_frame(90);
  pause.draw_native(dimmed, false);
  EXPECT_NE((formats::Rgb{90, 90, 90}), pixel(dimmed, 0, 0));
  FrameBuffer bright = grey_frame(90);
  title.draw_native(bright, false);
  EXPECT_EQ((formats::Rgb{90, 90, 90}), pixel(bright, 0, 0));
  EXPECT_NE((formats::Rgb{90, 90, 90}), pixel(bright, 160, 100));  // the box
  dialog.ask("Exit game?", [] {});
  EXPECT_TRUE(title.confirm_open());
  FrameBuffer asked = grey_frame(90);
  title.draw_native(asked, false);
  EXPECT_EQ((formats::Rgb{90, 90, 90}), pixel(asked, 160, 70));  // the menu box reached up here, the dialog does not
}

}  // namespace
}  // namespace vardoke::presentation
