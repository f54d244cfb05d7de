// Replacing a file: a temporary of its own per write, writing through links, a file-size limit taken
// as a failed write, and the removal of what killed writes left behind.
#include "core/file_write.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/ended_process.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace vardoke::core {
namespace {

namespace fs = std::filesystem;
using testkit::read_text_file;
using testkit::TempDir;
using testkit::temporaries_beside;

std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool replace_text(const fs::path& path, const std::string& text, std::string& problem) {
  return replace_file(path, bytes_of(text), problem);
}

TEST(ReplaceFile, ReplacesKeepsThePermissionsAndLeavesNoTemporary) {
  TempDir dir;
  const fs::path path = dir.write("settings.txt", "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  std::string problem;
  ASSERT_TRUE(replace_text(path, "new", problem)) << problem;
  EXPECT_EQ(read_text_file(path), "new");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(temporaries_beside(path).empty());
}

// Two processes replacing one file over and over: every write succeeds, and the file is always one of
// the two whole texts.
TEST(ReplaceFile, ConcurrentWritersNeverShareATemporary) {
  TempDir dir;
  const fs::path path = dir.path() / "play.json";
  const std::string texts[2] = {std::string(3000, 'a'), std::string(5000, 'b')};
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      int failed = 0;
      for (int i = 0; i < 150; ++i) {
        std::string problem;
        if (!replace_text(path, texts[c], problem)) ++failed;
      }
      _exit(failed == 0 ? 0 : 1);
    }
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  const std::string now = read_text_file(path);
  EXPECT_TRUE(now == texts[0] || now == texts[1]);
  EXPECT_TRUE(temporaries_beside(path).empty());
}

TEST(ReplaceFile, WritesThroughSymbolicLinks) {
  struct Case {
    const char* name;
    fs::path link_to;  // relative to the link's own folder unless absolute
    fs::path reached;  // relative to the test folder
  };
  TempDir dir;
  const Case cases[] = {
      {"relative", "../real/a.json", "real/a.json"},
      {"absolute", dir.path() / "real" / "b.json", "real/b.json"},
      {"a chain of links", "chain.json", "real/c.json"},
      {"dangling: the file it names is made", "../real/new.json", "real/new.json"},
  };
  dir.write("real/a.json", "old");
  dir.write("real/b.json", "old");
  dir.write("real/c.json", "old");
  fs::create_directories(dir.path() / "links");
  fs::create_symlink("../real/c.json", dir.path() / "links" / "chain.json");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path link = dir.path() / "links" / ("link" + std::to_string(n++) + ".json");
    fs::create_symlink(c.link_to, link);
    std::string problem;
    ASSERT_TRUE(replace_text(link, c.name, problem)) << problem;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_text_file(dir.path() / c.reached), c.name);
    EXPECT_TRUE(temporaries_beside(dir.path() / c.reached).empty());
  }
  EXPECT_TRUE(fs::is_symlink(dir.path() / "links" / "chain.json"));

  const fs::path loop = dir.path() / "loop.json";
  fs::create_symlink("loop.json", loop);
  std::string problem;
  EXPECT_FALSE(replace_text(loop, "x", problem));
  EXPECT_EQ(problem, "could not replace " + loop.string() + " (Too many levels of symbolic links)");
  EXPECT_TRUE(fs::is_symlink(loop));
}

