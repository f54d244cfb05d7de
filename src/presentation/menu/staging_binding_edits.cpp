// The binding rows of the option screens: captured keys and buttons, the second slot dropped, and the
// reset actions, each staged key by key like any other setting.
#include "presentation/input/binding_names.h"
#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_bindings.h"
#include "presentation/menu/binding_edits.h"
#include "presentation/menu/staging_bindings.h"

namespace vardoke::presentation {

// Reads each pad row's staged text into its layout field through the row's member pointer; a key
// that was never staged gives an empty field.
options::ButtonLayout StagingBindings::staged_layout() const {
  options::ButtonLayout layout;
  for (const options::PadKeyRow& row : options::pad_key_rows()) layout.*row.layout = staged_or(row.key, "");
  return layout;
}

// Stages only the fields that differ, so an unchanged row adds no record to the change log.
void StagingBindings::stage_layout(const options::ButtonLayout& layout) {
  for (const options::PadKeyRow& row : options::pad_key_rows()) {
    if (layout.*row.layout != staged_or(row.key, "")) stage(row.key, layout.*row.layout);
  }
}

bool StagingBindings::assign_binding(const std::string& key, int slot, const std::string& name) {
  // A pad key is assigned on the whole staged layout, and then the rows it changed are staged.
  if (key.size() > 3 && key.starts_with("pad_")) {
    options::ButtonLayout layout = staged_layout();
    if (!assign_pad_binding(layout, key, slot, name)) return false;
    stage_layout(layout);
    return true;
  }
  // A keyboard key: every row of the key table is split into the group, so assign_in_group sees
  // the other rows' names, and then each row whose joined text changed is staged.
  const auto& rows = key_config_rows();
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (rows[index].settings_key != key) continue;
    std::vector<NameList> group;
    for (const KeyConfigRow& row : rows) group.push_back(split_binding_names(get(std::string(row.settings_key))));
    if (!assign_in_group(group, index, slot, name)) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string row_key(rows[i].settings_key);
      const std::string joined = join_binding_names(group[i]);
      if (joined != get(row_key)) stage(row_key, joined);
    }
    return true;
  }
  // A key in neither table goes to the base bindings.
  return MenuBindings::assign_binding(key, slot, name);
}

void StagingBindings::drop_second_binding(const std::string& key) {
  const auto row = options::find_pad_key(key);
  // A pad row other than pad_confirm keeps only its first name; with fewer than two names there is
  // nothing to drop.
  if (row && key != "pad_confirm") {
    const NameList names = split_binding_names(staged_or(key, ""));
    if (names.size() < 2) return;
    options::ButtonLayout layout = staged_layout();
    layout.*row->layout = names.front();
    // Confirm is set to jump's remaining single name as well.
    if (key == "pad_jump") layout.confirm = layout.jump;
    stage_layout(layout);
    return;
  }
  // Here only pad_confirm and the pad_ keys with no row remain, and they are left alone.
  if (key.starts_with("pad_")) return;
  MenuBindings::drop_second_binding(key);
}

bool StagingBindings::run_action(const std::string& action) {
  if (action == "reset_controls") {
    reset_pad();
    reset_keys();
  } else if (action == "reset_pad") {
    reset_pad();
  } else if (action == "reset_keys") {
    reset_keys();
  } else {
    return false;
  }
  return true;
}

void StagingBindings::reset_pad() {
  // Restores the layout named by button_layout, which load sets from the device class; an unknown
  // name stages nothing.
  if (const auto row = options::find_button_layout(button_layout)) stage_layout(options::ButtonLayout(*row));
}

void StagingBindings::reset_keys() {
  for (const KeyConfigRow& row : key_config_rows()) {
    const std::string key(row.settings_key);
    const std::string defaults = join_binding_names(default_key_names(row.action));
    // Only the rows that differ from their defaults are staged.
    if (defaults != get(key)) stage(key, defaults);
  }
}

}  // namespace vardoke::presentation
