#include "core/file_limits.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace vardoke::core {
namespace {

constexpr const char* kSection = "## Files it reads and exit codes";

struct Row {
  std::string file;
  std::string limit;
};

// The rows of the first table under the section: each line "| FILE | LIMIT |" after the header and
// its rule line, up to the first line that is not a row.
std::vector<Row> readme_rows(const std::string& readme) {
  std::vector<Row> rows;
  const auto section = readme.find(kSection);
  if (section == std::string::npos) return rows;
  auto at = readme.find("\n|", section);
  if (at == std::string::npos) return rows;
  ++at;
  int line_number = 0;
  while (at < readme.size() && readme[at] == '|') {
    const auto end = readme.find('\n', at);
    const std::string line = readme.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? readme.size() : end + 1;
    if (line_number++ < 2) continue;  // the header and the rule under it
    const auto middle = line.find('|', 1);
    const auto last = line.rfind('|');
    if (middle == std::string::npos || middle == last) continue;
    const auto trim = [](std::string s) {
      s.erase(0, s.find_first_not_of(' '));
      s.erase(s.find_last_not_of(' ') + 1);
      return s;
    };
    rows.push_back({trim(line.substr(1, middle - 1)), trim(line.substr(middle + 1, last - middle - 1))});
  }
  return rows;
}

// "16 MB", "256 KB", "1 GB": the largest unit that divides the limit.
std::string size_text(std::uint64_t bytes) {
  if (bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GB";
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MB";
  if (bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KB";
  return std::to_string(bytes) + " bytes";
}

// Whether `phrase` stands in `text` as whole words.
bool names(const std::string& text, std::string_view phrase) {
  const auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; };
  for (auto at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at + 1)) {
    const bool starts = at == 0 || !is_word(text[at - 1]);
    const bool ends = at + phrase.size() == text.size() || !is_word(text[at + phrase.size()]);
    if (starts && ends) return true;
  }
  return false;
}

TEST(FileLimits, ReadmeStatesEveryLimitAsTheTableHasIt) {
  const std::string readme = testkit::read_text_file(VARDOKE_TEST_SOURCE_DIR "/README.md");
  const std::vector<Row> rows = readme_rows(readme);
  ASSERT_EQ(rows.size(), kFileLimits.size()) << "one README row per kind of file under " << kSection;
  for (std::size_t i = 0; i < kFileLimits.size(); ++i) {
    const FileLimit& limit = kFileLimits[i];
    SCOPED_TRACE(std::string(limit.what));
    // The rows are in the table's order, and no other row names the kind.
    EXPECT_TRUE(names(rows[i].file, limit.what)) << "row " << i << ": " << rows[i].file;
    for (std::size_t j = 0; j < rows.size(); ++j) {
      if (j == i) continue;
      EXPECT_FALSE(names(rows[j].file, limit.what)) << "also named by row " << j << ": " << rows[j].file;
    }
    const std::string stated = size_text(limit.max_bytes);
    EXPECT_TRUE(rows[i].limit == stated || rows[i].limit.starts_with(stated + ","))
        << "README says " << rows[i].limit << ", the table " << stated;
  }
}

TEST(FileLimits, EveryKindHasItsOwnNameAndAPositiveLimit) {
  std::set<std::string_view> seen;
  for (const FileLimit& limit : kFileLimits) {
    EXPECT_FALSE(limit.what.empty());
    EXPECT_GT(limit.max_bytes, 0u) << limit.what;
    EXPECT_TRUE(seen.insert(limit.what).second) << limit.what << " twice";
  }
}

// The checker itself: a row out of the table's order or with another size is caught.
TEST(FileLimits, TheReadmeCheckSeesAWrongRow) {
  const std::string readme = std::string(kSection) +
                             "\n\ntext\n\n| File | Limit |\n|---|---|\n| a save (`x`) | 256 KB, and more |\n"
                             "| a replay file | 31 MB |\n\nAfter.\n| not | a row |\n";
  const std::vector<Row> rows = readme_rows(readme);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].file, "a save (`x`)");
  EXPECT_EQ(rows[0].limit, "256 KB, and more");
  EXPECT_TRUE(names(rows[0].file, kSaveFileLimit.what));
  EXPECT_FALSE(names("a saved game", kSaveFileLimit.what));
  EXPECT_FALSE(names("a SoundFont", kFontFileLimit.what));
  EXPECT_NE(rows[1].limit, size_text(kReplayFileLimit.max_bytes));
  EXPECT_EQ(size_text(kSoundFontLimit.max_bytes), "1 GB");
  EXPECT_EQ(size_text(kSaveFileLimit.max_bytes), "256 KB");
}

}  // namespace
}  // namespace vardoke::core