// Only a regular file is replaced: a pipe or a device, named itself or at the end of a link, is
// refused with one line and stays what it was (the rename would put a plain file in its place), and
// no temporary is made beside it. A link to a regular file is still written through (above).
TEST(ReplaceFile, RefusesWhatIsNotARegularFile) {
  using testkit::SpecialFile;
  struct Case {
    SpecialFile kind;
    bool through_link;
  };
  const Case cases[] = {
      {SpecialFile::Pipe, false}, {SpecialFile::Pipe, true}, {SpecialFile::Device, false}, {SpecialFile::Device, true}};
  for (const Case& c : cases) {
    const std::string name = testkit::special_file_name(c.kind) + (c.through_link ? " through a link" : "");
    SCOPED_TRACE(name);
    TempDir dir;
    const fs::path node = dir.path() / "nodes" / "null";
    fs::create_directories(node.parent_path());
    if (!testkit::make_special_file(node, c.kind)) {
      std::printf("skipped: %s (no right to make one here)\n", name.c_str());
      continue;
    }
    fs::path path = node;
    if (c.through_link) {
      path = dir.path() / "cfg" / "play.json";
      fs::create_directories(path.parent_path());
      fs::create_symlink(node, path);
    }
    std::string problem;
    EXPECT_FALSE(replace_text(path, "{}", problem));
    const std::string leads = c.through_link ? "it leads to " + node.string() + ", " : std::string();
    EXPECT_EQ(problem, "could not replace " + path.string() + " (" + leads + testkit::special_file_words(c.kind) + ")");
    EXPECT_TRUE(testkit::is_special_file(node, c.kind));
    EXPECT_TRUE(!c.through_link || fs::is_symlink(path));
    EXPECT_TRUE(temporaries_beside(node).empty());
  }
  TempDir dir;
  const fs::path folder = dir.path() / "play.json";
  fs::create_directories(folder / "inside");
  std::string problem;
  EXPECT_FALSE(replace_text(folder, "{}", problem));
  EXPECT_EQ(problem, "could not replace " + folder.string() + " (a folder, not a file)");
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
}

// A child whose files may not grow past 4 KB: the write fails with its reason instead of ending the
// process, the temporary goes and the earlier file stays as it was.
TEST(ReplaceFile, AFileSizeLimitIsAFailedWrite) {
  TempDir dir;
  const fs::path path = dir.write("quicksave.sav", "earlier");
  const fs::path said = dir.path() / "said";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ignore_file_size_signal();
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    std::string problem;
    const bool ok = replace_text(path, std::string(10000, 'x'), problem);
    std::string problem_write;
    (void)replace_text(said, problem, problem_write);
    _exit(ok ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_text_file(path), "earlier");
  EXPECT_TRUE(temporaries_beside(path).empty());
  const std::string problem = read_text_file(said);
  EXPECT_EQ(problem.rfind("could not write " + path.string() + ".", 0), 0u) << problem;
  EXPECT_TRUE(problem.ends_with(".tmp (File too large)")) << problem;
}

using testkit::ended_process;

TEST(StaleTemporaries, OnlyOursAndOnlyThoseNoWriteOwns) {
  struct Case {
    std::string name;
    bool folder;
    bool aged;
    bool removed;
  };
  const std::string dead = std::to_string(ended_process());
  const std::string self = std::to_string(getpid());
  const std::string alive = std::to_string(getppid());
  const Case cases[] = {
      {"play.json.tmp", false, false, true},                // the name earlier versions used
      {"play.json." + dead + ".3.tmp", false, false, true},  // its process is gone
      {"play.json." + self + ".0.tmp", false, false, true},  // this process has written nothing yet
      {"play.json." + alive + ".7.tmp", false, false, false},  // a write under way elsewhere
      {"play.json." + alive + ".8.tmp", false, true, true},    // ... that has not moved for hours
      {"play.json." + dead + ".tmp", false, false, false},     // not a name the writer makes
      {"play.json.x.1.tmp", false, false, false},
      {"play.json.1.2.3.tmp", false, false, false},
      {"play.json.bak", false, false, false},
      {"other.json." + dead + ".1.tmp", false, false, false},
      {"play.json." + dead + ".4.tmp", true, false, false},  // a folder is never ours
  };
  TempDir dir;
  const fs::path real = dir.path() / "real";
  for (const Case& c : cases) {
    const fs::path p = real / c.name;
    if (c.folder) {
      fs::create_directories(p / "inside");
    } else {
      dir.write("real/" + c.name, "x");
    }
    if (c.aged) fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(2));
  }
  dir.write("real/play.json", "{}");
  // The settings file is a link: its temporaries are beside the file it leads to.
  fs::create_directories(dir.path() / "cfg");
  fs::create_symlink(real / "play.json", dir.path() / "cfg" / "play.json");
  dir.write("cfg/play.json.tmp", "not beside the file the link leads to");

  EXPECT_EQ(remove_stale_temporaries(dir.path() / "cfg" / "play.json"), 4);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(real / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(dir.path() / "cfg" / "play.json.tmp"));
  EXPECT_EQ(remove_stale_temporaries(dir.path() / "missing" / "play.json"), 0);
}

}  // namespace
}  // namespace vardoke::core
