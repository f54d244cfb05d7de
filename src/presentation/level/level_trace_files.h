#pragma once
// The capture files of the command line that a level run, platform or arena, reads and writes: the
// replay it plays back, the trace and the input recording. The record file is flushed and closed when
// the run ends. A trace or a recording to a pipe goes on into the same pipe at the next level
// (core/output_stream.h).
#include <string>

#include "core/output_stream.h"
#include "presentation/level/input_recorder.h"
#include "presentation/level/replay_inputs.h"

namespace vardoke::presentation {

struct LevelTraceFiles {
  ReplayInputs replay;
  core::OutputStream trace;
  core::OutputStream record;
  InputRecorder recorder;
  std::string trace_path;
  std::string record_path;

  LevelTraceFiles() = default;
  LevelTraceFiles(const LevelTraceFiles&) = delete;
  LevelTraceFiles& operator=(const LevelTraceFiles&) = delete;
  // Closes the capture files; one whose lines could not all be written (a full disk, a file-size
  // limit, a pipe whose reader went away) is named on stderr, so that a cut trace is never taken for a
  // whole one.
  ~LevelTraceFiles();

  // Reads the replay and opens the trace and record files for the paths given (empty: none).
  // False, the reason printed, when the replay cannot be used; a capture file that cannot be written
  // is named and left absent.
  [[nodiscard]] bool open(const std::string& replay_path, const std::string& trace_path, const std::string& record_path);
};

// A capture file the user named for output; one that cannot be opened is named on stderr once, after
// `source` (the switch that named it, e.g. "VARDOKE_DRAW_LOG"; empty: none), and the run goes on
// without it.
core::OutputStream open_capture(const std::string& path, const std::string& source = {});

// Hands the capture's lines on and closes it (a pipe stays open for the next level); one whose lines
// could not all be written is named on stderr.
void close_capture(core::OutputStream& stream, const std::string& path, const std::string& source = {});

}  // namespace vardoke::presentation
