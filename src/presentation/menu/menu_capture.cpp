#include "presentation/menu/menu.h"

#include <SDL.h>

#include "presentation/input/binding_names.h"
#include "presentation/input/key_bindings.h"
#include "presentation/input/pad_bindings.h"

namespace vardoke::presentation {
namespace {

constexpr std::int32_t kBackspace = 8;
constexpr std::int32_t kDelete = 127;

bool is_pad_key(const std::string& key) { return key.starts_with("pad_"); }

}  // namespace

bool Menu::capture_live() const {
  if (capture_key_.empty()) return false;
  if (!clock_ || capture_deadline_ == 0) return true;
  // The tick counter wraps after 49 days; the signed difference still tells before from after.
  return static_cast<std::int32_t>(clock_() - capture_deadline_) < 0;
}

void Menu::begin_capture_if_started() {
  if (capture_key_.empty() || (capture_deadline_ != 0 && !capture_live())) return;
  if (!clock_) clock_ = [] { return static_cast<std::uint32_t>(SDL_GetTicks()); };
  capture_deadline_ = clock_() + kCaptureMs;
  if (capture_deadline_ == 0) capture_deadline_ = 1;  // 0 means "not armed"
  arm_pad_capture(capture_deadline_);
}

bool Menu::deliver_capture(const std::string& name) {
  if (capture_key_.empty()) return false;
  if (clock_ && capture_deadline_ != 0 && !capture_live()) return false;
  const std::string key = std::move(capture_key_);
  capture_key_.clear();
  return bindings_->assign_binding(key, capture_slot_, name);
}

void Menu::cancel_capture() {
  capture_key_.clear();
  disarm_pad_capture();
}

void Menu::capture_key(std::int32_t keycode) {
  const bool pad_capture = is_pad_key(capture_key_);
  if (const std::optional<std::string> button = take_captured_pad_button()) {
    if (!pad_capture) {
      // A keyboard capture takes no controller button, but the controller's menu-back still cancels.
      const std::vector<std::string>* back = pad_binding_slot("pad_back");
      if (back != nullptr && list_contains(*back, *button)) {
        cancel_capture();
      } else {
        arm_pad_capture(capture_deadline_);
      }
    } else if (list_contains(pad_bindings().modifier, *button)) {
      // The shortcut modifier cannot be bound: it would fire its shortcuts during play.
      arm_pad_capture(capture_deadline_);
    } else {
      (void)deliver_capture(*button);  // a refused name leaves the binding as it was; the capture is over
    }
    return;
  }
  if (keycode == 0) return;
  if (key_is_bound(keycode, KeyAction::Back)) {
    cancel_capture();
    return;
  }
  if ((keycode == kBackspace || keycode == kDelete) && capture_slot_ == 1) {
    cancel_capture();
    const MenuItem* item = current_item();
    if (item != nullptr && item->kind == "binding") {
      bindings_->drop_second_binding(item->key);
      capture_slot_ = 0;
    }
    return;
  }
  if (pad_capture) return;  // a controller capture waits for a button
  const char* name = SDL_GetScancodeName(SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(keycode)));
  if (name == nullptr || *name == '\0') return;
  disarm_pad_capture();
  (void)deliver_capture(name);  // a refused name leaves the binding as it was; the capture is over
}

}  // namespace vardoke::presentation
