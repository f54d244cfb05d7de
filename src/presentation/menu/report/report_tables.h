#pragma once
// The fixed texts of a bug report: the DOS program's function a report points at for each internal
// level, and the description the form starts from for each tag.
#include <string>
#include <string_view>

namespace vardoke::presentation {

// "(unknown)" outside 1..7.
std::string_view suspect_function(int internal_level);

// The description template of a tag; tags without one of their own share the short template.
const std::string& report_template(std::string_view tag);
// The text is one of the templates (a description the player has not written yet).
bool is_report_template(const std::string& text);

}  // namespace vardoke::presentation
