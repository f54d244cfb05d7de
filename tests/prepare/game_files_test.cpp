/*
 * Checks check_game_files, which finds the five required files by case-insensitive name in the
 * resolved folder and keeps one record per required name in a fixed order, with the on-disk path,
 * size, 64-bit FNV-1a fingerprint of the contents and a found flag. complete() needs exactly five
 * records, all found and non-empty. missing_report(), refusals(), name_clash_report() and
 * missing_files_message() turn the records into text. FLVL.SQZ may stand in for the executable,
 * and a zero-byte file or a folder in a file's place is refused with a reason instead of counted
 * as missing.
 */
#include "prepare/game_files.h"

#include "core/fnv1a.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace vardoke::prepare {
namespace {

using testkit::TempDir;

const std::string kDash = "\xE2\x80\x94";  // U+2014 EM DASH in UTF-8

TEST(GameFiles, RequiredNamesInOrder) {
  EXPECT_EQ(required_game_files(),
            (std::vector<std::string>{"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA", "FLINTVAL.EXE"}));
  // The same address on two calls shows one shared list returned by reference, not a list built
  // per call.
  EXPECT_EQ(&required_game_files(), &required_game_files());
}

TEST(GameFiles, NamesInAnyCaseMakeACompleteCheck) {
  TempDir dir;
  // Each name uses a different mix of cases, and the sizes differ so that each record's size and
  // fingerprint can be tied to its file.
  dir.write("filesa.cur", "aa");
  dir.write("FilesB.Cur", "b");
  dir.write("FILESA.vga", "c");
  dir.write("fIlEsB.VgA", "d");
  dir.write("flintval.exe", "MZ");
  const GameFileCheck check = check_game_files(dir.path());
  EXPECT_EQ(check.folder, dir.path());
  ASSERT_EQ(check.files.size(), 5u);
  EXPECT_EQ(check.files[0].name, "FILESA.CUR");
  // The record keeps the required upper-case name but holds the path as the name is spelled on
  // disk.
  EXPECT_EQ(check.files[0].path, dir.path() / "filesa.cur");
  EXPECT_EQ(check.files[0].size, 2u);
  EXPECT_EQ(check.files[0].fingerprint, core::fnv1a64(std::string_view("aa")));
  EXPECT_EQ(check.files[1].path, dir.path() / "FilesB.Cur");
  EXPECT_EQ(check.files[4].path, dir.path() / "flintval.exe");
  EXPECT_FALSE(check.files[4].alternate);
  EXPECT_TRUE(check.complete());
  EXPECT_EQ(check.missing_report(), "");
}

// A file under two letter cases: the exact name is checked and used, and the clash is one line.
TEST(GameFiles, TheExactNameWinsAndAClashIsSaid) {
  TempDir dir;
  // filesa.cur is empty, yet the check is complete, because the exact FILESA.CUR is the file
  // checked and the other spellings are only reported.
  for (const auto& name : required_game_files()) dir.write(name, "x");
  dir.write("filesa.cur", "");
  dir.write("FilesB.Cur", "b");
  dir.write("filesb.CUR", "b");
  const GameFileCheck check = check_game_files(dir.path());
  EXPECT_EQ(check.files[0].path, dir.path() / "FILESA.CUR");
  EXPECT_TRUE(check.complete());
  // Each clash is one line that names the exact name first, then the other spellings, and ends
  // with the name used.
  EXPECT_EQ(check.name_clash_report(),
            "game files: " + dir.path().string() + " holds FILESA.CUR and filesa.cur; using FILESA.CUR\n" +
                "game files: " + dir.path().string() + " holds FILESB.CUR and FilesB.Cur and filesb.CUR; using " +
                "FILESB.CUR\n");
  TempDir plain;
  for (const auto& name : required_game_files()) plain.write(name, "x");
  EXPECT_EQ(check_game_files(plain.path()).name_clash_report(), "");
}

TEST(GameFiles, ChecksTheResolvedSubfolder) {
  TempDir dir;
  for (const auto& name : required_game_files()) dir.write("Data/flvl/" + name, "x");
  const GameFileCheck check = check_game_files(dir.path());
  // The check reports the resolved subfolder, not the folder it was given.
  EXPECT_EQ(check.folder, dir.path() / "Data" / "flvl");
  EXPECT_TRUE(check.complete());
}

TEST(GameFiles, EmptyFolderReportsAllFive) {
  TempDir dir;
  const GameFileCheck check = check_game_files(dir.path());
  EXPECT_EQ(check.folder, dir.path());
  ASSERT_EQ(check.files.size(), 5u);
  for (const auto& file : check.files) {
    EXPECT_FALSE(file.found);
    // A missing file has an empty path and a zero fingerprint and size; the FNV offset basis marks
    // a found empty file instead.
    EXPECT_TRUE(file.path.empty());
    EXPECT_EQ(file.fingerprint, 0u);
    EXPECT_EQ(file.size, 0u);
  }
  EXPECT_FALSE(check.complete());
  // There is one indented line per required name in the fixed order, and the executable's line
  // also names FLVL.SQZ as accepted.
  EXPECT_EQ(check.missing_report(),
            "  FILESA.CUR " + kDash + " missing\n"
            "  FILESB.CUR " + kDash + " missing\n"
            "  FILESA.VGA " + kDash + " missing\n"
            "  FILESB.VGA " + kDash + " missing\n"
            "  FLINTVAL.EXE " + kDash + " missing (FLVL.SQZ also accepted)\n");
  // Missing files are not refusals, so the refusal list stays empty.
  EXPECT_TRUE(check.refusals().empty());
}

TEST(GameFiles, PackedExecutableStandsIn) {
  TempDir dir;
  for (const auto& name : {"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA"}) dir.write(name, "x");
  // Only the packed file is present, yet its record keeps the FLINTVAL.EXE name, with alternate
  // set and the packed file's path and size, 6 for the six bytes written.
  const auto sqz = dir.write("flvl.sqz", "packed");
  const GameFileCheck check = check_game_files(dir.path());
  ASSERT_EQ(check.files.size(), 5u);
  EXPECT_EQ(check.files[4].name, "FLINTVAL.EXE");
  EXPECT_TRUE(check.files[4].alternate);
  EXPECT_TRUE(check.files[4].found);
  EXPECT_EQ(check.files[4].path, sqz);
  EXPECT_EQ(check.files[4].size, 6u);
  EXPECT_TRUE(check.complete());
}

TEST(GameFiles, ZeroByteFileIsReported) {
  TempDir dir;
  for (const auto& name : required_game_files()) dir.write(name, "x");
  dir.write("FILESB.VGA", "");
  const GameFileCheck check = check_game_files(dir.path());
  EXPECT_TRUE(check.files[3].found);
  EXPECT_TRUE(check.files[3].empty);
  // An empty file is found and hashed; FNV-1a over no bytes is the offset basis, unlike the 0 of a
  // missing file.
  EXPECT_EQ(check.files[3].fingerprint, core::kFnvOffsetBasis);
  EXPECT_FALSE(check.complete());
  EXPECT_EQ(check.missing_report(), "  FILESB.VGA " + kDash + " an empty file\n");
  // Each refusal is one string holding the full path and the reason.
  EXPECT_EQ(check.refusals(), std::vector<std::string>{(dir.path() / "FILESB.VGA").string() + ": an empty file"});
  // Refused files are not missing ones: the block of missing files is for files that are not there.
  EXPECT_EQ(missing_files_message(check), "");
}

// An empty FLVL.SQZ in place of the executable is named as itself.
TEST(GameFiles, EmptyPackedExecutableIsNamedAsItself) {
  TempDir dir;
  for (const auto& name : {"FILESA.CUR", "FILESB.CUR", "FILESA.VGA", "FILESB.VGA"}) dir.write(name, "x");
  const auto sqz = dir.write("FLVL.SQZ", "");
  const GameFileCheck check = check_game_files(dir.path());
  EXPECT_FALSE(check.complete());
  EXPECT_EQ(check.missing_report(), "  FLVL.SQZ " + kDash + " an empty file\n");
  EXPECT_EQ(check.refusals(), std::vector<std::string>{sqz.string() + ": an empty file"});
}

TEST(GameFiles, FolderInPlaceOfAFileIsRefusedWithTheReason) {
  TempDir dir;
  for (const auto& name : required_game_files()) dir.write(name, "x");
  std::filesystem::remove(dir.path() / "FILESA.VGA");
  std::filesystem::create_directory(dir.path() / "FILESA.VGA");  // found by name, cannot be read
  const GameFileCheck check = check_game_files(dir.path());
  // found stays false but the path is set, so missing() is false: the file was located by name and
  // refused with a problem text.
  EXPECT_FALSE(check.files[2].found);
  EXPECT_FALSE(check.files[2].path.empty());
  EXPECT_EQ(check.files[2].fingerprint, 0u);
  EXPECT_FALSE(check.complete());
  EXPECT_FALSE(check.files[2].missing());
  EXPECT_EQ(check.files[2].problem, "a folder, not a file");
  EXPECT_EQ(check.missing_report(), "  FILESA.VGA " + kDash + " a folder, not a file\n");
  EXPECT_EQ(check.refusals(), std::vector<std::string>{(dir.path() / "FILESA.VGA").string() + ": a folder, not a file"});
  EXPECT_EQ(missing_files_message(check), "");
}

TEST(GameFiles, IncompleteRecordListsAreNotComplete) {
  GameFileCheck check;
  // A default check has no records and is not complete.
  EXPECT_FALSE(check.complete());
  GameFileStatus good;
  good.found = true;
  good.size = 1;
  // Four good records fall short and six go over, because complete() wants exactly five.
  check.files.assign(4, good);
  EXPECT_FALSE(check.complete());
  check.files.push_back(good);
  EXPECT_TRUE(check.complete());
  check.files.push_back(good);
  EXPECT_FALSE(check.complete());
}

}  // namespace
}  // namespace vardoke::prepare
