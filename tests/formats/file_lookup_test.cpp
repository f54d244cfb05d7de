#include "formats/file_lookup.h"

#include "core/fnv1a.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace vardoke::formats {
namespace {

using testkit::TempDir;

TEST(FileLookup, FindsEntriesInAnyCase) {
  TempDir dir;
  dir.write("filesa.cur", "a");
  dir.write("FilesB.Cur", "b");
  dir.write("data/flvl/x", "");
  EXPECT_EQ(find_entry_nocase(dir.path(), "FILESA.CUR"), dir.path() / "filesa.cur");
  EXPECT_EQ(find_entry_nocase(dir.path(), "FILESB.CUR"), dir.path() / "FilesB.Cur");
  EXPECT_EQ(find_entry_nocase(dir.path(), "DATA"), dir.path() / "data");
  EXPECT_TRUE(find_entry_nocase(dir.path(), "FILESA.VGA").empty());
  EXPECT_TRUE(find_entry_nocase(dir.path(), "FILESA.CU").empty());
  EXPECT_TRUE(find_entry_nocase(dir.path() / "missing", "FILESA.CUR").empty());
}

// Where names differ only in case, the one spelled as the game spells it wins, whatever order the
// folder lists them in; without it the byte-wise first.
TEST(FileLookup, TheExactNameWinsOverOtherCases) {
  TempDir dir;
  dir.write("filesa.cur", "damaged");
  dir.write("FILESA.CUR", "good");
  dir.write("FilesA.Cur", "other");
  dir.write("filesb.cur", "b");
  dir.write("FilesB.Cur", "b");
  EXPECT_EQ(find_entry_nocase(dir.path(), "FILESA.CUR"), dir.path() / "FILESA.CUR");
  EXPECT_EQ(find_entries_nocase(dir.path(), "FILESA.CUR"),
            (std::vector<std::filesystem::path>{dir.path() / "FILESA.CUR", dir.path() / "FilesA.Cur",
                                                dir.path() / "filesa.cur"}));
  EXPECT_EQ(find_entry_nocase(dir.path(), "FILESB.CUR"), dir.path() / "FilesB.Cur");
  EXPECT_TRUE(find_entries_nocase(dir.path(), "FILESA.VGA").empty());
}

TEST(FileLookup, SubdirLookupSkipsFiles) {
  TempDir dir;
  dir.write("flvl", "not a folder");
  EXPECT_TRUE(find_subdir_nocase(dir.path(), "FLVL").empty());
  dir.write("Data/readme", "");
  EXPECT_EQ(find_subdir_nocase(dir.path(), "DATA"), dir.path() / "Data");
}

TEST(FileLookup, ReadsWholeFilesAndFingerprints) {
  TempDir dir;
  std::vector<std::uint8_t> big(200000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 + 3);
  auto path = dir.write("big.bin", big);
  EXPECT_EQ(read_file_bytes(path), big);
  bool ok = false;
  std::uint64_t size = 0;
  EXPECT_EQ(fingerprint_file(path, ok, size), core::fnv1a64(big));
  EXPECT_TRUE(ok);
  EXPECT_EQ(size, big.size());

  EXPECT_TRUE(read_file_bytes(dir.path() / "none").empty());
  EXPECT_EQ(fingerprint_file(dir.path() / "none", ok, size), 0u);
  EXPECT_FALSE(ok);
  // A folder opens on Linux but cannot be read: that is a failed read, not an empty file.
  EXPECT_EQ(fingerprint_file(dir.path(), ok, size), 0u);
  EXPECT_FALSE(ok);
}


TEST(FileLookup, ReadsRegularFilesOnly) {
  // A link to an endless device, or a pipe, named like a game file must not hang the reads.
  TempDir dir;
  const auto device = dir.path() / "FILESA.CUR";
  std::filesystem::create_symlink("/dev/zero", device);
  const auto pipe = dir.path() / "FLINTVAL.EXE";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const auto& path : {device, pipe}) {
    SCOPED_TRACE(path.string());
    EXPECT_TRUE(read_file_bytes(path).empty());
    bool ok = true;
    std::uint64_t size = 1;
    EXPECT_EQ(fingerprint_file(path, ok, size), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(size, 0u);
  }
}
}  // namespace
}  // namespace vardoke::formats
