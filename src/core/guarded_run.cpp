#include "core/guarded_run.h"

#include <cstdio>
#include <exception>

#include "core/failure_line.h"
#include "core/file_write.h"
#include "core/output_stream.h"

namespace vardoke::core {

int run_guarded(const char* program, const std::function<int()>& body) noexcept {
  // Before anything is written: a write past a file-size limit must fail as a write, with its line
  // and the temporary removed, instead of ending the program by SIGXFSZ half-way.
  ignore_file_size_signal();
  // The same for a pipe whose reader went away (`--trace pipe` read by `head`): a failed write, not
  // the end of the program.
  ignore_broken_pipe_signal();
  try {
    set_program_name(program);
    return body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
  } catch (...) {
    std::fprintf(stderr, "%s: an unknown error ended the run\n", program);
  }
  return 1;
}

}  // namespace vardoke::core
