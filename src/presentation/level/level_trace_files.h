#pragma once
// The capture files of the command line that a level run, platform or arena, reads and writes: the
// replay it plays back, the trace and the input recording. The record file is flushed and closed when
// the run ends.
#include <string>

#include "core/file_read.h"
#include "presentation/level/input_recorder.h"
#include "presentation/level/replay_inputs.h"

namespace vardoke::presentation {

struct LevelTraceFiles {
  ReplayInputs replay;
  core::FilePtr trace;
  core::FilePtr record;
  InputRecorder recorder;
  std::string trace_path;
  std::string record_path;

  LevelTraceFiles() = default;
  LevelTraceFiles(const LevelTraceFiles&) = delete;
  LevelTraceFiles& operator=(const LevelTraceFiles&) = delete;
  // Closes the capture files; one whose lines could not all be written (a full disk, a file-size
  // limit) is named on stderr, so that a cut trace is never taken for a whole one.
  ~LevelTraceFiles();

  // Reads the replay and opens the trace and record files ("wb") for the paths given (empty: none).
  // False, the reason printed, when the replay cannot be used; a capture file that cannot be written
  // is named and left absent.
  [[nodiscard]] bool open(const std::string& replay_path, const std::string& trace_path, const std::string& record_path);
};

// A capture file opened "wb"; one that cannot be opened is named on stderr and the run goes on without.
core::FilePtr open_capture(const std::string& path);

}  // namespace vardoke::presentation
