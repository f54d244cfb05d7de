/*
 * Holds the process-wide controller binding table and one capture slot for a rebinding menu. Names
 * from the settings are turned into SDL's spelling of a button or trigger and deduplicated. They
 * are written all at once at session start, or one list at a time through the slot pointers. A
 * capture is armed with a tick deadline and ended by the watch's press or a direct store, and the
 * menu takes its name once.
 */
#include "presentation/input/pad_bindings.h"

#include <SDL.h>

#include <cstdio>

#include "core/number_text.h"
#include "presentation/input/binding_names.h"

namespace vardoke::presentation {
namespace {

struct PadCapture {
  // `armed` means waiting for a press, and `deadline_ms` is the SDL tick after which it has
  // expired. `captured` is the name waiting to be taken, and it stays after disarming.
  bool armed = false;
  std::uint32_t deadline_ms = 0;
  std::optional<std::string> captured;
};

PadCapture& capture() {
  static PadCapture state;
  return state;
}

// SDL's own spelling of a controller button or trigger name (SDL reads them without regard to case);
// empty for a name that is neither.
std::string sdl_pad_name(const std::string& name) {
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  // Lookup ignores case, so "A" returns SDL's "a". Of the axes only the two triggers qualify, so a
  // stick axis gives empty.
  if (button != SDL_CONTROLLER_BUTTON_INVALID) return SDL_GameControllerGetStringForButton(button);
  const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    return SDL_GameControllerGetStringForAxis(axis);
  }
  return {};
}

// The names of a value SDL knows as buttons or triggers; `on_unknown` sees each other one.
template <typename OnUnknown>
std::vector<std::string> known_pad_names(const std::string& value, OnUnknown on_unknown) {
  std::vector<std::string> names;
  for (const std::string& name : split_binding_names(value)) {
    std::string known = sdl_pad_name(name);
    if (known.empty()) {
      on_unknown(name);
    } else if (!list_contains(names, known)) {
      names.push_back(std::move(known));
    }
  }
  return names;
}

}  // namespace

PadBindings& pad_bindings() {
  static PadBindings table;
  return table;
}

std::vector<std::string>* pad_binding_slot(const std::string& settings_key) {
  PadBindings& p = pad_bindings();
  if (settings_key == "pad_jump") return &p.jump;
  if (settings_key == "pad_attack") return &p.attack;
  if (settings_key == "pad_confirm") return &p.confirm;
  if (settings_key == "pad_back") return &p.back;
  if (settings_key == "pad_pause") return &p.pause;
  return nullptr;
}

bool is_pad_binding_name(const std::string& name) { return !sdl_pad_name(name).empty(); }

std::vector<std::string> parse_pad_binding_list(const std::string& value) {
  return known_pad_names(value, [](const std::string&) {});
}

std::vector<std::string> parse_pad_binding(const std::string& value, const std::vector<std::string>& defaults) {
  std::vector<std::string> names = known_pad_names(value, [](const std::string& name) {
    std::fprintf(stderr, "gamepad: unknown button name '%s'\n", name.c_str());
  });
  if (names.empty()) return defaults;
  return names;
}

void apply_pad_bindings(const PresentationOptions& options) {
  // A fresh table supplies each row's defaults, and the modifier and shortcut lists, which no
  // option sets here. The live table is replaced only at the end.
  PadBindings table;
  const std::pair<std::vector<std::string>*, const std::string*> rows[] = {
      {&table.jump, &options.pad_jump}, {&table.attack, &options.pad_attack}, {&table.confirm, &options.pad_confirm},
      {&table.back, &options.pad_back}, {&table.pause, &options.pad_pause},
  };
  for (const auto& [list, value] : rows) *list = parse_pad_binding(*value, *list);
  table.deadzone = options.pad_deadzone;
  pad_bindings() = std::move(table);
}

bool apply_pad_deadzone(const std::string& key, const std::string& value) {
  if (key != "pad_deadzone") return false;
  const std::optional<std::int32_t> units = core::parse_int32(value);
  // The bounds are 0 to SDL_JOYSTICK_AXIS_MAX (32767). A negative, larger or unparsed value keeps
  // the dead zone as it was.
  if (!units || *units < 0 || *units > SDL_JOYSTICK_AXIS_MAX) return false;
  pad_bindings().deadzone = *units;
  return true;
}

void arm_pad_capture(std::uint32_t deadline_ms) {
  capture() = PadCapture{true, deadline_ms, std::nullopt};
}

void disarm_pad_capture() { capture().armed = false; }

bool pad_capture_armed() { return capture().armed; }

bool pad_capture_live(std::uint32_t now_ms) {
  PadCapture& c = capture();
  // SDL_TICKS_PASSED compares across the 32-bit tick counter's wraparound, so a deadline just past
  // the wrap still expires on time.
  if (c.armed && SDL_TICKS_PASSED(now_ms, c.deadline_ms)) c.armed = false;
  return c.armed;
}

std::optional<std::string> take_captured_pad_button() {
  // Moving out of an optional leaves it holding a moved-from string, so the reset makes a second
  // take return none.
  std::optional<std::string> name = std::move(capture().captured);
  capture().captured.reset();
  return name;
}

void store_pad_capture(const std::string& button) {
  PadCapture& c = capture();
  c.armed = false;
  c.captured = button;
}

bool offer_pad_capture(const std::string& button, std::uint32_t now_ms) {
  PadCapture& c = capture();
  if (!c.armed) return false;
  c.armed = false;
  // Disarming comes first, so the press that finds an expired capture also ends it.
  if (SDL_TICKS_PASSED(now_ms, c.deadline_ms)) return false;
  c.captured = button;
  return true;
}

}  // namespace vardoke::presentation
