/*
 * Keeps the flag that says whether controller buttons go to gameplay or to the menus in one
 * file-local variable, which starts at gameplay.
 */
#include "presentation/input/pad_focus.h"

namespace vardoke::presentation {
namespace {

bool gameplay_focus = true;

}  // namespace

void set_pad_gameplay_focus(bool gameplay) { gameplay_focus = gameplay; }
bool pad_gameplay_focus() { return gameplay_focus; }

}  // namespace vardoke::presentation
