/*
 * Picks the note for the apply prompt. The title menu always shows one, the next-launch note only
 * when nothing needs a rebuild, whereas the pauses can show none.
 */
#include "presentation/menu/apply_notes.h"

namespace vardoke::presentation {

std::string title_apply_note(bool any_rebuild, bool any_next_launch) {
  return any_next_launch && !any_rebuild ? kNoteNextLaunch : kNoteApplyNow;
}

std::string pause_apply_note(bool any_rebuild, bool any_next_launch) {
  if (any_rebuild) return kNoteApplyNow;
  return any_next_launch ? kNoteNextLaunch : "";
}

}  // namespace vardoke::presentation
