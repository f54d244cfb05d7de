/*
 * Edits controller bindings held as lists of names, one list per action. assign_in_group does the
 * basic move of a name between lists. assign_pad_binding builds the jump, attack and pause group
 * and a one-list back group from a layout's strings, then edits a copy of them. After that it
 * repairs back, lets confirm follow jump and checks the result with pad_layout_valid before
 * writing the layout. Every check works on the split name lists, so the layout strings are only
 * rebuilt with join_binding_names at the end.
 */
#include "presentation/menu/binding_edits.h"

#include <algorithm>
#include <utility>

#include "presentation/input/binding_names.h"

namespace vardoke::presentation {
namespace {

// Gives the list's size when the name is absent, so callers use it only after list_contains has
// found the name.
std::ptrdiff_t position_of(const NameList& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) - list.begin();
}

}  // namespace

bool assign_in_group(std::vector<NameList>& group, std::size_t index, int slot, const std::string& name) {
  if (index >= group.size() || slot < 0 || slot > 1 || name.empty()) return false;
  NameList& target = group[index];
  const auto at = static_cast<std::size_t>(slot);
  // `at` may equal the size, which means append, but may never lie beyond it.
  if (at > target.size()) return false;
  if (list_contains(target, name)) {
    const auto p = static_cast<std::size_t>(position_of(target, name));
    // The name already in this list moves into the slot by a swap. When `at` is the append
    // position and the name is already present, nothing changes and true is returned.
    if (at < target.size() && p != at) std::swap(target[p], target[at]);
    return true;
  }
  // Empty when appending. For example, putting "A" into slot 0 of attack {X} while jump holds
  // {A,B} displaces X, jump becomes {X,B} and attack becomes {A}.
  const std::string displaced = at < target.size() ? target[at] : std::string();
  for (std::size_t i = 0; i < group.size(); ++i) {
    NameList& other = group[i];
    if (i == index || !list_contains(other, name)) continue;
    // The other list takes the displaced name in the spot where the moved name stood, so its
    // length and order stay the same.
    if (!displaced.empty()) {
      other[static_cast<std::size_t>(position_of(other, name))] = displaced;
    } else {
      // Lists checked earlier in the loop may already have changed when this returns false, so the
      // group must be thrown away.
      if (other.size() == 1) return false;
      std::erase(other, name);
    }
  }
  if (at < target.size()) {
    target[at] = name;
  } else {
    target.push_back(name);
  }
  return true;
}

bool bindings_disjoint(const std::vector<NameList>& group) {
  for (std::size_t i = 0; i < group.size(); ++i) {
    // Checked for every i, the last list included, because the outer loop covers them all.
    if (group[i].empty()) return false;
    for (std::size_t j = i + 1; j < group.size(); ++j) {
      for (const std::string& name : group[i]) {
        if (list_contains(group[j], name)) return false;
      }
    }
  }
  return true;
}

bool pad_layout_valid(const std::string& jump, const std::string& attack, const std::string& confirm,
                      const std::string& back, const std::string& pause) {
  // Confirm is not in the first group, so it may share buttons with jump; it is checked only
  // against back.
  return bindings_disjoint({split_binding_names(jump), split_binding_names(attack), split_binding_names(pause)}) &&
         bindings_disjoint({split_binding_names(confirm), split_binding_names(back)});
}

bool repair_back_binding(NameList& back, const NameList& old_jump, const NameList& new_jump) {
  std::string lost;
  for (const std::string& name : old_jump) {
    // When jump lost several names, the last one found is used.
    if (!list_contains(new_jump, name)) lost = name;
  }
  for (std::size_t i = 0; i < back.size();) {
    if (!list_contains(new_jump, back[i])) {
      ++i;
    } else if (lost.empty() || list_contains(back, lost)) {
      back.erase(back.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      // Example: old jump {A}, new jump {B} and back {B} give lost A, so back becomes {A}.
      back[i++] = lost;
    }
  }
  return !back.empty();
}

bool assign_pad_binding(options::ButtonLayout& layout, const std::string& key, int slot, const std::string& name) {
  std::vector<NameList> group{split_binding_names(layout.jump), split_binding_names(layout.attack),
                              split_binding_names(layout.pause)};
  std::vector<NameList> back{split_binding_names(layout.back)};
  const NameList old_jump = group[0];
  if (key == "pad_back") {
    if (list_contains(group[0], name)) {
      const int p = static_cast<int>(position_of(group[0], name));
      const auto at = static_cast<std::size_t>(slot);
      // A negative slot or one past back's end leaves displaced empty, and the edit is refused,
      // because jump cannot simply give the name up.
      const std::string displaced = slot >= 0 && at < back[0].size() ? back[0][at] : std::string();
      // Jump takes back's old button at the position where the name stood in jump, then back takes
      // the name.
      if (displaced.empty() || !assign_in_group(group, 0, p, displaced)) return false;
    }
    if (!assign_in_group(back, 0, slot, name)) return false;
  } else if (key == "pad_jump" || key == "pad_attack" || key == "pad_pause") {
    const std::size_t index = key == "pad_jump" ? 0 : key == "pad_attack" ? 1 : 2;
    if (!assign_in_group(group, index, slot, name)) return false;
    // Refused when back would end up with no button at all.
    if (!repair_back_binding(back[0], old_jump, group[0])) return false;
  } else {
    return false;
  }
  options::ButtonLayout edited(join_binding_names(group[0]), join_binding_names(group[1]), layout.confirm,
                           join_binding_names(back[0]), join_binding_names(group[2]));
  bool confirm_meets_back = false;
  for (const std::string& c : split_binding_names(layout.confirm)) confirm_meets_back |= list_contains(back[0], c);
  // Confirm is reset to the whole jump binding whenever jump changed, or whenever confirm would
  // overlap the new back.
  if (edited.jump != layout.jump || confirm_meets_back) edited.confirm = edited.jump;
  if (!pad_layout_valid(edited.jump, edited.attack, edited.confirm, edited.back, edited.pause)) return false;
  // Reached only after validation, so a refused edit leaves the caller's layout untouched.
  layout = std::move(edited);
  return true;
}

}  // namespace vardoke::presentation
