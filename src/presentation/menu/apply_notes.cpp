#include "presentation/menu/apply_notes.h"

namespace vardoke::presentation {

std::string title_apply_note(bool any_rebuild, bool any_next_launch) {
  return any_next_launch && !any_rebuild ? kNextLaunchNote : kApplyNowNote;
}

std::string pause_apply_note(bool any_rebuild, bool any_next_launch) {
  if (any_rebuild) return kApplyNowNote;
  return any_next_launch ? kNextLaunchNote : "";
}

}  // namespace vardoke::presentation
