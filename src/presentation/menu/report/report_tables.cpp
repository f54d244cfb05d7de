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

}  // namespace

std::string_view suspect_function(int internal_level) {
  if (internal_level < 1 || internal_level > static_cast<int>(kSuspects.size())) return "(unknown)";
  return kSuspects[static_cast<std::size_t>(internal_level - 1)];
}

}  // namespace vardoke::presentation
