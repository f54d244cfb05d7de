#pragma once
// Waits for the next DOS timer tick (65536/1193182 s) at the end of every game tick. The deadline is
// kept from tick to tick, so the long-run rate is the timer's whatever a single tick took; a backlog of
// more than two periods is dropped. Two ways of
// waiting: a timer wait (sleep until 1.5 ms before the deadline, then spin), and for classic runs with
// vga-scan a loop that presents the held frame again at every display refresh until the deadline, as
// the VGA card scanned its memory at 70 Hz. Unthrottled runs never wait.
#include <SDL.h>

#include <cstdint>
#include <functional>

#include "presentation/display/clock.h"

namespace vardoke::presentation {

// Counts of the performance counter per DOS tick: frequency * 65536 / 1193182.
double tick_period_counts(std::uint64_t frequency);

struct TickPacer {
  // Shows the held frame again and waits for the display; by default render_screen_texture over the
  // whole target and SDL_RenderPresent.
  using RePresent = std::function<void(SDL_Renderer*, SDL_Texture*)>;

  explicit TickPacer(Clock& clock = process_clock(), RePresent re_present = {});

  // At the end of every unpaused tick, after its frame was presented. already_paced: smooth motion
  // already ran to the deadline; hd: the surface is in HD mode (no re-present loop there).
  void end_tick(SDL_Renderer* renderer, SDL_Texture* main_texture, bool already_paced, bool vga_scan, bool hd);
  // The timer wait.
  void sleep_until_deadline();

  double period = 0;
  double deadline = 0;
  std::uint64_t frequency = 0;
  bool vsync_trusted = true;  // cleared for good once presents are seen not to wait
  std::uint32_t re_presents = 0;
  std::uint32_t ticks = 0;  // ticks that went through the re-present path
  // A scripted run (a timedemo) as fast as it can go: every tick ends at once, the deadline kept a
  // period ahead. Set by the runner from its options.
  bool unthrottled = false;

 private:
  double now() { return static_cast<double>(clock_->counter()); }
  // Moves the deadline on by a period, or to a period from `t` when more than the bound behind.
  void next_deadline(double t);

  Clock* clock_;
  RePresent re_present_;
};

}  // namespace vardoke::presentation
