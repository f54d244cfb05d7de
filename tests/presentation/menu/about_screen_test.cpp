// The about screen's lines: wrapping at 34 columns, the order of the texts and the read-out rows.
#include <gtest/gtest.h>

#include "presentation/menu/about_screen.h"

namespace vardoke::presentation {
namespace {

TEST(AboutText, WrapsWordsAndCutsLongOnes) {
  struct Case {
    std::string text;
    std::vector<std::size_t> sizes;
  };
  // Lines hold at most 34 characters: 70 w's split 34, 34, 2, the 40-character word goes 34 then 6
  // + " cd" = 9, and whitespace alone gives no lines.
  const Case cases[] = {
      {std::string(34, 'w'), {34}},
      {std::string(70, 'w'), {34, 34, 2}},
      {"ab " + std::string(40, 'w') + " cd", {2, 34, 9}},
      {"  \t\n ", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out;
    wrap_about_text(out, c.text);
    std::vector<std::size_t> sizes;
    for (const auto& l : out) sizes.push_back(l.size());
    EXPECT_EQ(sizes, c.sizes) << c.text;
  }
  std::vector<std::string> out;
  // Adding " Flintvale" to the 29-character first line would reach 39, over 34, so the break falls
  // after "of".
  wrap_about_text(out, "A native engine recreation of Flintvale (1991, Korva).");
  EXPECT_EQ(out, (std::vector<std::string>{"A native engine recreation of", "Flintvale (1991, Korva)."}));
}

TEST(AboutText, LinesInOrder) {
  BuildInfo info{"0.9.11", "abc 2026", "Linux", "x86-64", "SDL 2.30.0", {"MT-32", "MIDI out"}};
  EXPECT_EQ(about_lines(info),
            (std::vector<std::string>{"Vardoke 0.9.11", "Build abc 2026", "Linux x86-64, SDL 2.30.0",
                                      "Features: MT-32, MIDI out", "A native engine recreation of",
                                      "Flintvale (1991, Korva).", "Requires your own game files."}));
  // Without arch and extra the platform line is just "Linux", and with no features that line is
  // dropped, leaving 6.
  info.arch.clear();
  info.extra.clear();
  info.features.clear();
  const auto lines = about_lines(info);
  EXPECT_EQ(lines[2], "Linux");
  EXPECT_EQ(lines.size(), 6u);
  // A 500-character build raises the count from 6 to 12, so the build text is not kept as one
  // line.
  info.build = std::string(500, 'b');
  EXPECT_EQ(about_lines(info).size(), 12u);
  EXPECT_EQ(make_build_info("SDL 1.2.3").extra, "SDL 1.2.3");
  // The features are listed even when the argument is empty.
  EXPECT_EQ(make_build_info("").features, (std::vector<std::string>{"MT-32", "MIDI out"}));
}

TEST(AboutReadouts, FillsAndDropsEmptyRows) {
  MenuModel model;
  build_menu_model(model);
  // The eight texts become labels of rows about0 to about7 in order, the back item stays last, and
  // a model with no screens gains nothing.
  fill_about_readouts(model, {"1", "2", "3", "4", "5", "6", "7", "8"});
  const MenuScreen* about = model.find("about");
  ASSERT_NE(about, nullptr);
  ASSERT_EQ(about->items.size(), 9u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(about->items[static_cast<std::size_t>(i)].id, "about" + std::to_string(i));
    EXPECT_EQ(about->items[static_cast<std::size_t>(i)].label, std::to_string(i + 1));
  }
  EXPECT_EQ(about->items.back().kind, "back");
  MenuModel empty;
  fill_about_readouts(empty, {"x"});
  EXPECT_TRUE(empty.screens.empty());
}

}  // namespace
}  // namespace vardoke::presentation
