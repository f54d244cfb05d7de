/*
 * Checks read_bounded_file and check_bounded_file against each kind of path a caller may hand
 * them: files under, at and over a 16-byte limit, a sparse 2 GB file, a folder, a pipe, a link to
 * a device, a link loop, a missing path and a link to a regular file. Each case gets a fresh
 * temporary folder in which make_form puts its form at "input" beside a file "good". Both
 * functions must give the same one-line message, "<path>: <why>", which is empty on success. A
 * successful read returns exactly the file's bytes, and a refused one returns none.
 */
#include "core/file_read.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "support/temp_dir.h"

namespace vardoke::core {
namespace {

namespace fs = std::filesystem;

// With a 16-byte limit, 10 bytes fit, 16 are exactly at the limit and 17 are one over.
constexpr FileLimit kTestLimit{"test file", 16};

enum class Form { Fits, AtLimit, OverLimit, Sparse, Folder, Pipe, Device, LinkLoop, Missing, LinkToFile };

struct Case {
  const char* name;
  Form form;
  FileProblem problem;
  const char* why;  // the message after "<path>: "; empty on success
};

// Puts the form at `path` (the good file "good" lies beside it).
void make_form(const testkit::TempDir& dir, const fs::path& path, Form form) {
  switch (form) {
    case Form::Fits: dir.write(path.filename(), "0123456789"); break;
    case Form::AtLimit: dir.write(path.filename(), "0123456789abcdef"); break;
    case Form::OverLimit: dir.write(path.filename(), "0123456789abcdefg"); break;
    // The file is grown to 2 GiB without writing any data, so the refusal must come from its size,
    // 2147483648 bytes, and not from reading it.
    case Form::Sparse:
      dir.write(path.filename(), "");
      fs::resize_file(path, 2 * kGiB);
      break;
    case Form::Folder: fs::create_directories(path / "inside"); break;
    case Form::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    // This is a link to /dev/zero, a device whose reading never ends, which must be refused as not
    // regular.
    case Form::Device: fs::create_symlink("/dev/zero", path); break;
    // The link names itself, so it can never be resolved.
    case Form::LinkLoop: fs::create_symlink(path.filename(), path); break;
    case Form::Missing: break;
    // A relative link to the file good beside it, which must be read through like a plain file.
    case Form::LinkToFile: fs::create_symlink("good", path); break;
  }
}

TEST(ReadBoundedFile, EveryFormEndsAtOnceWithItsProblemAndOneLine) {
  const Case cases[] = {
      {"fits", Form::Fits, FileProblem::None, ""},
      {"at the limit", Form::AtLimit, FileProblem::None, ""},
      {"one byte over", Form::OverLimit, FileProblem::TooLarge, "17 bytes, more than the 16-byte limit for a test file"},
      {"2 GB sparse", Form::Sparse, FileProblem::TooLarge,
       "2147483648 bytes, more than the 16-byte limit for a test file"},
      {"folder", Form::Folder, FileProblem::NotRegular, "a folder, not a file"},
      {"pipe", Form::Pipe, FileProblem::NotRegular, "a pipe, not a regular file"},
      {"device", Form::Device, FileProblem::NotRegular, "a device, not a regular file"},
      {"link loop", Form::LinkLoop, FileProblem::NotRegular, "a loop of symbolic links"},
      {"missing", Form::Missing, FileProblem::Missing, "not found"},
      {"link to a file", Form::LinkToFile, FileProblem::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testkit::TempDir dir;
    dir.write("good", "good bytes");
    const fs::path path = dir.path() / "input";
    make_form(dir, path, c.form);
    const FileBytes file = read_bounded_file(path, kTestLimit);
    EXPECT_EQ(file.problem, c.problem);
    // The result converts to true exactly when there is no problem.
    EXPECT_EQ(static_cast<bool>(file), c.problem == FileProblem::None);
    const std::string line = c.problem == FileProblem::None ? "" : path.string() + ": " + c.why;
    EXPECT_EQ(file.message, line);
    // check_bounded_file must give the same line as a full read.
    EXPECT_EQ(check_bounded_file(path, kTestLimit), line);
    if (file) {
      EXPECT_EQ(file.bytes.size(), fs::file_size(path));
    } else {
      EXPECT_TRUE(file.bytes.empty());
    }
  }
}

TEST(ReadBoundedFile, ARefusalNamesTheKindFromTheTable) {
  const testkit::TempDir dir;
  const fs::path path = dir.write("quicksave.sav", "");
  // One byte over the save limit is 262144 + 1 = 262145 bytes, and the message names the kind as
  // the table has it.
  fs::resize_file(path, kSaveFileLimit.max_bytes + 1);
  EXPECT_EQ(read_bounded_file(path, kSaveFileLimit).message,
            path.string() + ": 262145 bytes, more than the 262144-byte limit for a save");
}

}  // namespace
}  // namespace vardoke::core
