#pragma once
// A clock that moves only when told: delay() advances it by the requested time, advance_*() by any
// amount, and each counter reading may add a fixed step so that busy-wait loops end.
#include <cstdint>

#include "presentation/display/clock.h"

namespace vardoke::presentation {

class FakeClock : public Clock {
 public:
  explicit FakeClock(std::uint64_t frequency = 10'000'000) : frequency_(frequency) {}

  std::uint64_t counter() override {
    const std::uint64_t now = now_;
    now_ += step_per_read_;
    return now;
  }
  std::uint64_t frequency() override { return frequency_; }
  std::uint32_t milliseconds() override { return static_cast<std::uint32_t>(now_ * 1000 / frequency_); }
  void delay(std::uint32_t ms) override {
    delayed_ms_ += ms;
    now_ += static_cast<std::uint64_t>(ms) * frequency_ / 1000;
  }

  void advance_counts(std::uint64_t counts) { now_ += counts; }
  void advance_ms(double ms) { now_ += static_cast<std::uint64_t>(ms * static_cast<double>(frequency_) / 1000.0); }
  void set_step_per_read(std::uint64_t counts) { step_per_read_ = counts; }
  // The current counter value without the step a reading adds.
  std::uint64_t peek() const { return now_; }
  // Milliseconds requested through delay() since construction.
  std::uint64_t delayed_ms() const { return delayed_ms_; }

 private:
  std::uint64_t frequency_;
  std::uint64_t now_ = 1'000'000;
  std::uint64_t step_per_read_ = 0;
  std::uint64_t delayed_ms_ = 0;
};

}  // namespace vardoke::presentation
