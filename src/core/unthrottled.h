#pragma once
// The process-wide "unthrottled" switch: a scripted run (a timedemo) skips every wait meant for a
// person - the tick pacer's, the screens' delays and the music fade's steps. The game session sets it
// once before the first frame; any thread may read it.
namespace vardoke::core {

void set_unthrottled(bool on);
[[nodiscard]] bool unthrottled();

}  // namespace vardoke::core
