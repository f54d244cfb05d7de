#include "presentation/input/pad_bindings.h"

#include <SDL.h>

#include "presentation/input/binding_names.h"

namespace vardoke::presentation {
namespace {

struct PadCapture {
  bool armed = false;
  std::uint32_t deadline_ms = 0;
  std::optional<std::string> captured;
};

PadCapture& capture() {
  static PadCapture state;
  return state;
}

// SDL's own spelling of a controller button or axis name (SDL reads them without regard to case);
// empty for a name it does not know.
std::string sdl_pad_name(const std::string& name) {
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (button != SDL_CONTROLLER_BUTTON_INVALID) return SDL_GameControllerGetStringForButton(button);
  const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
  if (axis != SDL_CONTROLLER_AXIS_INVALID) return SDL_GameControllerGetStringForAxis(axis);
  return {};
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

std::vector<std::string> parse_pad_binding_list(const std::string& value) {
  std::vector<std::string> names;
  for (const std::string& name : split_binding_names(value)) {
    std::string known = sdl_pad_name(name);
    if (!known.empty() && !list_contains(names, known)) names.push_back(std::move(known));
  }
  return names;
}

void apply_pad_bindings(const PresentationOptions& options) {
  const std::pair<const char*, const std::string*> rows[] = {
      {"pad_jump", &options.pad_jump},   {"pad_attack", &options.pad_attack}, {"pad_confirm", &options.pad_confirm},
      {"pad_back", &options.pad_back},   {"pad_pause", &options.pad_pause},
  };
  for (const auto& [key, value] : rows) {
    std::vector<std::string> names = parse_pad_binding_list(*value);
    if (!names.empty()) *pad_binding_slot(key) = std::move(names);
  }
}

void arm_pad_capture(std::uint32_t deadline_ms) {
  capture() = PadCapture{true, deadline_ms, std::nullopt};
}

void disarm_pad_capture() { capture().armed = false; }

bool pad_capture_armed() { return capture().armed; }

std::optional<std::string> take_captured_pad_button() {
  std::optional<std::string> name = std::move(capture().captured);
  capture().captured.reset();
  return name;
}

bool offer_pad_capture(const std::string& button, std::uint32_t now_ms) {
  PadCapture& c = capture();
  if (!c.armed) return false;
  c.armed = false;
  if (SDL_TICKS_PASSED(now_ms, c.deadline_ms)) return false;
  c.captured = button;
  return true;
}

}  // namespace vardoke::presentation
