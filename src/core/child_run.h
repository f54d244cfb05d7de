#pragma once
// Work that puts something on the screen for the player to answer (a message box, a folder picker)
// runs in a child process of its own process group, and the parent waits for it. The group, with
// whatever the child started itself (the box libraries show their windows from children of their
// own), goes with the program however the program ends:
// - a SIGTERM or SIGINT while the parent waits asks the program to stop: the parent ends the group
//   and says so, and the caller ends the program as a quit;
// - any other end (SIGHUP, SIGQUIT, SIGKILL, a crash) has the effect it has anywhere else in the
//   program, and the child, which the kernel tells of its parent's end, ends its own group.
//
// The wait holds however many threads the program has. For its length the stop signals (and SIGCHLD)
// are caught by a handler that passes them to the waiting thread through a pipe, so it does not
// matter which thread the kernel hands them to; no signal mask is shared with, or asked of, the other
// threads. One wait runs at a time (the handlers are the process's). The child is a copy of the
// calling thread alone, so its body must need no lock another thread may hold at the fork; the bodies
// here (an SDL message box, popen) use the C library, whose allocator and stdio stay usable across it.
// The kernel tells the child of the end of the thread that started it, which is the waiting one: it
// ends only with the process.
#include <cstddef>
#include <functional>
#include <string>

namespace vardoke::core {

struct ChildEnd {
  enum class Kind {
    Exited,   // the body returned: `code` is its result, `output` what it wrote
    Stopped,  // a SIGTERM or SIGINT came while waiting: the child's group was ended and reaped
    Failed,   // no child could be started, or it died of a signal of its own
  };
  Kind kind = Kind::Failed;
  int code = 0;
  std::string output;
};

// What a body can hand back through its output; more is dropped.
inline constexpr std::size_t kMaxChildOutput = 4096;

// The child's exit code when its body threw.
inline constexpr int kChildThrew = 255;

// Runs `body(out_fd)` in a forked child and waits for it; the body's result (0 to 255) is the child's
// exit code. A signal the process ignores stays ignored, and one that comes just after the child
// ended still counts as a stop. The child leaves with _exit, so it runs no atexit handler and flushes
// none of the stdio buffers it shares with the parent (which are flushed before the fork).
ChildEnd run_in_child(const std::function<int(int out_fd)>& body);

}  // namespace vardoke::core
