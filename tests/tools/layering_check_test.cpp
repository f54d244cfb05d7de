// scripts/check-layering on a small tree with the repository's own docs/layering.md: a clean tree
// passes, each kind of wrong include (in quotes or angle brackets, or of a macro) fails with a line that
// names the file, and so do a library that links upwards, one the page does not name, a matrix that is
// not an order, a source-less header no row gives to one of its folder's libraries, and two folders
// that include each other through a known exception.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vardoke {
namespace {

const std::string kScript = std::string(VARDOKE_TEST_SOURCE_DIR) + "/scripts/check-layering";

// A few libraries and a test program: formats links core, the test links formats only; the audio
// folder holds two libraries, the chip below the audio system.
constexpr const char* kModel = R"({"targets": {
  "vardoke_core": {"sources": ["src/core/hash.cpp"], "deps": []},
  "vardoke_formats": {"sources": ["src/formats/reader.cpp"], "deps": ["vardoke_core"]},
  "vardoke_level": {"sources": ["src/presentation/level/loader.cpp"], "deps": []},
  "vardoke_opl": {"sources": ["src/presentation/audio/opl3_chip.cpp"], "deps": []},
  "vardoke_audio": {"sources": ["src/presentation/audio/sdl_audio.cpp"], "deps": ["vardoke_opl"]},
  "test_formats": {"sources": ["tests/formats/reader_test.cpp"], "deps": ["vardoke_formats"]}
}})";

// The libraries of kModel, but the core links the formats library as well: with a matching row, an
// include from core to formats then passes every rule but the order of the rows.
constexpr const char* kCoreLinksFormatsModel = R"({"targets": {
  "vardoke_core": {"sources": ["src/core/hash.cpp"], "deps": ["vardoke_formats"]},
  "vardoke_formats": {"sources": ["src/formats/reader.cpp"], "deps": ["vardoke_core"]},
  "vardoke_level": {"sources": ["src/presentation/level/loader.cpp"], "deps": []}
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

// The audio system's backend makers: a header with no source of its name in the audio folder.
constexpr const char* kBackends = "src/presentation/audio/backend_makers.h";

struct Case {
  const char* name;
  const char* file;      // the file given one more include (written when the tree has none)
  const char* include;   // in quotes unless it starts with '<' or a capital (a macro)
  const char* expected;  // the start of the first report line; empty when the tree stays clean
  const char* model = kModel;
  const char* page_text = "";   // text of docs/layering.md replaced by page_edit
  const char* page_edit = "";
  const char* extra_file = "";  // one more empty file in the tree
};

class LayeringCheck : public ::testing::TestWithParam<Case> {};

