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
  // The button held for controller shortcuts, and the shortcuts it turns the buttons below into
  // during play: F6, F9, F7 and F5.
  std::vector<std::string> modifier{"back"};
  std::vector<std::string> quick_save{"rightshoulder"};
  std::vector<std::string> quick_load{"leftshoulder"};
  std::vector<std::string> cheats{"y"};
  std::vector<std::string> bug_report{"x"};
  // Raw stick axis units a stick must pass before it moves the player.
  std::int32_t deadzone = 8000;
};

// Analog triggers count as buttons pressed beyond this axis value.
inline constexpr std::int32_t kPadTriggerPressed = 16384;

// The live table (process-wide, main thread).
PadBindings& pad_bindings();

// The live list of "pad_jump", "pad_attack", "pad_confirm", "pad_back" or "pad_pause"; null for any
// other key.
std::vector<std::string>* pad_binding_slot(const std::string& settings_key);

// A controller button SDL knows, or one of the two triggers "lefttrigger" and "righttrigger"; the
// sticks' axes are no buttons.
bool is_pad_binding_name(const std::string& name);

// The bindable names of a binding value, in SDL's spelling, without repeats; possibly none.
std::vector<std::string> parse_pad_binding_list(const std::string& value);
// The same at session start, where each name dropped prints "gamepad: unknown button name '<name>'"
// and a value left without a name gives the defaults.
std::vector<std::string> parse_pad_binding(const std::string& value, const std::vector<std::string>& defaults);

// Session start: the table goes back to its defaults, then takes the five lists and the dead zone
// from the options.
void apply_pad_bindings(const PresentationOptions& options);

// "pad_deadzone" applied from the options screen: a whole number of axis units from 0 to the axis's
// full travel becomes the live dead zone. False, changing nothing, for another key or any other value.
bool apply_pad_deadzone(const std::string& key, const std::string& value);

// Arms the capture until the SDL tick deadline and drops a name not yet taken.
void arm_pad_capture(std::uint32_t deadline_ms);
void disarm_pad_capture();
bool pad_capture_armed();
// Armed with the deadline still ahead at this SDL tick. An armed capture past its deadline disarms
// here, so the press that finds it expired is handled as any other.
bool pad_capture_live(std::uint32_t now_ms);
// The captured name, removed by taking; none when nothing was captured.
std::optional<std::string> take_captured_pad_button();
// From the event watch: while armed and the deadline has not passed, the name becomes the captured
// one and the capture disarms (true). Past the deadline the capture disarms and the press is not
// taken (false); unarmed, false.
bool offer_pad_capture(const std::string& button, std::uint32_t now_ms);
// Ends any capture with this name as the captured one, armed or not: the event watch calls it only
// while a capture is live, a menu script's "pad:" command at any time.
void store_pad_capture(const std::string& button);

}  // namespace vardoke::presentation
