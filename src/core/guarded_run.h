#pragma once
// A program's body run so that nothing it throws ends in an abort: the reason becomes one line on
// stderr, "<program>: <what>", and the program ends with exit code 1. Every program's main goes
// through it, so what every program needs from its start is done here once: a file-size limit
// (RLIMIT_FSIZE) makes an oversized write fail as a write instead of ending the program, and so does
// a write to a pipe whose reader went away.
#include <functional>

namespace vardoke::core {

// The program's name is kept for the lines of the libraries (core/failure_line.h).
// The body's own exit code, or 1 after the line when it threw.
int run_guarded(const char* program, const std::function<int()>& body) noexcept;

}  // namespace vardoke::core