TEST_P(LayeringCheck, FindsWrongIncludes) {
  const Case& c = GetParam();
  testkit::TempDir root;
  std::string page = testkit::read_text_file(std::string(VARDOKE_TEST_SOURCE_DIR) + "/docs/layering.md");
  if (*c.page_text != '\0') {
    const auto at = page.find(c.page_text);
    ASSERT_NE(at, std::string::npos) << "docs/layering.md has no " << c.page_text;
    page.replace(at, std::string(c.page_text).size(), c.page_edit);
  }
  root.write("docs/layering.md", page);
  root.write("model.json", c.model);
  root.write("src/core/hash.h", "#pragma once\n");
  root.write("src/core/hash.cpp", "#include \"core/hash.h\"\n");
  root.write("src/formats/reader.h", "#pragma once\n#include \"core/hash.h\"\n");
  root.write("src/formats/reader.cpp", "#include \"formats/reader.h\"\n");
  root.write("src/presentation/level/loader.h", "#pragma once\n");
  root.write("src/presentation/level/loader.cpp", "#include \"presentation/level/loader.h\"\n");
  root.write("src/formats/extra.cpp", "#include <vector>\n#include <formats/reader.h>\n");
  root.write("tests/formats/reader_test.cpp", "#include \"formats/reader.h\"\n#include \"core/hash.h\"\n");
  root.write("src/presentation/audio/opl3_chip.h", "#pragma once\n");
  root.write("src/presentation/audio/opl3_chip.cpp", "#include \"presentation/audio/opl3_chip.h\"\n");
  root.write("src/presentation/audio/sdl_audio.cpp", "#include \"presentation/audio/opl3_chip.h\"\n");
  if (*c.extra_file != '\0') root.write(c.extra_file, "#pragma once\n");
  const std::string before = testkit::read_text_file(root.path() / c.file);
  const bool as_written = c.include[0] == '<' || (c.include[0] >= 'A' && c.include[0] <= 'Z');
  const std::string include = as_written ? std::string(c.include) : "\"" + std::string(c.include) + "\"";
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
             kUnnamedLibraryModel},
        // The rows must be an order: a row naming a folder above, even with the include and the link
        // to match, makes a loop; a row must name what its folders may include; and a folder it
        // names must have a row.
        Case{.name = "rows_loop",
             .file = "src/core/hash.cpp",
             .include = "formats/reader.h",
             .expected = "docs/layering.md: a loop in the rows: core may include formats, which may include core",
             .model = kCoreLinksFormatsModel,
             .page_text = "| src/core | |",
             .page_edit = "| src/core | formats |"},
        Case{.name = "row_not_closed",
             .file = "src/formats/reader.cpp",
             .include = "formats/reader.h",
             .expected = "docs/layering.md: src/systems may include prepare, which may include formats, but its "
                         "row does not name formats",
             .page_text = "| src/systems | core, formats, prepare |",
             .page_edit = "| src/systems | core, prepare |"},
        Case{.name = "row_names_unknown_folder",
             .file = "src/formats/reader.cpp",
             .include = "formats/reader.h",
             .expected = "docs/layering.md: src/core may include nowhere, which has no row",
             .page_text = "| src/core | |",
             .page_edit = "| src/core | nowhere |"},
        // A source-less header in a folder of several libraries belongs to the one its row names, so
        // the chip below may not include the audio system's header; without a row it fails itself.
        Case{.name = "header_of_library_not_linked",
             .file = "src/presentation/audio/opl3_chip.cpp",
             .include = "presentation/audio/backend_makers.h",
             .expected = "src/presentation/audio/opl3_chip.cpp: includes presentation/audio/backend_makers.h of "
                         "vardoke_audio, which vardoke_opl does not link",
             .page_text = "| Header | Library |\n|---|---|\n",
             .page_edit = "| Header | Library |\n|---|---|\n"
                          "| src/presentation/audio/backend_makers.h | vardoke_audio |\n",
             .extra_file = kBackends},
        Case{.name = "header_of_several_libraries", .file = "src/presentation/audio/sdl_audio.cpp",
             .include = "presentation/audio/backend_makers.h",
             .expected = "src/presentation/audio/backend_makers.h: has no source of its name in a folder of "
                         "several libraries (vardoke_audio, vardoke_opl): name its library in docs/layering.md",
             .extra_file = kBackends},
        Case{.name = "header_of_several_libraries_named", .file = "src/presentation/audio/sdl_audio.cpp",
             .include = "presentation/audio/backend_makers.h",
             .expected = "",
             .page_text = "| Header | Library |\n|---|---|\n",
             .page_edit = "| Header | Library |\n|---|---|\n"
                          "| src/presentation/audio/backend_makers.h | vardoke_audio |\n",
             .extra_file = kBackends},
        // An include of a macro names no header the check can follow, unless it is a known exception.
        Case{"computed_include", "src/core/hash.cpp", "HASH_HEADER",
             "src/core/hash.cpp: includes HASH_HEADER, which names no header the check can follow"},
        Case{.name = "computed_include_known_exception",
             .file = "src/core/hash.cpp",
             .include = "HASH_HEADER",
             .expected = "",
             .page_text = "|---|---|---|\n",
             .page_edit = "|---|---|---|\n| src/core/hash.cpp | HASH_HEADER | chosen at build time |\n"},
        // A known exception lets an include past the rows, but not two folders that include each other.
        Case{.name = "folders_include_each_other",
             .file = "src/core/hash.cpp",
             .include = "formats/reader.h",
             .expected = "src/core: folders include each other: src/core -> src/formats -> src/core "
                         "(src/core/hash.cpp includes formats/reader.h; src/formats/reader.h includes core/hash.h)",
             .page_text = "|---|---|---|\n",
             .page_edit = "|---|---|---|\n| src/core/hash.cpp | formats/reader.h | on its way out |\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardoke
