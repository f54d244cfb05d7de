#pragma once
// The rows of "Apply changes?": each staged change with its menu row's label and the choices' labels,
// the music device and effects pair folded into one sound card row and the pad bindings into one
// button layout row where they match a preset. And the screens the settings flow watches.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "presentation/menu/menu_model.h"
#include "presentation/menu/settings_session.h"

namespace vardoke::presentation {

using StagedLabel = std::function<std::string(const std::string& key)>;

// A value as the item shows it; a binding's names each cut before " - " and joined with "/".
std::string item_value_text(const MenuItem& item, const std::string& value);

// `label` gives the current staged value of a key; without it the rows are only relabelled.
std::vector<StagedChange> build_display_changes(const SettingsSession& changes, const MenuModel& model,
                                                const StagedLabel& label);

std::vector<StagedChange> summarize_sound_card(const std::vector<StagedChange>& rows, const SettingsSession& changes,
                                               const MenuModel& model, const StagedLabel& label);
std::vector<StagedChange> summarize_button_layout(const std::vector<StagedChange>& rows,
                                                  const SettingsSession& changes, const MenuModel& model,
                                                  const StagedLabel& label);

// The root and every screen its submenus reach; the root even when the model lacks it.
std::set<std::string> reachable_screens(const MenuModel& model, const std::string& root);

}  // namespace vardoke::presentation
