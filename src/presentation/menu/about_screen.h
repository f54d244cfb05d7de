#pragma once
// The about screen's read-outs: what this build is, filled into the model once when the title menu
// is built.
#include <string>
#include <vector>

#include "presentation/menu/menu_model.h"

namespace vardoke::presentation {

struct BuildInfo {
  std::string version;
  std::string build;     // source revision and build time
  std::string platform;
  std::string arch;
  std::string extra;     // the caller's runtime line, e.g. "SDL 2.30.0"
  std::vector<std::string> features;
};

// The columns of one read-out row and the rows the screen has.
inline constexpr std::size_t kAboutColumns = 34;
inline constexpr std::size_t kAboutRows = 12;

BuildInfo make_build_info(const std::string& extra);
// Appends the text's words as lines of at most 34 characters; longer words are cut.
void wrap_about_text(std::vector<std::string>& out, const std::string& text);
// Name and version, build, platform, features, the description and the game-files note; at most 12.
std::vector<std::string> about_lines(const BuildInfo& info);
// Gives the "about" screen's read-outs the lines in order and removes the read-outs left empty.
void fill_about_readouts(MenuModel& model, const std::vector<std::string>& lines);

}  // namespace vardoke::presentation
