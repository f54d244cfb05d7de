#pragma once
// The process-wide "unthrottled" switch: a scripted run (a timedemo) skips every wait meant for a
// person - the tick pacer's, the screens' delays and the music fade's steps. Set once by the session,
// before the first frame, and read on the main thread. It lives this low so that the display and the
// audio libraries share the one flag without depending on each other.
namespace vardoke::core {

extern bool unthrottled;

}  // namespace vardoke::core
