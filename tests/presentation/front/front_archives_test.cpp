// The FILESA pair the title, the game-over picture and the ending share: read once, kept, and a pair
// that did not read tells every screen that asks.
#include "presentation/front/front_archives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/synthetic_game.h"
#include "support/temp_dir.h"

namespace vardoke::presentation {
namespace {

TEST(FrontArchiveSource, ReadsThePairOnceAndKeepsIt) {
  testkit::TempDir dir;
  const std::filesystem::path folder = testkit::write_synthetic_game(dir.path());
  FrontArchiveSource front(folder);
  const FrontArchives& first = front.get();
  ASSERT_NE(front_member(first.vga, "THEEND.PC1"), nullptr);
  for (const char* name : {"FILESA.VGA", "FILESA.CUR"}) std::filesystem::remove(folder / name);
  const FrontArchives& again = front.get();
  EXPECT_EQ(&again, &first);
  EXPECT_NE(front_member(again.vga, "THEEND.PC1"), nullptr);
  EXPECT_TRUE(FrontArchiveSource(folder).get().vga.entries.empty());
}

TEST(FrontArchiveSource, APairThatDoesNotReadFailsEveryAsk) {
  testkit::TempDir dir;
  const std::filesystem::path folder = testkit::write_synthetic_game(dir.path());
  std::ofstream(folder / "FILESA.VGA", std::ios::binary | std::ios::trunc) << "broken";
  FrontArchiveSource front(folder);
  std::string first;
  try {
    front.get();
  } catch (const std::runtime_error& e) {
    first = e.what();
  }
  ASSERT_FALSE(first.empty());
  testkit::write_synthetic_game(dir.path());  // the files come back; the session's answer stays
  try {
    front.get();
    ADD_FAILURE() << "the second ask read the pair again";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(e.what(), first);
  }
}

}  // namespace
}  // namespace vardoke::presentation
