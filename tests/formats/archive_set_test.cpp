/*
 * Tests open_archive_set, which reads FILESA.CUR, FILESB.CUR, FILESA.VGA and FILESB.VGA from one
 * folder, in that order, and merges their members into a single set. Where a name appears more
 * than once, in one archive or across several, the earliest copy wins. Failures are gathered
 * twice: as one joined errors string and as separate problem records. An archive with any failing
 * member adds no entries at all. Each test builds its archives with write_cur_archive in a fresh
 * TempDir.
 */
#include "formats/archive_set.h"

#include <gtest/gtest.h>

#include "support/cur_writer.h"
#include "support/temp_dir.h"

namespace vardoke::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::TempDir;
using testkit::write_cur_archive;

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Eight members are written but six names are distinct, since BOTH.VOC is in two archives and
// X.VOC appears twice in FILESB.CUR, so the expected count is 6.
TEST(ArchiveSet, MergesAllFourArchivesEarlierFirst) {
  TempDir dir;
  dir.write("FILESA.CUR", write_cur_archive({{"KORVA.PC1", bytes_of("logo"), {}}, {"BOTH.VOC", bytes_of("from a.cur"), {}}}));
  dir.write("FILESB.CUR", write_cur_archive({{"LEVEL1.DUR", bytes_of("dur"), {}}, {"X.VOC", bytes_of("first"), {}}, {"X.VOC", bytes_of("second"), {}}}));
  dir.write("FILESA.VGA", write_cur_archive({{"BOTH.VOC", bytes_of("from a.vga"), {}}, {"intro.mdi", bytes_of("song"), {}}}));
  dir.write("FILESB.VGA", write_cur_archive({{"TILES.MAT", bytes_of("sheet"), {}}}));

  const ArchiveSet set = open_archive_set(dir.path());
  EXPECT_EQ(set.errors, "");
  EXPECT_EQ(set.entries.size(), 6u);
  ASSERT_NE(set.find("BOTH.VOC"), nullptr);
  EXPECT_EQ(*set.find("BOTH.VOC"), bytes_of("from a.cur"));
  EXPECT_EQ(*set.find("X.VOC"), bytes_of("first"));
  // The .PC1 name makes this member stored LZSS-packed, so find must hand back the unpacked bytes.
  EXPECT_EQ(*set.find("KORVA.PC1"), bytes_of("logo"));  // unpacked
  EXPECT_EQ(*set.find("intro.mdi"), bytes_of("song"));
  // Archive file names are matched in any case (see FindsArchivesInAnyLetterCase), but member
  // lookup in the set is exact.
  EXPECT_EQ(set.find("korva.pc1"), nullptr);  // exact names only
  EXPECT_EQ(set.find("INTRO.MDI"), nullptr);
}

TEST(ArchiveSet, MissingArchiveIsReportedAndTheRestKept) {
  TempDir dir;
  dir.write("FILESA.CUR", write_cur_archive({{"A.VOC", bytes_of("a"), {}}}));
  dir.write("FILESB.CUR", write_cur_archive({{"B.VOC", bytes_of("b"), {}}}));
  dir.write("FILESA.VGA", write_cur_archive({{"C.VOC", bytes_of("c"), {}}}));
  const ArchiveSet set = open_archive_set(dir.path());
  // A missing archive is only reported; the other three still contribute their members.
  EXPECT_EQ(set.errors, "FILESB.VGA: not found");
  EXPECT_EQ(set.entries.size(), 3u);
  EXPECT_NE(set.find("C.VOC"), nullptr);
}

TEST(ArchiveSet, ErrorsAreJoinedAndAFailedArchiveAddsNothing) {
  TempDir dir;
  dir.write("FILESA.CUR", write_cur_archive({{"A.VOC", bytes_of("a"), {}}}));
  // Its first member is fine, its second is packed by name but not LZSS.
  dir.write("FILESB.CUR", write_cur_archive({{"B.VOC", bytes_of("b"), {}}, {"BAD.PC1", {}, Bytes{1, 2}}}));
  // Dropping the last byte leaves C.VOC's declared data running past the end of FILESA.VGA.
  Bytes truncated = write_cur_archive({{"C.VOC", bytes_of("cc"), {}}});
  truncated.pop_back();
  dir.write("FILESA.VGA", truncated);
  const ArchiveSet set = open_archive_set(dir.path());
  // Messages follow archive order, are joined by "; ", and put the member name between the file
  // and the reason when a member is at fault.
  EXPECT_EQ(set.errors,
            "FILESB.CUR: BAD.PC1: data too short to contain LZSS size header; "
            "FILESA.VGA: C.VOC: cut short: its data runs past the end of the archive; "
            "FILESB.VGA: not found");
  // Only A.VOC survives: B.VOC is valid, but its archive failed on BAD.PC1, so it is left out too.
  EXPECT_EQ(set.entries.size(), 1u);
  EXPECT_EQ(set.find("B.VOC"), nullptr);
  // The same, one by one, with the file and the member apart from the reason.
  ASSERT_EQ(set.problems.size(), 3u);
  EXPECT_EQ(set.problems[0].file, dir.path() / "FILESB.CUR");
  EXPECT_EQ(set.problems[0].member, "BAD.PC1");
  EXPECT_EQ(set.problems[0].reason, "data too short to contain LZSS size header");
  // A present but unreadable archive is marked damaged; a missing one is not.
  EXPECT_TRUE(set.problems[0].damaged);
  EXPECT_EQ(set.problems[1].file, dir.path() / "FILESA.VGA");
  EXPECT_EQ(set.problems[1].member, "C.VOC");
  EXPECT_EQ(set.problems[2].file, dir.path() / "FILESB.VGA");
  EXPECT_EQ(set.problems[2].member, "");
  EXPECT_EQ(set.problems[2].reason, "not found");
  EXPECT_FALSE(set.problems[2].damaged);
  // Each member read remembers its archive.
  EXPECT_EQ(set.file_of("A.VOC"), dir.path() / "FILESA.CUR");
  // A name not in the set gives an empty path.
  EXPECT_EQ(set.file_of("B.VOC"), std::filesystem::path());
}

TEST(ArchiveSet, FindsArchivesInAnyLetterCase) {
  TempDir dir;
  dir.write("filesa.cur", write_cur_archive({{"A.VOC", bytes_of("a"), {}}}));
  dir.write("FilesB.Cur", write_cur_archive({{"B.VOC", bytes_of("b"), {}}}));
  dir.write("filesa.VGA", write_cur_archive({{"C.VOC", bytes_of("c"), {}}}));
  dir.write("FILESB.vga", write_cur_archive({{"D.VOC", bytes_of("d"), {}}}));
  const ArchiveSet set = open_archive_set(dir.path());
  EXPECT_EQ(set.errors, "");
  EXPECT_EQ(set.entries.size(), 4u);
}

// Each archive is reported as not found, in the fixed archive order, with no entries.
TEST(ArchiveSet, MissingFolderGivesFourErrors) {
  TempDir dir;
  const ArchiveSet set = open_archive_set(dir.path() / "nowhere");
  EXPECT_TRUE(set.entries.empty());
  EXPECT_EQ(set.errors, "FILESA.CUR: not found; FILESB.CUR: not found; FILESA.VGA: not found; FILESB.VGA: not found");
}

}  // namespace
}  // namespace vardoke::formats
