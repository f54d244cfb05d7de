// scripts/check-layering on a small tree with the repository's own docs/layering.md: a clean tree
// passes, and each kind of wrong include fails with a line that names the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

const std::string kScript = std::string(VARDOKE_TEST_SOURCE_DIR) + "/scripts/check-layering";

// Two libraries and a test program: formats links core, the test links formats only.
constexpr const char* kModel = R"({"targets": {
  "vardoke_core": {"sources": ["src/core/hash.cpp"], "deps": []},
  "vardoke_formats": {"sources": ["src/formats/reader.cpp"], "deps": ["vardoke_core"]},
  "vardoke_level": {"sources": ["src/presentation/level/loader.cpp"], "deps": []},
  "test_formats": {"sources": ["tests/formats/reader_test.cpp"], "deps": ["vardoke_formats"]}
}})";

struct Case {
  const char* name;
  const char* file;      // the file given one more include
  const char* include;
  const char* expected;  // the start of the report line; empty when the tree stays clean
};

class LayeringCheck : public ::testing::TestWithParam<Case> {};

TEST_P(LayeringCheck, FindsWrongIncludes) {
  const Case& c = GetParam();
  testkit::TempDir root;
  root.write("docs/layering.md", testkit::read_text_file(std::string(VARDOKE_TEST_SOURCE_DIR) + "/docs/layering.md"));
  root.write("model.json", kModel);
  root.write("src/core/hash.h", "#pragma once\n");
  root.write("src/core/hash.cpp", "#include \"core/hash.h\"\n");
  root.write("src/formats/reader.h", "#pragma once\n#include \"core/hash.h\"\n");
  root.write("src/formats/reader.cpp", "#include \"formats/reader.h\"\n");
  root.write("src/presentation/level/loader.h", "#pragma once\n");
  root.write("src/presentation/level/loader.cpp", "#include \"presentation/level/loader.h\"\n");
  root.write("tests/formats/reader_test.cpp", "#include \"formats/reader.h\"\n#include \"core/hash.h\"\n");
  const std::string before = testkit::read_text_file(root.path() / c.file);
  root.write(c.file, before + "#include \"" + c.include + "\"\n");

  const auto run = testkit::run_program(kScript, {"--root", root.path().string(), "--model", (root.path() / "model.json").string()});
  if (*c.expected == '\0') {
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_EQ(run.err.rfind(std::string("layering: ") + c.expected, 0), 0u) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, LayeringCheck,
    ::testing::Values(
        Case{"clean", "src/formats/reader.cpp", "formats/reader.h", ""},
        Case{"layer_above", "src/core/hash.cpp", "formats/reader.h",
             "src/core/hash.cpp: includes formats/reader.h, of layer formats above or beside src/core"},
        Case{"layer_beside", "src/formats/reader.h", "presentation/level/loader.h",
             "src/formats/reader.h: includes presentation/level/loader.h, of layer presentation/level"},
        Case{"library_not_linked", "src/presentation/level/loader.cpp", "core/hash.h",
             "src/presentation/level/loader.cpp: includes core/hash.h of vardoke_core, which vardoke_level does not link"},
        Case{"test_not_linking", "tests/formats/reader_test.cpp", "presentation/level/loader.h",
             "tests/formats/reader_test.cpp: includes presentation/level/loader.h of vardoke_level, which test_formats does not link"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke
