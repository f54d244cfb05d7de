#pragma once
// The game controller's bindings (one live table per process) and the capture of one button press
// for a menu that rebinds a button. The controller layer's event watch feeds the capture; the menus
// arm it, read it and write the table.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "presentation/play/game_options.h"

namespace vardoke::presentation {

struct PadBindings {
  std::vector<std::string> jump{"a"};
  std::vector<std::string> attack{"x"};
  std::vector<std::string> confirm{"a"};
  std::vector<std::string> back{"b"};
  std::vector<std::string> pause{"start"};
  // The button held for controller shortcuts.
  std::vector<std::string> modifier{"back"};
};

// The live table (process-wide, main thread).
PadBindings& pad_bindings();

// The live list of "pad_jump", "pad_attack", "pad_confirm", "pad_back" or "pad_pause"; null for any
// other key.
std::vector<std::string>* pad_binding_slot(const std::string& settings_key);

// The names of a binding value that SDL knows as controller buttons or axes, in SDL's spelling,
// without repeats.
std::vector<std::string> parse_pad_binding_list(const std::string& value);

// Session start: each of the five lists from the options; a value with no known name keeps the list.
void apply_pad_bindings(const PresentationOptions& options);

// Arms the capture until the SDL tick deadline and drops a name not yet taken.
void arm_pad_capture(std::uint32_t deadline_ms);
void disarm_pad_capture();
bool pad_capture_armed();
// The captured name, removed by taking; none when nothing was captured.
std::optional<std::string> take_captured_pad_button();
// From the event watch: while armed and the deadline has not passed, the name becomes the captured
// one and the capture disarms (true). Past the deadline the capture disarms and the press is not
// taken (false); unarmed, false.
bool offer_pad_capture(const std::string& button, std::uint32_t now_ms);

}  // namespace vardoke::presentation
