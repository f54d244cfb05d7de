#pragma once
// The rules of a binding edit: a key serves at most one keyboard action, a controller button at most
// one of jump, attack and pause; the menu's confirm button follows jump, and back never shares a
// button with confirm. Each works on copies the caller keeps only when the edit is accepted.
#include <string>
#include <vector>

#include "options/button_layouts.h"

namespace vardoke::presentation {

using NameList = std::vector<std::string>;

// Puts `name` into slot 0 or 1 of list `index` (slot == size appends). A name another list holds
// trades places with the displaced one, or leaves that list when nothing is displaced; false (the
// group unchanged only in meaning: callers drop it) when that would empty the other list, and for a
// bad index, a slot above 1 or past the append position, or an empty name.
[[nodiscard]] bool assign_in_group(std::vector<NameList>& group, std::size_t index, int slot, const std::string& name);

// No list is empty and no name is in two lists.
bool bindings_disjoint(const std::vector<NameList>& group);

// Jump, attack and pause disjoint; confirm and back disjoint.
bool pad_layout_valid(const std::string& jump, const std::string& attack, const std::string& confirm,
                      const std::string& back, const std::string& pause);

// After an edit of jump, attack and pause: back's names that jump now holds give way to the button
// jump lost, or leave. True when back keeps a name.
[[nodiscard]] bool repair_back_binding(NameList& back, const NameList& old_jump, const NameList& new_jump);

// One captured button into slot 0 or 1 of "pad_jump", "pad_attack", "pad_pause" or "pad_back"; the
// layout takes the result only when it is valid. "pad_confirm" and other keys are refused.
[[nodiscard]] bool assign_pad_binding(options::ButtonLayout& layout, const std::string& key, int slot,
                                      const std::string& name);

}  // namespace vardoke::presentation
