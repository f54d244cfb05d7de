#pragma once
// The live state of one menu over a model: the stack of open screens with a cursor on each, the
// binding slot chosen on a binding row and a pending key or controller-button capture. Each menu
// owner (title menu, level pause, boss pause, bug-report form) has one; main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "presentation/menu/menu_bindings.h"
#include "presentation/menu/menu_model.h"

namespace vardoke::presentation {

// One row as the painters draw it.
struct MenuRow {
  std::string label{};
  std::optional<std::string> value{};
  bool selectable = true;               // false for readouts
  std::optional<std::string> second{};  // the second slot of a binding row
  int slot = -1;                      // on the binding row under the cursor, the selected slot
};

using MenuActions = std::map<std::string, std::function<void()>>;
// Milliseconds of a free-running 32-bit counter (SDL's tick counter unless a test gives another).
using MenuClock = std::function<std::uint32_t()>;

inline constexpr std::uint32_t kCaptureMs = 5000;

class Menu {
 public:
  struct Open {
    std::string screen;
    int cursor = 0;
  };

  // Closed, no capture. The model and the bindings outlive the menu.
  Menu(const MenuModel& model, MenuBindings& bindings, MenuActions actions = {});

  bool is_open() const { return !stack_.empty(); }
  std::string current_screen() const;  // "" when closed
  std::string title() const;
  // The top screen's items; empty (with a one-time line on stderr) when closed or the screen is missing.
  const std::vector<MenuItem>& current_items() const;
  int cursor() const;
  const MenuItem* current_item() const;
  const std::vector<Open>& stack() const { return stack_; }

  // Replaces the whole stack with the screen (nothing when the model lacks it or it has no items).
  void open(const std::string& screen);
  // Cursor to the next (direction > 0) or previous selectable row, wrapping.
  void move(int direction);
  // Left (direction <= 0) or Right on the current row.
  void adjust(int direction);
  // Confirm on the current row: "__edit_text:KEY" for a text row, "__capture:KEY" for a binding row,
  // the action id for an action row, else "".
  std::string activate();
  // Leaves the top screen; closes the menu when it was the only one.
  void back();

  // One line the owner shows under the menu's box (why an action did nothing); any key that moves,
  // changes, confirms or leaves a row takes it away.
  const std::string& notice() const { return notice_; }
  void set_notice(std::string text) { notice_ = std::move(text); }

  // "Press..." in the slot being captured, else the bound name's label, else "---".
  std::string binding_label(const MenuItem& item, int slot) const;
  std::vector<MenuRow> rows() const;

  // The capture: a binding row's Confirm starts one for its key; `begin_capture_if_started` arms it
  // for kCaptureMs; the next key or button press ends it.
  int capture_slot() const { return capture_slot_; }
  const std::string& capturing() const { return capture_key_; }
  std::uint32_t capture_deadline() const { return capture_deadline_; }
  bool capture_live() const;
  // Arms a capture that a Confirm started (or renews a live one) and the controller capture with it.
  void begin_capture_if_started();
  // The clock captures are timed with; SDL's tick counter when none is set.
  void set_clock(MenuClock clock) { clock_ = std::move(clock); }
  // Stores the name in the captured binding; false when no capture takes it.
  [[nodiscard]] bool deliver_capture(const std::string& name);
  // One key press (SDL keycode; 0 for a controller button the controller layer captured) while a
  // capture is live.
  void capture_key(std::int32_t keycode);

 private:
  const MenuScreen* top_screen() const;
  void skip_readouts_forward();
  void cancel_capture();

  const MenuModel* model_;
  MenuBindings* bindings_;
  MenuActions actions_;
  std::vector<Open> stack_;
  int capture_slot_ = 0;
  std::string capture_key_;
  std::uint32_t capture_deadline_ = 0;  // 0 = not yet armed
  MenuClock clock_;
  std::string notice_;
};

}  // namespace vardoke::presentation
