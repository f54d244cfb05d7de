/*
 * Checks how resolve_game_dir picks the folder that holds the game's archives and how
 * find_install_candidates builds store install folders from environment variables. A folder
 * holding FILESA.CUR in any case is kept as it is; otherwise DATA/FLVL and then FLVL are tried, in
 * any letter case, and each counts only if it holds FILESA.CUR. With no match the given path comes
 * back unchanged, even when it does not exist.
 */
#include "prepare/game_locations.h"

#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vardoke::prepare {
namespace {

using testkit::TempDir;

TEST(ResolveGameDir, FolderHoldingTheFirstArchive) {
  TempDir dir;
  dir.write("filesa.cur", "x");
  dir.write("FLVL/FILESA.CUR", "x");
  // The given folder holds FILESA.CUR itself, so it wins over FLVL below it, which also has one.
  EXPECT_EQ(resolve_game_dir(dir.path()), dir.path());
}

TEST(ResolveGameDir, DataFlvlInAnyCase) {
  TempDir dir;
  dir.write("data/Flvl/FilesA.cur", "x");
  EXPECT_EQ(resolve_game_dir(dir.path()), dir.path() / "data" / "Flvl");
}

TEST(ResolveGameDir, FlvlAlone) {
  TempDir dir;
  dir.write("flvl/FILESA.CUR", "x");
  EXPECT_EQ(resolve_game_dir(dir.path()), dir.path() / "flvl");
}

TEST(ResolveGameDir, DataFlvlWithoutTheArchiveIsPassedOver) {
  TempDir dir;
  dir.write("DATA/FLVL/FILESB.CUR", "x");
  dir.write("FLVL/filesa.cur", "x");
  // DATA/FLVL holds only FILESB.CUR, so the rule moves on to FLVL.
  EXPECT_EQ(resolve_game_dir(dir.path()), dir.path() / "FLVL");
}

TEST(ResolveGameDir, DataFlvlWinsOverFlvl) {
  TempDir dir;
  dir.write("DATA/FLVL/FILESA.CUR", "x");
  dir.write("FLVL/FILESA.CUR", "x");
  EXPECT_EQ(resolve_game_dir(dir.path()), dir.path() / "DATA" / "FLVL");
}

TEST(ResolveGameDir, OtherFoldersStayAsTheyAre) {
  TempDir dir;
  dir.write("FLVL/readme.txt", "x");
  dir.write("DATA/FILESA.CUR", "x");  // only DATA/FLVL counts, not DATA itself
  EXPECT_EQ(resolve_game_dir(dir.path()), dir.path());
  EXPECT_EQ(resolve_game_dir(dir.path() / "missing"), dir.path() / "missing");
}

using testkit::ScopedEnv;

std::filesystem::path store_folder(const std::filesystem::path& root) {
  return root / "Retroshelf Client" / "Games" / "Flintvale";
}

struct CandidateCase {
  const char* name;
  const char* program_files_x86;
  const char* program_files;
  std::vector<std::filesystem::path> expected;
};

// Lets gtest show a case by its name in failure messages instead of its raw bytes.
void PrintTo(const CandidateCase& c, std::ostream* os) { *os << c.name; }

class InstallCandidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(InstallCandidates, FollowTheSetVariablesInOrder) {
  // Both variables are set from the case; a nullptr case expects no candidate from that variable,
  // and an empty value adds none either.
  ScopedEnv x86("ProgramFiles(x86)", GetParam().program_files_x86);
  ScopedEnv native("ProgramFiles", GetParam().program_files);
  std::vector<std::filesystem::path> expected = GetParam().expected;
#ifdef _WIN32
  // On Windows one fixed folder is expected after the ones built from the variables.
  expected.emplace_back("C:\\Retroshelf Games\\Flintvale");
#endif
  // The candidates come in the order ProgramFiles(x86), then ProgramFiles, each with the
  // Retroshelf Client/Games/Flintvale path that store_folder adds.
  EXPECT_EQ(find_install_candidates(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, InstallCandidates,
    ::testing::Values(CandidateCase{"NoneSet", nullptr, nullptr, {}},
                      CandidateCase{"BothSet", "/pf86", "/pf", {store_folder("/pf86"), store_folder("/pf")}},
                      CandidateCase{"OnlyNative", nullptr, "/pf", {store_folder("/pf")}},
                      CandidateCase{"OnlyX86", "/pf86", nullptr, {store_folder("/pf86")}},
                      CandidateCase{"EmptyValue", "", "/pf", {store_folder("/pf")}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke::prepare
