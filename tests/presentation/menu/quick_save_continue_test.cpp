// The title menu's "Continue" with a quick save that does not load: the row says why on the menu's
// notice line and on stderr instead of doing nothing; driven through a menu without a window.
#include "presentation/menu/quick_save_continue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "map_bindings.h"
#include "presentation/menu/menu_colours.h"
#include "presentation/menu/menu_drawing.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

namespace fs = std::filesystem;

class QuickSaveContinue : public ::testing::Test {
 protected:
  void SetUp() override {
    build_menu_model(model);
    menu.open("main");
    // The cursor onto "Continue", as the player's Down key puts it.
    while (menu.current_item() != nullptr && menu.current_item()->action != "continue") menu.move(1);
    ASSERT_NE(menu.current_item(), nullptr);
  }
  MenuModel model;
  MapBindings bindings;
  fs::path save_path;
  std::optional<SaveState> loaded;
  Menu menu{model, bindings, {{"continue", [this] { loaded = continue_from_quick_save(save_path, menu); }}}};
};

TEST_F(QuickSaveContinue, ASaveThatDoesNotLoadIsSaidOnTheMenuAndOnStderr) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string why;  // empty: the reader's own words, checked for their form only
  } cases[] = {
      {"missing", [](const fs::path&) {}, "not found"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder, not a file"},
      {"too large", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(256 * 1024 + 1, 'x'); },
       "262145 bytes, more than the 262144-byte limit for a save"},
      {"junk", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "not a save at all"; }, ""},
      {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::binary).flush(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    save_path = dir.path() / "quicksave.sav";
    c.make(save_path);
    loaded.reset();
    testing::internal::CaptureStderr();
    EXPECT_EQ(menu.activate(), "continue");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    const std::string head = "save: not loaded: " + save_path.string() + ": ";
    ASSERT_EQ(err.rfind(head, 0), 0u) << err;
    ASSERT_EQ(err.find('\n'), err.size() - 1) << err;
    const std::string why = err.substr(head.size(), err.size() - head.size() - 1);
    EXPECT_FALSE(why.empty());
    if (!c.why.empty()) {
      EXPECT_EQ(why, c.why);
    }
    EXPECT_EQ(menu.notice(), "Save not loaded: " + why);
    // The next key takes the line away.
    menu.move(1);
    EXPECT_EQ(menu.notice(), "");
    menu.move(-1);
  }
}

TEST_F(QuickSaveContinue, NoSaveFolderIsSaidToo) {
  save_path.clear();
  testing::internal::CaptureStderr();
  menu.activate();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "save: not loaded: no folder for the quick save\n");
  EXPECT_EQ(menu.notice(), "Save not loaded: no save folder");
  EXPECT_FALSE(loaded);
}

FrameBuffer black_frame() {
  FrameBuffer f;
  for (std::size_t i = 0; i < f.rgba.size(); ++i) f.rgba[i] = i % 4 == 3 ? 255 : 0;
  return f;
}

// The notice is a strip under the box, drawn by the menu's own painter; without one nothing changes.
TEST_F(QuickSaveContinue, TheNoticeIsAStripUnderTheBox) {
  FrameBuffer plain = black_frame();
  draw_menu_overlay(plain, menu, SpriteFont{}, false, true);
  menu.set_notice("Save not loaded: not found");
  FrameBuffer noted = black_frame();
  draw_menu_overlay(noted, menu, SpriteFont{}, false, true);
  const MenuBoxLayout box = menu_box_layout(menu, noted.width, noted.height);
  const ViewRect strip = menu_notice_rect(box, noted.width, noted.height);
  EXPECT_GE(strip.y, box.y + box.h);
  EXPECT_LE(strip.y + strip.h, noted.height);
  const auto at = [](const FrameBuffer& f, int x, int y) {
    return f.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)) * 4u + 2u];
  };
  EXPECT_EQ(at(plain, strip.x + 1, strip.y + 1), 0);
  EXPECT_GT(at(noted, strip.x + 1, strip.y + 1), 0);
  for (int y = 0; y < noted.height; ++y) {
    if (y >= strip.y && y < strip.y + strip.h) continue;
    EXPECT_EQ(at(plain, 1, y), at(noted, 1, y)) << y;
  }
}

// A reason longer than the strip is wrapped at its blanks, so that it reads whole.
TEST(NoticeLines, WrapsAtBlanksSoTheWholeReasonReads) {
  const struct {
    std::string notice;
    int chars;
    std::vector<std::string> lines;
  } cases[] = {
      {"Save not loaded: not found", 38, {"Save not loaded: not found"}},
      {"Save not loaded: damaged or cut short (entity lists)", 38,
       {"Save not loaded: damaged or cut short", "(entity lists)"}},
      {"Save not loaded: 262145 bytes, more than the 262144-byte limit for a save", 38,
       {"Save not loaded: 262145 bytes, more", "than the 262144-byte limit for a save"}},
      {"one two three", 7, {"one two", "three"}},
      {"one  two", 3, {"one", "two"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"ab\xC3\xA9xyz", 3, {"ab", "\xC3\xA9x", "yz"}},  // a letter's two bytes stay together
      {"aaa bbb ccc ddd", 4, {"aaa", "bbb", "c..."}},
      {"aaaa bbbb cccc dddd", 6, {"aaaa", "bbbb", "ccc..."}},
      {"", 38, {}},
      {"anything", 0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(notice_lines(c.notice, c.chars), c.lines) << c.notice << " / " << c.chars;
  EXPECT_EQ(notice_line_chars(320), 38);
}

// The strip grows by a text line for each line of the notice and stays inside the frame.
TEST_F(QuickSaveContinue, TheStripHoldsEveryLineOfTheNotice) {
  const MenuBoxLayout box = menu_box_layout(menu, 320, 200);
  for (int lines = 1; lines <= kNoticeMaxLines; ++lines) {
    const ViewRect strip = menu_notice_rect(box, 320, 200, lines);
    EXPECT_EQ(strip.h, kNoticeHeight + (lines - 1) * kNoticeLineStep);
    EXPECT_GE(strip.y, 0);
    EXPECT_LE(strip.y + strip.h, 200);
    EXPECT_LE(strip.y + kNoticeBaseline + (lines - 1) * kNoticeLineStep, strip.y + strip.h);
  }
  EXPECT_EQ(menu_notice_rect(box, 320, 200, 0), menu_notice_rect(box, 320, 200, 1));

  // Drawn: the strip of a two-line reason is taller than that of a one-line one, by a line.
  const auto strip_rows = [&](const std::string& notice) {
    menu.set_notice(notice);
    FrameBuffer f = black_frame();
    draw_menu_overlay(f, menu, SpriteFont{}, false, true);
    int rows = 0;
    for (int y = box.y + box.h; y < f.height; ++y) {
      rows += f.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + 5u) * 4u + 2u] > 0 ? 1 : 0;
    }
    return rows;
  };
  EXPECT_EQ(strip_rows("Save not loaded: damaged or cut short (entity lists)"),
            strip_rows("Save not loaded: not found") + kNoticeLineStep);
}

TEST(FittedNotice, CutsWithAnEllipsisAndKeepsWholeCharacters) {
  EXPECT_EQ(fitted_notice("Save not loaded: not found", 40), "Save not loaded: not found");
  EXPECT_EQ(fitted_notice("Save not loaded: not found", 12), "Save not ...");
  EXPECT_EQ(fitted_notice("abcdef", 3), "");
  EXPECT_EQ(fitted_notice("ab\xC3\xA9xyz", 6), "ab...");  // the two bytes of one letter go together
}

}  // namespace
}  // namespace vardoke::presentation
