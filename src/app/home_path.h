#pragma once
#include <string>

namespace vardoke::app {

// A leading "~" followed by "/" or "\", or a lone "~", becomes the home folder (HOME, else
// USERPROFILE); other texts, or an empty home, come back unchanged.
std::string expand_home_path(const std::string& text);

// The folder for bug reports chosen in the settings; empty when none was.
std::string& bug_report_dir_override();

}  // namespace vardoke::app
