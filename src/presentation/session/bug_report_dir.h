#pragma once
// The parent folder of bug reports, also where the descent's widescreen screenshots go.
#include <string>

namespace vardoke::presentation {

// VARDOKE_BUG_DIR (a leading "~" is the home folder) when set and not empty; else HOME/vardoke/
// bug_reports; else "bug_reports" in the working folder.
std::string resolve_bug_report_dir();

}  // namespace vardoke::presentation
