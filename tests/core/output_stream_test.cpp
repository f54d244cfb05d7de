// An output stream the user names: a file opened afresh each time, a pipe opened once for the process
// without waiting for a reader, and every failure of a pipe said once.
#include "core/output_stream.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace vardoke::core {
namespace {

// What the pipe holds now (its reader never waits).
std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

bool write_line(OutputStream& stream, const std::string& line) {
  return std::fputs(line.c_str(), stream.get()) >= 0;
}

class OutputStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    ignore_broken_pipe_signal();
    pipe_ = (dir_.path() / "lines.pipe").string();
    ASSERT_EQ(0, ::mkfifo(pipe_.c_str(), 0600));
  }
  testkit::TempDir dir_;
  std::string pipe_;
};

TEST_F(OutputStreams, AFileIsOpenedAfreshEachTime) {
  const std::string path = (dir_.path() / "trace.jsonl").string();
  for (const char* line : {"first\n", "second\n"}) {
    std::string problem;
    OutputStream stream = OutputStream::open(path, problem);
    ASSERT_TRUE(stream) << problem;
    ASSERT_TRUE(write_line(stream, line));
    EXPECT_TRUE(stream.finish(problem)) << problem;
    EXPECT_FALSE(stream);
    EXPECT_EQ(testkit::read_text_file(path), line);  // the file holds the last writer's lines
  }
  std::string problem;
  EXPECT_FALSE(OutputStream::open((dir_.path() / "none" / "t").string(), problem));
  EXPECT_EQ(problem, "No such file or directory");
  EXPECT_FALSE(OutputStream::open("", problem));
  EXPECT_EQ(problem, "");
}

// Two writers one after the other, as two levels: the reader sees one stream, no end of file
// between them.
TEST_F(OutputStreams, APipeStaysOpenForTheNextWriter) {
  const int reader = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string problem;
  OutputStream first = OutputStream::open(pipe_, problem);
  ASSERT_TRUE(first) << problem;
  ASSERT_TRUE(write_line(first, "level 1\n"));
  EXPECT_TRUE(first.finish(problem)) << problem;
  EXPECT_EQ(drain(reader), "level 1\n");
  errno = 0;
  char byte = 0;
  EXPECT_EQ(-1, ::read(reader, &byte, 1));  // no end of file: the writer is still there
  EXPECT_EQ(EAGAIN, errno);
  OutputStream second = OutputStream::open(pipe_, problem);
  ASSERT_TRUE(second) << problem;
  ASSERT_TRUE(write_line(second, "level 2\n"));
  EXPECT_TRUE(second.finish(problem)) << problem;
  EXPECT_EQ(drain(reader), "level 2\n");
  ::close(reader);
}

TEST_F(OutputStreams, APipeNoOneReadsIsSaidOnceAndNotWaitedFor) {
  std::string problem;
  EXPECT_FALSE(OutputStream::open(pipe_, problem));
  EXPECT_EQ(problem, "no one reads the pipe");
  // A reader that comes later changes nothing: the stream was given up, and it was said.
  const int reader = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(OutputStream::open(pipe_, problem));
  EXPECT_EQ(problem, "");
  ::close(reader);
}

TEST_F(OutputStreams, AReaderThatLeftIsOneFailedWrite) {
  const int reader = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string problem;
  OutputStream stream = OutputStream::open(pipe_, problem);
  ASSERT_TRUE(stream) << problem;
  ::close(reader);
  ASSERT_TRUE(write_line(stream, "no one reads this\n"));
  EXPECT_FALSE(stream.finish(problem));
  EXPECT_EQ(problem, "Broken pipe");
  EXPECT_FALSE(OutputStream::open(pipe_, problem));
  EXPECT_EQ(problem, "");  // said once, by the writer that saw it
}

}  // namespace
}  // namespace vardoke::core
