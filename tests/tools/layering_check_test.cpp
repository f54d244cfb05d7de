// scripts/check-layering on a small tree with the repository's own docs/layering.md: a clean tree
// passes, each kind of wrong include (in quotes or angle brackets) fails with a line that names the
// file, and so do a library that links upwards and one the page does not name.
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

// The same libraries, but the core links the level library above it.
constexpr const char* kUpwardLinkModel = R"({"targets": {
  "vardoke_core": {"sources": ["src/core/hash.cpp"], "deps": ["vardoke_level"]},
  "vardoke_formats": {"sources": ["src/formats/reader.cpp"], "deps": ["vardoke_core"]},
  "vardoke_level": {"sources": ["src/presentation/level/loader.cpp"], "deps": []}
}})";

// One more library in the formats folder that docs/layering.md does not name.
constexpr const char* kUnnamedLibraryModel = R"({"targets": {
  "vardoke_core": {"sources": ["src/core/hash.cpp"], "deps": []},
  "vardoke_formats": {"sources": ["src/formats/reader.cpp"], "deps": ["vardoke_core"]},
  "vardoke_formats_extra": {"sources": ["src/formats/extra.cpp"], "deps": ["vardoke_core"]}
}})";

struct Case {
  const char* name;
  const char* file;      // the file given one more include
  const char* include;   // in quotes unless it starts with '<'
  const char* expected;  // the start of the report line; empty when the tree stays clean
  const char* model = kModel;
};

class LayeringCheck : public ::testing::TestWithParam<Case> {};

TEST_P(LayeringCheck, FindsWrongIncludes) {
  const Case& c = GetParam();
  testkit::TempDir root;
  root.write("docs/layering.md", testkit::read_text_file(std::string(VARDOKE_TEST_SOURCE_DIR) + "/docs/layering.md"));
  root.write("model.json", c.model);
  root.write("src/core/hash.h", "#pragma once\n");
  root.write("src/core/hash.cpp", "#include \"core/hash.h\"\n");
  root.write("src/formats/reader.h", "#pragma once\n#include \"core/hash.h\"\n");
  root.write("src/formats/reader.cpp", "#include \"formats/reader.h\"\n");
  root.write("src/presentation/level/loader.h", "#pragma once\n");
  root.write("src/presentation/level/loader.cpp", "#include \"presentation/level/loader.h\"\n");
  root.write("src/formats/extra.cpp", "#include <vector>\n#include <formats/reader.h>\n");
  root.write("tests/formats/reader_test.cpp", "#include \"formats/reader.h\"\n#include \"core/hash.h\"\n");
  const std::string before = testkit::read_text_file(root.path() / c.file);
  const std::string include = c.include[0] == '<' ? std::string(c.include) : "\"" + std::string(c.include) + "\"";
  root.write(c.file, before + "#include " + include + "\n");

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
        Case{"layer_above_in_angle_brackets", "src/core/hash.cpp", "<formats/reader.h>",
             "src/core/hash.cpp: includes formats/reader.h, of layer formats above or beside src/core"},
        Case{"system_header_in_angle_brackets", "src/core/hash.cpp", "<vector>", ""},
        Case{"layer_beside", "src/formats/reader.h", "presentation/level/loader.h",
             "src/formats/reader.h: includes presentation/level/loader.h, of layer presentation/level"},
        Case{"library_not_linked", "src/presentation/level/loader.cpp", "core/hash.h",
             "src/presentation/level/loader.cpp: includes core/hash.h of vardoke_core, which vardoke_level does not link"},
        Case{"test_not_linking", "tests/formats/reader_test.cpp", "presentation/level/loader.h",
             "tests/formats/reader_test.cpp: includes presentation/level/loader.h of vardoke_level, which test_formats does not link"},
        Case{"upward_link", "src/formats/reader.cpp", "formats/reader.h",
             "CMake: vardoke_core links vardoke_level, of layer presentation/level above or beside src/core",
             kUpwardLinkModel},
        Case{"library_not_named", "src/formats/reader.cpp", "formats/reader.h",
             "CMake: library vardoke_formats_extra of src/formats is not named in docs/layering.md",
             kUnnamedLibraryModel}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke
