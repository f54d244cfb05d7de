// A trace (or a draw log) to a pipe never stops the game: a reader that goes away mid-level is one
// failed write, said once, and the run ends as it would have (no SIGPIPE); a reader that read to the
// first end of file does not hold the next level's start, since the pipe stays open for the whole run;
// and a pipe no one reads is said once, at the first level, and not waited for. Each run has a time
// limit of its own, so that a hang fails its case with what the program said.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/headless_env.h"
#include "support/run_program.h"
#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

using testkit::Env;
using Clock = std::chrono::steady_clock;

constexpr auto kRunLimit = std::chrono::seconds(120);

enum class Reader {
  None,       // no one opens the pipe for reading
  ToTheEnd,   // reads until the end of file, as `cat pipe > file` does
  FirstLines  // reads a few lines and goes away, as `head -n 5 pipe` does
};

// The reading end of the pipe, on a thread of its own: opened before the program starts (without
// waiting for a writer), then read as the case's reader reads it.
class PipeReader {
 public:
  PipeReader(const std::filesystem::path& pipe, Reader kind, std::size_t lines) {
    if (kind == Reader::None) return;
    fd_ = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    thread_ = std::thread([this, kind, lines] { read(kind, lines); });
  }
  ~PipeReader() { stop(); }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // After the program's end: what is still in the pipe is read, then the reader ends.
  const std::string& stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    return text_;
  }
  bool opened() const { return fd_ >= 0; }

 private:
  void read(Reader kind, std::size_t lines) {
    const auto deadline = Clock::now() + kRunLimit;
    char buffer[4096];
    while (fd_ >= 0 && Clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      // Until a writer has opened the pipe the poll reports nothing; afterwards its end reads as 0.
      if (::poll(&p, 1, 50) <= 0) {
        if (stopping_) break;
        continue;
      }
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got < 0 && errno == EAGAIN) {
        if (stopping_) break;
        continue;
      }
      if (got <= 0) break;
      text_.append(buffer, static_cast<std::size_t>(got));
      if (kind == Reader::FirstLines && static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')) >= lines) {
        break;
      }
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::string text_;
  std::thread thread_;
};

struct PipeCase {
  const char* name;
  const char* program;
  std::vector<std::string> args;  // "@PIPE" stands for the pipe
  Env env;                        // "@PIPE" too
  Reader reader;
  int exit_code;
  std::string said;               // the one line about the pipe ("" for none), "@PIPE" for its path
  int levels_read = 0;            // levels whose first trace line the reader must have had (ToTheEnd)
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

std::string with_pipe(std::string text, const std::string& pipe) {
  const std::string token = "@PIPE";
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + pipe.size())) {
    text.replace(at, token.size(), pipe);
  }
  return text;
}

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// A level completed at frame 5, then the next level, which the script (carried across levels) ends.
Env two_levels(Env more = {}) {
  std::string script;
  for (int i = 0; i < 30; ++i) script += "wait ";
  more.push_back({"VARDOKE_FORCE_LEVEL_COMPLETE", "5"});
  more.push_back({"VARDOKE_MENU_SCRIPT", script + "quit"});
  return more;
}

std::vector<std::string> play(const std::string& level, std::vector<std::string> more) {
  std::vector<std::string> args{"--game-dir", testkit::shared_synthetic_game().string(), "--no-config", "--play",
                                "--level", level, "--profile", "dos", "--window", "320x200", "--music-device", "opl"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<std::string> sim(std::vector<std::string> more) {
  std::vector<std::string> args{"--game-dir", testkit::shared_synthetic_game().string(), "--level", "1"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

class TracePipes : public ::testing::TestWithParam<PipeCase> {};

TEST_P(TracePipes, NeverStopTheGame) {
  const PipeCase& c = GetParam();
  testkit::TempDir dir;
  const std::string pipe = (dir.path() / "trace.pipe").string();
  ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(with_pipe(a, pipe));
  Env env;
  for (const auto& [name, value] : c.env) env.emplace_back(name, with_pipe(value, pipe));
  PipeReader reader(pipe, c.reader, 5);
  ASSERT_TRUE(c.reader == Reader::None || reader.opened());
  const auto run = testkit::run_program(c.program, args, testkit::headless_env(env), {}, 0, kRunLimit);
  const std::string read = reader.stop();
  ASSERT_FALSE(run.timed_out) << "the run did not end:\n" << run.err;
  EXPECT_EQ(c.exit_code, run.exit_code) << run.err;  // -1 for an end by a signal
  const std::string said = with_pipe(c.said, pipe);
  if (said.empty()) {
    EXPECT_EQ(0u, occurrences(run.err, pipe)) << run.err;
  } else {
    EXPECT_EQ(1u, occurrences(run.err, said)) << run.err;
    EXPECT_EQ(1u, occurrences(run.err, pipe)) << "one line about the pipe, no more:\n" << run.err;
  }
  if (c.reader == Reader::FirstLines) {
    EXPECT_GE(std::count(read.begin(), read.end(), '\n'), 5) << read;
  }
  if (c.levels_read > 0) {
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(static_cast<std::size_t>(c.levels_read), occurrences(read, "{\"frame\":0,")) << read;
    EXPECT_EQ('\n', read.back());
  }
}

// The reader that leaves takes five lines of hundreds: what is written after it left (more than a
// pipe holds) can only fail.
const PipeCase kPipeCases[] = {
    {"level_reader_leaves", VARDOKE_BIN, play("1", {"--play-frames", "600", "--trace", "@PIPE"}), {}, Reader::FirstLines,
     0, "vardoke: could not write @PIPE (Broken pipe)\n"},
    {"arena_reader_leaves", VARDOKE_BIN, play("2", {"--play-frames", "1500", "--trace", "@PIPE"}), {}, Reader::FirstLines,
     0, "vardoke: could not write @PIPE (Broken pipe)\n"},
    {"draw_log_reader_leaves", VARDOKE_BIN, play("1", {"--play-frames", "600"}), {{"VARDOKE_DRAW_LOG", "@PIPE"}},
     Reader::FirstLines, 0, "vardoke: VARDOKE_DRAW_LOG: could not write @PIPE (Broken pipe)\n"},
    {"next_level_after_the_readers_end", VARDOKE_BIN, play("1", {"--trace", "@PIPE"}), two_levels(), Reader::ToTheEnd,
     0, "", 2},
    {"no_reader_at_any_level", VARDOKE_BIN, play("1", {"--trace", "@PIPE"}), two_levels(), Reader::None, 0,
     "vardoke: cannot write @PIPE (no one reads the pipe)\n"},
    {"sim_reader_leaves", SIM_BIN, sim({"--frames", "600", "--trace", "@PIPE"}), {}, Reader::FirstLines, 1,
     "vardoke-sim: could not write the trace file @PIPE (Broken pipe)\n"},
    {"sim_no_reader", SIM_BIN, sim({"--frames", "5", "--trace", "@PIPE"}), {}, Reader::None, 1,
     "vardoke-sim: could not open the trace file @PIPE (no one reads the pipe)\n"},
};

INSTANTIATE_TEST_SUITE_P(Runs, TracePipes, ::testing::ValuesIn(kPipeCases),
                         [](const ::testing::TestParamInfo<PipeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke
