#pragma once
// The note under "Apply changes?", from the tiers of the staged changes. The title menu's note asks
// to apply whenever nothing waits for the next launch alone; the pauses say nothing when every change
// already took effect.
#include <string>

namespace vardoke::presentation {

inline constexpr const char* kApplyNowNote = "Apply settings now.";
inline constexpr const char* kNextLaunchNote = "Saved - takes effect on next launch.";

std::string title_apply_note(bool any_rebuild, bool any_next_launch);
std::string pause_apply_note(bool any_rebuild, bool any_next_launch);

}  // namespace vardoke::presentation
