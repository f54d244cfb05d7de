#pragma once
// The time source of pacing, frame statistics, dumps and the cursor: a performance counter with its
// frequency, a millisecond tick and a delay. The window uses SDL's; tests and headless runs use
// FakeClock, whose delay moves time on instead of waiting.
#include <cstdint>

namespace vardoke::presentation {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint64_t counter() = 0;
  virtual std::uint64_t frequency() = 0;
  virtual std::uint32_t milliseconds() = 0;
  virtual void delay(std::uint32_t ms) = 0;
};

// The clock that pacing-free helpers (dump spacing, swap timing, cursor hiding) read. It is SDL's
// clock unless replaced; a replacement must outlive its use. Main thread only.
Clock& process_clock();
// Replaces the process clock; null restores the default.
void set_process_clock(Clock* clock);

}  // namespace vardoke::presentation
