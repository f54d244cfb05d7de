/*
 * Checks the menu's drawing helpers against pixels and numbers: rectangle blending and its
 * clipping, the dim towards cold blue, the box layout taken from a menu's rows, the cursor drawn
 * either as a bar or as a half-size marker sprite, the colours of values and binding slots, and
 * the mapping from native coordinates into a larger canvas. The fixture builds the model in SetUp
 * and reads values from a MapBindings, so a test can change a binding before laying out the box
 * and see that row widen it.
 */
#include <gtest/gtest.h>

#include "map_bindings.h"
#include "presentation/menu/menu_colours.h"
#include "presentation/menu/menu_drawing.h"
#include "support/frame_pixels.h"

namespace vardoke::presentation {
namespace {

using testkit::grey_frame;
using testkit::pixel;

class MenuDrawing : public ::testing::Test {
 protected:
  void SetUp() override { build_menu_model(model); }
  // Returns the same menu so a layout call can take the opened screen inline.
  Menu& open(const std::string& screen) {
    menu.open(screen);
    return menu;
  }
  MenuModel model;
  MapBindings bindings;
  // Declared after model and bindings because members are built in declaration order, so the menu
  // gets both already constructed.
  Menu menu{model, bindings};
};

TEST(BlendRect, FormulaAndClipping) {
  FrameBuffer f = grey_frame(100);
  // Only columns and rows 0 to 4 lie inside the frame; with alpha 60 the old colour weighs 195 of
  // 255, so red becomes (15300 + 19500) / 255 = 136.
  blend_rect(f, ViewRect{-5, -5, 10, 10}, formats::Rgb{255, 0, 30}, 60);
  EXPECT_EQ((formats::Rgb{(60 * 255 + 195 * 100) / 255, (195 * 100) / 255, (60 * 30 + 195 * 100) / 255}), pixel(f, 4, 4));
  // One step past the clipped rectangle the grey is untouched.
  EXPECT_EQ((formats::Rgb{100, 100, 100}), pixel(f, 5, 5));
  blend_rect(f, ViewRect{318, 198, 1000, 1000}, formats::Rgb{0, 0, 0}, 255);  // past the frame: clipped
  EXPECT_EQ((formats::Rgb{0, 0, 0}), pixel(f, 319, 199));
  // Here x plus w is past the range of int; the test only asks that the clip gets through this
  // without the sum wrapping round.
  blend_rect(f, ViewRect{2147483000, 0, 2147483000, 10}, formats::Rgb{0, 0, 0}, 255);  // no overflow
}

TEST(DimFrame, TowardsColdBlue) {
  FrameBuffer f = grey_frame(255);
  dim_frame(f);
  // Each channel becomes (7 * old + k) / 17, with k of 80, 110 and 160 for red, green and blue, so
  // white gives 109, 111 and 114.
  EXPECT_EQ((formats::Rgb{(7 * 255 + 80) / 17, (7 * 255 + 110) / 17, (7 * 255 + 160) / 17}), pixel(f, 10, 10));
  FrameBuffer black = grey_frame(0);
  dim_frame(black);
  // On black only k is left: 80 / 17 = 4, 110 / 17 = 6, 160 / 17 = 9.
  EXPECT_EQ((formats::Rgb{4, 6, 9}), pixel(black, 0, 0));
}

TEST_F(MenuDrawing, BoxLayoutOfShortAndLongRows) {
  const MenuBoxLayout quit = menu_box_layout(open("quit"), 320, 200);
  EXPECT_EQ(212, quit.w);  // short rows: the minimum width
  // The three quit rows take 11 pixels each plus 34 for the frame and title, 67 in all, so y is
  // (200 - 67) / 2 = 66 and x is (320 - 212) / 2 = 54.
  EXPECT_EQ(11 * 3 + 34, quit.h);
  EXPECT_EQ((320 - 212) / 2, quit.x);
  EXPECT_EQ((200 - 67) / 2, quit.y);
  EXPECT_EQ(quit.y + 17, quit.title_y);
  EXPECT_EQ(quit.y + 33, quit.first_row_y);
  EXPECT_EQ(quit.x + 24, quit.label_x);
  EXPECT_EQ(quit.x + 212 - 10, quit.value_right);
  // Without a binding row there is no second slot column, so slot 0 ends where the value does.
  EXPECT_EQ(quit.value_right, quit.slot0_right);
  EXPECT_EQ(quit.x + 7, quit.cursor_x);
  bindings.values["key_left"] = "Left,A";
  const MenuBoxLayout keys = menu_box_layout(open("controls_keys"), 320, 200);
  // "Reset to defaults" needs 8*17+34 = 170; a binding row 8*(5+4)+50 + 16 + 80 = 218.
  EXPECT_EQ(218, keys.w);
  // Slot 0 ends 80 + 16 pixels left of the value edge, leaving that room for the second slot.
  EXPECT_EQ(keys.value_right - 80 - 16, keys.slot0_right);
  bindings.values["key_left"] = "Left,A Name Far Too Long For The Box";  // a very long second slot
  const MenuBoxLayout wide = menu_box_layout(menu, 320, 200);
  EXPECT_EQ(312, wide.w);  // never wider than the frame less 8
  // Centred in the 320-wide frame: (320 - 312) / 2 = 4.
  EXPECT_EQ(4, wide.x);
}

TEST_F(MenuDrawing, CursorBarWithoutMarker) {
  open("quit");
  FrameBuffer f = grey_frame(0);
  const MenuBoxLayout box = menu_box_layout(menu, 320, 200);
  const std::vector<formats::Rgb> small_palette(15, formats::Rgb{1, 2, 3});
  const formats::Sprite marker{.width = 16, .height = 16, .kind = formats::kSpriteColour, .data = std::vector<std::uint8_t>(160, 0xFF)};
  draw_menu_overlay(f, menu, SpriteFont{}, false, true, &marker, &small_palette);  // too few colours: the bar
  const int baseline = box.first_row_y;
  // The bar is three columns wide from cursor_x and nine rows tall, from 7 above the baseline to 1
  // below; the checks after the loop look just past each edge.
  for (int y = baseline - 7; y < baseline + 2; ++y) {
    for (int x = box.cursor_x; x < box.cursor_x + 3; ++x) EXPECT_EQ(kMenuHighlight, pixel(f, x, y)) << x << "," << y;
  }
  EXPECT_NE(kMenuHighlight, pixel(f, box.cursor_x + 3, baseline));
  EXPECT_NE(kMenuHighlight, pixel(f, box.cursor_x, baseline + 2));
  EXPECT_NE(kMenuHighlight, pixel(f, box.cursor_x, baseline - 8));
}

TEST_F(MenuDrawing, MarkerAtHalfSizeWithRecolouredEntry) {
  open("quit");
  FrameBuffer f = grey_frame(0);
  const MenuBoxLayout box = menu_box_layout(menu, 320, 200);
  std::vector<formats::Rgb> palette(16, formats::Rgb{9, 9, 9});
  palette[15] = formats::Rgb{200, 100, 50};
  // A 4x4 sprite of colour 5 (planes 0 and 2 set), fully opaque.
  formats::Sprite marker{.width = 4, .height = 4, .kind = formats::kSpriteColour, .data = {}};
  // Five blocks of four bytes, one byte per row: planes 0 to 3, then the mask in block 4; 0xF0
  // sets the four leftmost bits, which is every pixel of a 4-wide row.
  marker.data.assign(4 * 5, 0);
  for (int y = 0; y < 4; ++y) {
    marker.data[static_cast<std::size_t>(0 * 4 + y)] = 0xF0;  // plane 0
    marker.data[static_cast<std::size_t>(2 * 4 + y)] = 0xF0;  // plane 2
    marker.data[static_cast<std::size_t>(4 * 4 + y)] = 0xF0;  // mask
  }
  draw_menu_overlay(f, menu, SpriteFont{}, false, true, &marker, &palette);
  // The marker's top left sits 16 pixels left of the labels and 8 above the first row's baseline.
  const int left = box.label_x - 16;
  const int top = box.first_row_y - 8;
  EXPECT_EQ((formats::Rgb{200, 100, 50}), pixel(f, left, top));      // colour 5 drawn as entry 15
  EXPECT_EQ((formats::Rgb{200, 100, 50}), pixel(f, left + 1, top + 1));
  EXPECT_NE((formats::Rgb{200, 100, 50}), pixel(f, left + 2, top));  // half of 4 is 2 columns
  EXPECT_NE(kMenuHighlight, pixel(f, box.cursor_x, box.first_row_y));  // no bar
}

TEST_F(MenuDrawing, SlotColours) {
  // The row's chosen slot is 1, so only slot 1 on the cursor row takes the highlight.
  MenuRow row{.label = "Left", .value = "Left", .selectable = true, .second = "---", .slot = 1};
  EXPECT_EQ(kMenuHighlight, menu_slot_colour(row, true, 1, "---"));  // the selected slot of the cursor row
  EXPECT_EQ(kMenuValueDim, menu_slot_colour(row, false, 1, "---"));
  EXPECT_EQ(kMenuValue, menu_slot_colour(row, true, 0, "Left"));
  // A row labelled Back and a row that cannot be selected both show their value dimmed; the Aspect
  // row does not.
  EXPECT_EQ(kMenuValueDim, menu_value_colour(MenuRow{.label = "Back", .value = "x"}));
  EXPECT_EQ(kMenuValueDim, menu_value_colour(MenuRow{.label = "Runs", .value = "x", .selectable = false}));
  EXPECT_EQ(kMenuValue, menu_value_colour(MenuRow{.label = "Aspect", .value = "Keep"}));
}

TEST(NativeToContent, ZeroSizeMeansTheWholeCanvas) {
  std::vector<std::uint8_t> pixels;
  const Canvas canvas{&pixels, 1280, 800};
  // A zero size ignores the given offset and maps onto the whole 1280x800 canvas.
  const NativeToContent whole(canvas, ViewRect{50, 60, 0, 0});
  EXPECT_EQ((ViewRect{0, 0, 1280, 800}), whole.rect);
  // The 320x200 native frame maps 4 to 1 on both axes: 160 goes to 640 and 100 to 400.
  EXPECT_EQ(640, whole.x(160));
  EXPECT_EQ(400, whole.y(100));
  const NativeToContent part(canvas, ViewRect{160, 0, 960, 600});
  // With the 960-wide part at x 160, native 33 goes to 160 + 31680 / 320 = 259.
  EXPECT_EQ(160 + 960 * 33 / 320, part.x(33));
  // A width takes no offset: 960 * 80 / 320 = 240.
  EXPECT_EQ(240, part.w(80));
}

}  // namespace
}  // namespace vardoke::presentation
