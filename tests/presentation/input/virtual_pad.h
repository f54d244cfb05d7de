#pragma once
// SDL's virtual controllers for the tests: a game controller of a given vendor and product attached
// under the dummy drivers, whose buttons and axes the test sets and whose events arrive with the
// next pump of the queue, as a real controller's would.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace vardoke::testkit {

inline constexpr std::uint16_t kSwitchProVendor = 0x057e, kSwitchProProduct = 0x2009;
inline constexpr std::uint16_t kXbox360Vendor = 0x045e, kXbox360Product = 0x028e;
inline constexpr std::uint16_t kPs4Vendor = 0x054c, kPs4Product = 0x05c4;

class VirtualPad {
 public:
  VirtualPad(std::uint16_t vendor = kSwitchProVendor, std::uint16_t product = kSwitchProProduct);
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  SDL_JoystickID instance_id() const { return SDL_JoystickInstanceID(joystick_); }
  // Sets the state; the events follow at the next pump.
  void set_button(SDL_GameControllerButton button, bool down);
  void set_axis(SDL_GameControllerAxis axis, std::int16_t value);
  // Unplugs the controller now (its removal events arrive at once).
  void detach();
  // Lets go of the handle without a call to SDL, for when SDL has been shut down (which unplugged it).
  void forget() { joystick_ = nullptr; }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

// Pumps the queue (the controller events reach the watch) and returns the key events it holds, in
// order, as keycodes: positive for a key-down, negated for a key-up (keycode 0 counts as a down).
std::vector<std::int32_t> pump_keys();

}  // namespace vardoke::testkit
