#pragma once
// The clock of the running program: SDL's performance counter, tick count and delay.
#include "presentation/display/clock.h"

namespace vardoke::presentation {

class SdlClock : public Clock {
 public:
  std::uint64_t counter() override;
  std::uint64_t frequency() override;
  std::uint32_t milliseconds() override;
  void delay(std::uint32_t ms) override;
};

}  // namespace vardoke::presentation
