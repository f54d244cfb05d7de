#pragma once
// The title menu's "Continue": the quick save read with the save checks. A save that does not load
// is said twice, on stderr as "save: not loaded: FILE: reason" and on the menu's notice line as
// "Save not loaded: reason", so that the row never does nothing without a word.
#include <filesystem>
#include <optional>

#include "presentation/level/save_state.h"
#include "presentation/menu/menu.h"

namespace vardoke::presentation {

// The save to continue from, or nothing after saying why (also when no save folder is known).
[[nodiscard]] std::optional<SaveState> continue_from_quick_save(const std::filesystem::path& path, Menu& menu);

}  // namespace vardoke::presentation
