#pragma once
// What the menu tool prints: the open screen with its rows, the open dialog, and the whole model.
#include <cstdio>

#include "menu_owner.h"

namespace vardoke::tools {

// "screen: ID", then a line per row: "> " on the cursor row (else two blanks), the label, " = value"
// and " / second slot" where the row has them; then the open dialog, "dialog: TITLE", its change
// lines, "note: ..." and the highlighted button; then what the title would do next.
void print_menu_state(std::FILE* out, const MenuOwner& owner);

// "screen ID COUNT" for every screen, each followed by its items, one line each.
void dump_menu_model(std::FILE* out, const presentation::MenuModel& model);

}  // namespace vardoke::tools
