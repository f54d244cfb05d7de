/*
 * Runs the bug-report form as three layers that take input in turn: the text editor while
 * `editing`, then the confirm dialog while it is open, then the menu over `bind`. `handle_event`
 * changes the answers in `bind`. `run_frame` draws the game under the active layer and, when the
 * dialog's left button was confirmed, passes the answers to `capture`. The first frame after
 * `open` is kept as `frozen_frame`, so the report shows the picture from the moment the form
 * opened. `open` must run before events or frames do anything, because `is_open` gates
 * `run_frame`.
 */
#include "presentation/menu/report/report_form.h"

#include <algorithm>

#include "presentation/input/key_bindings.h"
#include "presentation/menu/dialog_drawing.h"
#include "presentation/menu/menu_drawing.h"
#include "presentation/menu/menu_keys.h"
#include "presentation/menu/report/report_tables.h"

namespace vardoke::presentation {

namespace {

// Keys of the three answers in `bind`. `reset_fields`, `handle_event` and `confirm_save` all read
// and write through these same keys.
constexpr const char* kTag = "report.tag";
constexpr const char* kRepro = "report.repro";
constexpr const char* kDescription = "report.description";

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A description has one more line than it has newlines. For example "a\nb" gives "2 lines", and an
// empty description gives "1 line".
std::string line_count_text(const std::string& description) {
  const auto lines = 1 + std::count(description.begin(), description.end(), '\n');
  return std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

}  // namespace

// Uses `find` rather than `operator[]`, so asking for a missing key returns an empty string and
// does not add the key to the map.
std::string ReportFormService::Bind::get(const std::string& key) {
  const auto found = values.find(key);
  return found == values.end() ? std::string() : found->second;
}

void ReportFormService::Bind::set(const std::string& key, const std::string& value) { values[key] = value; }

// `bind` is declared before `menu`, so it is constructed before the menu that is handed a
// reference to it.
ReportFormService::ReportFormService(const MenuModel& model) : menu(model, bind) {}

ReportFormService::~ReportFormService() {
  // The owner may end the level while the editor has the keyboard.
  if (editing) SDL_StopTextInput();
}

// Text input is stopped before the fields reset. Clearing `frozen` makes the next `run_frame`
// capture a new picture instead of reusing the last report's picture.
void ReportFormService::open() {
  if (editing) stop_editing();
  reset_fields();
  confirm.close();
  confirm.note.clear();
  submit = false;
  menu.open("bug_report");
  // If the menu cannot open at "bug_report", the form stays closed and `run_frame` returns false.
  is_open = menu.is_open();
  editing = false;
  frozen = false;
}

void ReportFormService::reset_fields() {
  bind.set(kTag, "collision");
  bind.set(kRepro, "unknown");
  bind.set(kDescription, description_template("collision"));
}

const std::string& ReportFormService::description_template(const std::string& tag) { return report_template(tag); }

// Replaces the description only if the player has not written anything of their own. For example,
// switching from collision to visual with the collision template untouched loads the visual
// template, but typed text is kept.
void ReportFormService::refresh_template() {
  const std::string description = bind.get(kDescription);
  if (description.empty() || is_report_template(description)) {
    bind.set(kDescription, description_template(bind.get(kTag)));
  }
}

void ReportFormService::stop_editing() {
  SDL_StopTextInput();
  editing = false;
}

// The editor returns 1 for accept (Ctrl+Enter, or Enter on focus 1) and 2 for cancel (Escape, or
// Enter on focus 2); only accept stores the text. Returning here keeps the event away from the
// menu.
void ReportFormService::handle_event(const SDL_Event& e) {
  if (editing) {
    const int result = editor.handle_event(e);
    if (result == 1) {
      bind.set(kDescription, editor.text());
      stop_editing();
    } else if (result == 2) {
      stop_editing();
    }
    return;
  }
  if (e.type != SDL_KEYDOWN) return;
  const int keycode = e.key.keysym.sym;
  if (confirm.open) {
    confirm_key(keycode);
    return;
  }
  // Menu keys can change the tag through `bind`, so the tag is compared before and after the key
  // to decide whether the template should follow.
  const std::string tag = bind.get(kTag);
  key(keycode);
  if (bind.get(kTag) != tag) refresh_template();
}

// Any direction key switches between the dialog's two buttons. Confirm on the left button sets
// `submit`, which the next `run_frame` acts on. Confirm on the right button closes the form
// without writing anything.
void ReportFormService::confirm_key(int keycode) {
  if (key_is_bound(keycode, KeyAction::Left) || key_is_bound(keycode, KeyAction::Right) ||
      key_is_bound(keycode, KeyAction::Up) || key_is_bound(keycode, KeyAction::Down)) {
    confirm.left_selected = !confirm.left_selected;
  } else if (key_is_bound(keycode, KeyAction::Back)) {
    confirm.close();
    // The "Back" row closed the menu on the way here: back in the form means its rows again.
    if (!menu.is_open()) menu.open("bug_report");
  } else if (key_is_bound(keycode, KeyAction::Confirm)) {
    if (confirm.left_selected) {
      submit = true;
    } else {
      is_open = false;
    }
    confirm.close();
  }
}

// `navigate_menu_key` handles movement keys first. An activation result starting with
// "__edit_text:" opens the editor on the current description. An activation that closed the menu,
// or a Back key, leads to the save dialog.
void ReportFormService::key(int keycode) {
  if (navigate_menu_key(keycode, menu)) return;
  if (key_is_bound(keycode, KeyAction::Confirm)) {
    const std::string result = menu.activate();
    if (starts_with(result, "__edit_text:")) {
      editor.load(bind.get(kDescription));
      editor.title = "Description";
      editor.focus = 0;
      SDL_StartTextInput();
      editing = true;
    } else if (!menu.is_open()) {
      confirm_save();
    }
  } else if (key_is_bound(keycode, KeyAction::Back)) {
    confirm_save();
  }
}

// The description is shown as a line count rather than as its text.
void ReportFormService::confirm_save(const std::string& note) {
  const std::vector<StagedChange> rows = {
      {kTag, "Tag", "", bind.get(kTag)},
      {kRepro, "Reproducibility", "", bind.get(kRepro)},
      {kDescription, "Description", "", line_count_text(bind.get(kDescription))},
  };
  confirm.open_changes("SAVE BUG REPORT?", rows, note);
}

bool ReportFormService::run_frame(const FreezeDeps& deps) {
  if (!is_open) return false;
  // One frame reused: the form runs every frame while it is up.
  if (scratch_.width != kNativeWidth || scratch_.height != kNativeHeight) scratch_ = FrameBuffer();
  // Cleared every frame so that a missing or partial `render` shows black and not the previous
  // frame.
  std::fill(scratch_.rgba.begin(), scratch_.rgba.end(), std::uint8_t{0});
  if (deps.render) deps.render(scratch_);
  // The frozen copy is taken before any overlay is drawn, so `frozen_frame` holds only the game
  // picture.
  if (!frozen) {
    frozen_frame = scratch_;
    frozen = true;
  }
  // A submit is handled instead of drawing this frame. If `capture` is missing or fails, the
  // dialog reopens with `kNotSavedNote` and the form stays open; if it succeeds, the form closes.
  if (submit) {
    submit = false;
    const BugAnnotations notes{bind.get(kTag), bind.get(kRepro), bind.get(kDescription)};
    const bool written = deps.capture && deps.capture(frozen_frame, notes);
    // Nothing written: the answers stay, to try again or to discard.
    if (!written) confirm_save(kNotSavedNote);
    is_open = !written;
    return true;
  }
  // An empty font stands in when the owner lends none; the editor takes the raw pointer instead.
  static const SpriteFont kNoFont;
  const SpriteFont& font = deps.font != nullptr ? *deps.font : kNoFont;
  if (editing) {
    editor.draw(scratch_, deps.font);
  } else if (confirm.open) {
    draw_confirm_dialog(scratch_, confirm, font, true, true);
  } else {
    draw_menu_overlay(scratch_, menu, font, true, true, deps.marker, deps.palette);
  }
  if (deps.present) deps.present(scratch_);
  // No wait for scripted runs or for a delay of zero or less.
  if (!deps.unthrottled && deps.frame_delay_ms > 0) SDL_Delay(static_cast<Uint32>(deps.frame_delay_ms));
  return true;
}

}  // namespace vardoke::presentation
