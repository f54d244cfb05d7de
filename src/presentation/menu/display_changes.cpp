/*
 * Turns a settings session's staged changes into the rows the apply dialog shows. First each
 * change is relabelled with its menu item's label and choice labels. Then, when a `label` lookup
 * of current staged values is given, the music and effects rows fold into one sound card row and
 * the pad rows into one button layout row, each only when the current values name a preset.
 * reachable_screens walks submenu links from a root screen.
 */
#include "presentation/menu/display_changes.h"

#include "options/button_layouts.h"
#include "options/sound_cards.h"
#include "presentation/input/binding_names.h"

namespace vardoke::presentation {
namespace {

// The first item of the model (screens in id order) that reads and writes the key.
const MenuItem* find_item(const MenuModel& model, const std::string& key) {
  for (const auto& [id, screen] : model.screens) {
    for (const MenuItem& item : screen.items) {
      // Returns the first match, so a key shown on several screens takes the label of the earliest
      // screen.
      if (item.key == key) return &item;
    }
  }
  return nullptr;
}

const StagedChange* find_change(const SettingsSession& changes, const std::string& key) {
  for (const StagedChange& change : changes.changes) {
    if (change.key == key) return &change;
  }
  return nullptr;
}

// Every pad_ key, pad_confirm included, is folded into the layout summary.
bool is_pad_key(const std::string& key) { return key.size() > 3 && key.starts_with("pad_"); }

StagedChange summary_row(const MenuModel& model, const std::string& key, const std::string& label,
                         const std::string& from, const std::string& to) {
  // With a model item for the summary key, its label and choice labels are used; otherwise the
  // fallback label and the raw preset names.
  if (const MenuItem* item = find_item(model, key)) return {key, item->label, item_value_text(*item, from), item_value_text(*item, to)};
  return {key, label, from, to};
}

// The rows with the first row a predicate picks replaced by the summary and every other such row
// dropped.
template <typename Pick>
std::vector<StagedChange> fold_rows(const std::vector<StagedChange>& rows, const StagedChange& summary, Pick picks) {
  std::vector<StagedChange> out;
  bool placed = false;
  for (const StagedChange& row : rows) {
    if (!picks(row.key)) {
      out.push_back(row);
    } else if (!placed) {
      out.push_back(summary);
      placed = true;
    }
  }
  return out;
}

}  // namespace

std::string item_value_text(const MenuItem& item, const std::string& value) {
  // Outside bindings the whole value is a single choice.
  if (item.kind != "binding") return choice_label_for(item, value);
  std::string text;
  for (const std::string& name : split_binding_names(value)) {
    std::string label = choice_label_for(item, name);
    // Labels "P - first" and "Q - second" give "P/Q".
    if (const auto dash = label.find(" - "); dash != std::string::npos) label.resize(dash);
    if (!text.empty()) text += "/";
    text += label;
  }
  return text;
}

std::vector<StagedChange> build_display_changes(const SettingsSession& changes, const MenuModel& model,
                                                const StagedLabel& label) {
  std::vector<StagedChange> rows;
  for (const StagedChange& change : changes.changes) {
    StagedChange row = change;
    // Changes with no menu item keep their raw key label and values.
    if (const MenuItem* item = find_item(model, change.key)) {
      row.label = item->label;
      row.from = item_value_text(*item, change.from);
      row.to = item_value_text(*item, change.to);
    }
    rows.push_back(std::move(row));
  }
  // Without the lookup there are no current values to compare against a preset, so no summary rows
  // are made.
  if (!label) return rows;
  rows = summarize_sound_card(rows, changes, model, label);
  return summarize_button_layout(rows, changes, model, label);
}

std::vector<StagedChange> summarize_sound_card(const std::vector<StagedChange>& rows, const SettingsSession& changes,
                                               const MenuModel& model, const StagedLabel& label) {
  const StagedChange* music = find_change(changes, "music_device");
  const StagedChange* sfx = find_change(changes, "sfx_backend");
  if (music == nullptr && sfx == nullptr) return rows;
  const std::string card = options::sound_card_for(label("music_device"), label("sfx_backend"));
  // A current pair that matches no card keeps the separate music and effects rows.
  if (card == "custom") return rows;
  // Each side uses its staged from-value when it was changed, otherwise its current value, which
  // then is also its old one.
  const std::string old_card = options::sound_card_for(music != nullptr ? music->from : label("music_device"),
                                                   sfx != nullptr ? sfx->from : label("sfx_backend"));
  const StagedChange summary = summary_row(model, "sound_card", "Sound card", old_card, card);
  return fold_rows(rows, summary, [](const std::string& key) { return key == "music_device" || key == "sfx_backend"; });
}

std::vector<StagedChange> summarize_button_layout(const std::vector<StagedChange>& rows,
                                                  const SettingsSession& changes, const MenuModel& model,
                                                  const StagedLabel& label) {
  options::ButtonLayout now;
  options::ButtonLayout before;
  bool any = false;
  for (const options::PadKeyRow& row : options::pad_key_rows()) {
    // Each pad row names a ButtonLayout field through a member pointer, so `now` collects every
    // current binding.
    now.*row.layout = label(row.key);
    const StagedChange* change = find_change(changes, row.key);
    // Unstaged keys read the same before and now, so only staged ones differ.
    before.*row.layout = change != nullptr ? change->from : now.*row.layout;
    any |= change != nullptr;
  }
  if (!any) return rows;
  const std::string name = options::button_layout_name(now);
  // With no matching preset the individual pad rows stay; only pad_confirm is dropped.
  if (name == "custom") {
    // The confirm binding follows jump: its row would only repeat the jump row.
    std::vector<StagedChange> out;
    for (const StagedChange& row : rows) {
      if (row.key != "pad_confirm") out.push_back(row);
    }
    return out;
  }
  const StagedChange summary =
      summary_row(model, "button_layout", "Button layout", options::button_layout_name(before), name);
  return fold_rows(rows, summary, is_pad_key);
}

std::set<std::string> reachable_screens(const MenuModel& model, const std::string& root) {
  // The root is inserted before the search starts, so it is returned even when the model has no
  // such screen.
  std::set<std::string> found{root};
  std::vector<std::string> pending{root};
  while (!pending.empty()) {
    const std::string id = pending.back();
    pending.pop_back();
    const auto screen = model.screens.find(id);
    if (screen == model.screens.end()) continue;
    for (const MenuItem& item : screen->second.items) {
      // insert reports true only for a new screen, so submenus that link back to each other are
      // not walked again and the loop ends.
      if (item.kind == "submenu" && !item.target.empty() && found.insert(item.target).second) pending.push_back(item.target);
    }
  }
  return found;
}

}  // namespace vardoke::presentation
