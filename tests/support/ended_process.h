#pragma once
// The id of a process that has started and ended: a temporary or a work folder named after it is one
// that no running write owns.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vardoke::testkit {

inline pid_t ended_process() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

}  // namespace vardoke::testkit
