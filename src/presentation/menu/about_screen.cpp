/*
 * Builds the about screen's text. make_build_info gathers the version, build id, platform,
 * architecture and features. about_lines turns them into lines wrapped to 34 columns and caps them
 * at 12 rows. fill_about_readouts writes those lines into the model's "readout" items in order.
 */
#include "presentation/menu/about_screen.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "options/version.h"

namespace vardoke::presentation {

namespace {

// Chosen by the compiler's predefined target macros; on other targets it is empty and about_lines
// leaves it out.
const char* compiled_arch() {
#if defined(__x86_64__) || defined(_M_X64)
  return "x86-64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  return "arm64";
#elif defined(__i386__) || defined(_M_IX86)
  return "x86";
#else
  return "";
#endif
}

}  // namespace

BuildInfo make_build_info(const std::string& extra) {
  return BuildInfo{options::kVersion, options::build_id(), "Linux", compiled_arch(), extra, {"MT-32", "MIDI out"}};
}

void wrap_about_text(std::vector<std::string>& out, const std::string& text) {
  std::istringstream words(text);
  std::string line;
  for (std::string word; words >> word;) {
    // A word longer than 34 flushes the open line, then is cut into 34-character pieces. Example:
    // an 80-character word gives lines of 34 and 34, and its last 12 characters join what follows.
    while (word.size() > kAboutColumns) {
      if (!line.empty()) out.push_back(std::exchange(line, std::string()));
      out.push_back(word.substr(0, kAboutColumns));
      word.erase(0, kAboutColumns);
    }
    // Nothing is left when the word's length was a multiple of 34.
    if (word.empty()) continue;
    if (line.empty()) {
      line = word;
    } else if (line.size() + 1 + word.size() <= kAboutColumns) {
      line += ' ' + word;
    } else {
      // The full line is emitted and the word starts the next one.
      out.push_back(std::exchange(line, word));
    }
  }
  if (!line.empty()) out.push_back(line);
}

std::vector<std::string> about_lines(const BuildInfo& info) {
  std::vector<std::string> out;
  wrap_about_text(out, "Vardoke " + info.version);
  wrap_about_text(out, "Build " + info.build);
  std::string platform = info.platform;
  if (!info.arch.empty()) platform += " " + info.arch;
  if (!info.extra.empty()) platform += ", " + info.extra;
  wrap_about_text(out, platform);
  if (!info.features.empty()) {
    std::string features = "Features: " + info.features.front();
    for (std::size_t i = 1; i < info.features.size(); ++i) features += ", " + info.features[i];
    wrap_about_text(out, features);
  }
  wrap_about_text(out, "A native engine recreation of Flintvale (1991, Korva).");
  wrap_about_text(out, "Requires your own game files.");
  // Lines past the twelfth are dropped from the end.
  if (out.size() > kAboutRows) out.resize(kAboutRows);
  return out;
}

void fill_about_readouts(MenuModel& model, const std::vector<std::string>& lines) {
  MenuScreen* about = model.find("about");
  if (!about) return;
  std::size_t next = 0;
  for (MenuItem& item : about->items) {
    // Extra lines with no read-out left are ignored; read-outs past the last line keep their
    // label.
    if (item.kind == "readout" && next < lines.size()) item.label = lines[next++];
  }
  // Read-outs that end up with an empty label are removed, so the screen shows no blank rows.
  std::erase_if(about->items, [](const MenuItem& item) { return item.kind == "readout" && item.label.empty(); });
}

}  // namespace vardoke::presentation
