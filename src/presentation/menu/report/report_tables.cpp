#include "presentation/menu/report/report_tables.h"

#include <array>

namespace vardoke::presentation {

namespace {

// The main loop of each internal level in the DOS program, where a report's hunt starts.
constexpr std::array<std::string_view, 7> kSuspects = {
    "FUN_21f3_006f (Level1_Main)",
    "FUN_23cf_0a20 (Level2_BossMain - T-Rex)",
    "FUN_2276_06f2 (Level3_Main - Dark Woods, displays as L5)",
    "FUN_24cc_02f2 (Level4_BossMain - Triceratops)",
    "FUN_2361_006c (Level5_Main - Icy Land, displays as L3)",
    "FUN_254f_02b5 (Level6_BossMain - Giant)",
    "FUN_25b2_020b (Level7_Main - Volcanic)",
};

struct TagTemplate {
  std::string_view tag;
  std::string text;
};

// Built once and shared; the last row is the short form every other tag takes.
const std::array<TagTemplate, 4>& templates() {
  static const std::array<TagTemplate, 4> rows = {{
      {"collision", "Collided wrong at: ...\nShould have: hit / missed\nRepro: 1. ..."},
      {"visual", "Looks wrong: ...\nWhere: sprite / HUD / palette\nDOS shows: ..."},
      {"gameplay", "What happened: ...\nExpected: ...\nRepro: 1. ..."},
      {"", "What happened: ...\nExpected: ..."},
  }};
  return rows;
}

}  // namespace

const std::string& report_template(std::string_view tag) {
  for (const TagTemplate& row : templates()) {
    if (row.tag == tag) return row.text;
  }
  return templates().back().text;
}

bool is_report_template(const std::string& text) {
  for (const TagTemplate& row : templates()) {
    if (row.text == text) return true;
  }
  return false;
}

std::string_view suspect_function(int internal_level) {
  if (internal_level < 1 || internal_level > static_cast<int>(kSuspects.size())) return "(unknown)";
  return kSuspects[static_cast<std::size_t>(internal_level - 1)];
}

}  // namespace vardoke::presentation
