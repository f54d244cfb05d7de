#pragma once
// The streams a user names for output (a trace, an input recording, a draw log) are written in place,
// whatever the name leads to, so that a pipe or /dev/stdout works there. A file is opened afresh at
// every open, created or truncated, and so holds what the last writer wrote. A pipe cannot be opened
// afresh: a reader that read to the first end of file (`cat pipe > file`) is gone, and an open would
// wait for the next reader for ever. So a pipe is opened once for the process, without waiting for a
// reader, and every later open of the same name goes on writing to it: the reader gets all of it. A
// pipe with no reader at its first open, or whose reader went away, is a failed write, said once by
// the writer that saw it; from then on the process writes nothing more there.
#include <cstdio>
#include <memory>
#include <string>

#include "core/file_read.h"

namespace vardoke::core {

class OutputStream {
 public:
  OutputStream() = default;
  OutputStream(OutputStream&& other) noexcept;
  OutputStream& operator=(OutputStream&& other) noexcept;
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;
  // Without `finish`: closes a file and flushes a pipe, without a word about what was lost.
  ~OutputStream();

  // Opens `path` for writing in binary mode. On failure the stream is empty and `problem` says why
  // ("no one reads the pipe" for a pipe without a reader), or is empty when the pipe failed earlier in
  // this process and was said then. An empty path gives an empty stream and no problem.
  [[nodiscard]] static OutputStream open(const std::string& path, std::string& problem);

  [[nodiscard]] std::FILE* get() const { return file_; }
  explicit operator bool() const { return file_ != nullptr; }

  // Hands everything written on: a file is flushed and closed, a pipe flushed and kept open for the
  // next open of its name. False when a line could not be written (a full disk, a file-size limit, a
  // pipe whose reader went away), with the reason in `problem`; such a pipe is given up for the rest
  // of the process. The stream is empty afterwards.
  [[nodiscard]] bool finish(std::string& problem);

 private:
  std::FILE* file_ = nullptr;
  FilePtr own_;                       // a file: this stream's own
  std::shared_ptr<std::FILE> pipe_;   // a pipe: the process's, shared with its other writers
  std::string name_;                  // the pipe's name, for giving it up
};

// A write to a pipe whose reader went away ends the process with SIGPIPE unless the signal is
// ignored; ignored, the write fails with EPIPE and is said like any failed write. Every program
// calls it through `run_guarded` (core/guarded_run.h), before its body runs.
void ignore_broken_pipe_signal();

}  // namespace vardoke::core
