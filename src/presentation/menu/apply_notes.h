#pragma once
// The note line of "Apply changes?": what will happen to the changes when the player applies them.
#include <string>

namespace vardoke::presentation {

inline constexpr const char* kNoteApplyNow = "Apply settings now.";
// Said before the player chooses, so it says what Apply will do rather than what has been done.
inline constexpr const char* kNoteNextLaunch = "Takes effect on next launch.";

// The title menu: the next-launch note only when nothing needs a rebuild, else "Apply settings now.".
std::string title_apply_note(bool any_rebuild, bool any_next_launch);
// The pauses: "Apply settings now." for a rebuild, else the next-launch note, else nothing.
std::string pause_apply_note(bool any_rebuild, bool any_next_launch);

}  // namespace vardoke::presentation
