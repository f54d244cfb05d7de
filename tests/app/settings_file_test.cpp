// The settings file: lenient reading, the exact written form, safe replacement and its location.
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/file_limits.h"
#include "core/file_write.h"

#include "support/scoped_env.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace vardoke::app {
namespace {

namespace fs = std::filesystem;
using testkit::ScopedEnv;
using testkit::read_text_file;
using testkit::TempDir;

TEST(SettingsReader, ReadsTheFormsThePlayerAndTheWriterProduce) {
  struct Case {
    const char* name;
    std::string text;
    SettingsMap map;
    bool complete;
  } cases[] = {
      {"spaced", "{\"enhanced\": true, \"render_scale\": 2}", {{"enhanced", "true"}, {"render_scale", "2"}}, true},
      {"tight", "{\"hd_profile\":\"xbrz\",\"music_device\":\"gm-builtin\"}",
       {{"hd_profile", "xbrz"}, {"music_device", "gm-builtin"}}, true},
      {"duplicate", "{\"a\": \"x\", \"a\": \"y\"}", {{"a", "y"}}, true},
      {"escapes", R"({"q": "say \"hi\"", "b": "c:\\d", "n": "1\n2\t3\r", "o": "\x"})",
       {{"q", "say \"hi\""}, {"b", "c:\\d"}, {"n", "1\n2\t3\r"}, {"o", "x"}}, true},
      {"windows lines", "{\r\n  \"a\": 1,\r\n  \"b\": false\r\n}\r\n", {{"a", "1"}, {"b", "false"}}, true},
      {"bare blanks dropped", "{\"a\": tr ue , \"b\": - 3}", {{"a", "true"}, {"b", "-3"}}, true},
      {"trailing comma", "{\"a\": \"1\",}", {{"a", "1"}}, true},
      {"empty object", "{}", {}, true},
      {"empty file", "", {}, true},
      {"blank file", " \n\t", {}, true},
      {"not an object", "[\"a\"]", {}, false},
      {"truncated in a string", "{\"a\": \"1\", \"b\": \"2", {{"a", "1"}, {"b", "2"}}, false},
      {"truncated after a colon", "{\"a\": \"1\", \"b\":", {{"a", "1"}, {"b", ""}}, false},
      {"no closing brace", "{\"a\": \"1\"", {{"a", "1"}}, false},
      {"missing colon", "{\"a\" \"1\", \"b\": \"2\"}", {}, false},
      {"unquoted key", "{\"a\": 1, b: 2}", {{"a", "1"}}, false},
      {"nested object", "{\"a\": {\"x\": 1}, \"c\": 2}", {{"a", raw_json_value("{\"x\": 1}")}, {"c", "2"}}, true},
      {"no value", "{\"a\": , \"b\": 2}", {{"a", ""}, {"b", "2"}}, false},
      {"text after the object", "{\"a\": 1} x", {{"a", "1"}}, false},
      {"backslash at the end", "{\"a\": \"x\\", {{"a", "x\\"}}, false},
      {"byte-order mark", "\xEF\xBB\xBF{\"enhanced\": true}", {{"enhanced", "true"}}, true},
      {"mark then blanks", "\xEF\xBB\xBF\n", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsParse p = parse_settings_text(c.text);
    EXPECT_EQ(p.map, c.map);
    EXPECT_EQ(p.complete, c.complete);
  }
}

TEST(SettingsWriter, ExactForm) {
  EXPECT_EQ(format_settings({}), "{\n\n}\n");
  const SettingsMap map = {{"render_scale", "-3"}, {"b_plus", "+3"},     {"c_frac", "3.5"}, {"enhanced", "true"},
                           {"off", "false"},       {"q", "a\"b\\c\n"},   {"Z", ""},          {"neg", "-"},
                           {"True", "True"},       {"\xC3\xA9", "\x01"}};
  EXPECT_EQ(format_settings(map),
            "{\n"
            "  \"True\": \"True\",\n"
            "  \"Z\": \"\",\n"
            "  \"b_plus\": \"+3\",\n"
            "  \"c_frac\": \"3.5\",\n"
            "  \"enhanced\": true,\n"
            "  \"neg\": \"-\",\n"
            "  \"off\": false,\n"
            "  \"q\": \"a\\\"b\\\\c\\n\",\n"
            "  \"render_scale\": -3,\n"
            "  \"\xC3\xA9\": \"\\u0001\"\n"
            "}\n");
  EXPECT_EQ(json_escape("a\"b\\c\t\x7f"), "a\\\"b\\\\c\\t\x7f");
}

// Every control character is escaped as JSON requires, so other readers take the file too, and each
// reads back as it was.
TEST(SettingsWriter, WhatIsWrittenReadsBackUnchanged) {
  const SettingsMap map = {{"line", "one\ntwo"},  {"quote", "\"x\""},          {"slash", "a\\nb"},
                           {"num", "007"},         {"empty", ""},               {"tab", "\t"},
                           {"cr", "a\rb"},         {"bell", "\x01\x07\x08\x0c\x1f"}, {"del", "\x7f"},
                           {"game_dir", "/home/p/Games\n\tDisk 1"}, {"key\nwith a break", "v"},
                           {"utf8", "\xC3\xA9\xE2\x82\xAC"}};
  const std::string text = format_settings(map);
  std::size_t lines = 0;
  for (const char c : text) {
    if (c == '\n') ++lines;
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << static_cast<int>(c);
  }
  EXPECT_EQ(lines, map.size() + 2);
  EXPECT_NE(text.find("\"game_dir\": \"/home/p/Games\\n\\tDisk 1\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"bell\": \"\\u0001\\u0007\\b\\f\\u001f\""), std::string::npos) << text;
  const SettingsParse back = parse_settings_text(text);
  EXPECT_TRUE(back.complete);
  EXPECT_TRUE(back.refused.empty());
  EXPECT_EQ(back.map, map);
}

// A key the program does not use keeps its value whatever its JSON type: what is no string, true,
// false or whole number is written back as the file spelt it, a value over several lines with its
// own inner lines. A string keeps its value; the writer spells it its own way.
TEST(SettingsFile, AValueOfAnyTypeIsWrittenBackAsItWasRead) {
  struct Case {
    const char* name;
    std::string value;    // as the file holds it
    std::string written;  // as the next write puts it
  } cases[] = {
      {"empty array", "[]", "[]"},
      {"array", "[1]", "[1]"},
      {"array of several", "[1, \"a,b]\", [2, {\"c\": null}]]", "[1, \"a,b]\", [2, {\"c\": null}]]"},
      {"empty object", "{}", "{}"},
      {"object", "{\"x\": {\"y\": [true, false]}, \"z\": \"}\"}", "{\"x\": {\"y\": [true, false]}, \"z\": \"}\"}"},
      {"object over lines", "{\n    \"args\": [1, 2],\n    \"name\": \"x\"\n  }",
       "{\n    \"args\": [1, 2],\n    \"name\": \"x\"\n  }"},
      {"escapes inside", "[\"caf\\u00e9\", \"\\\"]\\\\\", \"\\u0000\"]", "[\"caf\\u00e9\", \"\\\"]\\\\\", \"\\u0000\"]"},
      {"null", "null", "null"},
      {"fraction", "1.5", "1.5"},
      {"negative fraction", "-0.25", "-0.25"},
      {"exponent", "1e3", "1e3"},
      {"fraction and exponent", "2.5E-7", "2.5E-7"},
      {"true", "true", "true"},
      {"false", "false", "false"},
      {"whole number", "-42", "-42"},
      {"big whole number", "123456789012345678901234567890", "123456789012345678901234567890"},
      {"string", "\"[1]\"", "\"[1]\""},
      {"string with escapes", "\"caf\\u00e9 \\\"q\\\" \\t \\u0001\"", "\"caf\xC3\xA9 \\\"q\\\" \\t \\u0001\""},
      {"surrogate pair", "\"\\ud83d\\ude00\"", "\"\xF0\x9F\x98\x80\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = dir.write("play.json", "{\n  \"music_volume\": 70,\n  \"other\": " + c.value + "\n}\n");
    const std::string expected = "{\n  \"music_volume\": 70,\n  \"other\": " + c.written + "\n}\n";
    testing::internal::CaptureStderr();
    const SettingsRead read = read_settings_report(path);
    EXPECT_TRUE(read.problems.empty());
    SettingsMap map = read.map;
    ASSERT_TRUE(write_settings_file(path, map));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // read to its end: no backup
    EXPECT_EQ(read_text_file(path), expected);
    EXPECT_FALSE(fs::exists(dir.path() / "play.json.bak"));
    // A change to another key keeps it too, and so does every later write.
    map = read_settings_file(path);
    map["music_volume"] = "25";
    ASSERT_TRUE(write_settings_file(path, map));
    EXPECT_EQ(read_text_file(path), "{\n  \"music_volume\": 25,\n  \"other\": " + c.written + "\n}\n");
    EXPECT_EQ(read_settings_file(path).at("other"), map.at("other"));
  }
}

// A value that is not closed, closes with the wrong bracket or nests too deep ends the reading there:
// the file is not read to its end, and its next write keeps a copy first. However deep, and however
// long the file, the scan never recurses.
TEST(SettingsReader, ADamagedRawValueEndsTheReading) {
  const std::string deepest = std::string(64, '[') + std::string(64, ']');
  const SettingsParse fits = parse_settings_text("{\"a\": " + deepest + ", \"b\": 1}");
  EXPECT_TRUE(fits.complete);
  EXPECT_EQ(fits.map, (SettingsMap{{"a", raw_json_value(deepest)}, {"b", "1"}}));
  const std::size_t huge = core::kSettingsFileLimit.max_bytes / 2;
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"unclosed", "{\"b\": 1, \"a\": [1, 2"},
      {"wrong closer", "{\"b\": 1, \"a\": [1}, \"c\": 2}"},
      {"unclosed string inside", "{\"b\": 1, \"a\": [\"]}"},
      {"too deep", "{\"b\": 1, \"a\": " + std::string(65, '[') + std::string(65, ']') + "}"},
      {"hostile depth", "{\"b\": 1, \"a\": " + std::string(huge, '[') + std::string(huge, ']') + "}"},
      {"hostile objects", "{\"b\": 1, \"a\": " + std::string(huge, '{')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsParse p = parse_settings_text(c.text);
    EXPECT_FALSE(p.complete);
    EXPECT_EQ(p.map, (SettingsMap{{"b", "1"}}));
  }
}

// A NUL byte cannot be written back (it is escaped as \u0000, which no setting may hold), so one in
// the file refuses its pair however it is spelt, as the escape does; the pairs around it still read.
TEST(SettingsReader, ANulByteRefusesItsPair) {
  using namespace std::string_literals;
  const SettingsParse p = parse_settings_text("{\"a\": \"x\0y\", \"b\": 1\0, \"k\0\": 3, \"c\": \"\\u0000\", \"e\": \"\\\0\", \"d\": 2}"s);
  EXPECT_TRUE(p.complete);
  EXPECT_EQ(p.map, (SettingsMap{{"d", "2"}}));
  EXPECT_EQ(p.refused, (std::vector<std::string>{"a", "b", "k\0"s, "c", "e"}));
  for (const std::string& input : {"{\"\":\f\f\0"s, "\xEF\xBB\xBF{\"a\0\": -4"s}) {
    const SettingsMap first = parse_settings_text(input).map;
    const SettingsParse again = parse_settings_text(format_settings(first));
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(again.map, first);
  }
}

TEST(SettingsFile, WritesThroughATemporaryFileAndCreatesTheFolder) {
  TempDir dir;
  const fs::path path = dir.path() / "a" / "b" / "play.json";
  ASSERT_TRUE(write_settings_file(path, {{"enhanced", "true"}}));
  EXPECT_EQ(read_text_file(path), "{\n  \"enhanced\": true\n}\n");
  EXPECT_TRUE(testkit::temporaries_beside(path).empty());
  EXPECT_EQ(read_settings_file(path), (SettingsMap{{"enhanced", "true"}}));
  EXPECT_TRUE(read_settings_file(dir.path() / "missing.json").empty());
}

TEST(SettingsFile, ADamagedFileIsKeptAsABackupBeforeItIsReplaced) {
  struct Case {
    const char* name;
    std::string old_text;
    bool backup;
  } cases[] = {
      {"truncated", "{\n  \"enhanced\": true,\n  \"menu_volume\": \"8", true},
      {"foreign", "enhanced=true\n", true},
      {"nested, unclosed", "{\"a\": {\"b\": 1}", true},
      {"nested", "{\"a\": {\"b\": [1, {}]}}", false},
      {"whole", "{\"a\": 1}\n", false},
      {"with a byte-order mark", "\xEF\xBB\xBF{\"a\": 1}", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = dir.write("play.json", c.old_text);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(write_settings_file(path, {{"a", "2"}}));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_text_file(path), "{\n  \"a\": 2\n}\n");
    const fs::path bak = dir.path() / "play.json.bak";
    if (c.backup) {
      EXPECT_EQ(read_text_file(bak), c.old_text);
      EXPECT_EQ(err, "config: " + path.string() + " could not be read to its end; kept a copy as " + bak.string() +
                         "\n");
      // The next write finds a whole file: no second copy, no message.
      fs::remove(bak);
      testing::internal::CaptureStderr();
      ASSERT_TRUE(write_settings_file(path, {{"a", "3"}}));
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_FALSE(fs::exists(bak));
    } else {
      EXPECT_EQ(err, "");
      EXPECT_FALSE(fs::exists(bak));
    }
  }
}

TEST(SettingsFile, FailuresLeaveThePreviousFileAndSaySo) {
  TempDir dir;
  // A folder that cannot be created: the open of the temporary file reports it.
  const fs::path blocked = dir.write("file", "x") / "vardoke" / "play.json";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(write_settings_file(blocked, {{"a", "1"}}));
  const std::string blocked_err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(blocked_err.rfind("config: could not save " + blocked.string() + ": could not create " +
                                  blocked.string() + ".",
                              0),
            0u)
      << blocked_err;
  EXPECT_TRUE(blocked_err.ends_with(".tmp (Not a directory)\n")) << blocked_err;

  // The rename fails when a folder stands where the file should be.
  const fs::path folder = dir.path() / "dir" / "play.json";
  fs::create_directories(folder / "inside");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(write_settings_file(folder, {{"a", "1"}}));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("config: could not save " + folder.string() + ": could not replace ", 0), 0u) << err;
  EXPECT_TRUE(testkit::temporaries_beside(folder).empty());
  EXPECT_TRUE(fs::is_directory(folder));

  // A damaged file whose copy cannot be made is not replaced.
  const fs::path damaged = dir.write("bak/play.json", "{\"a\": \"half");
  fs::create_directories(dir.path() / "bak" / "play.json.bak" / "inside");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(write_settings_file(damaged, {{"a", "1"}}));
  const std::string bak_err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bak_err.rfind("config: could not keep a copy of " + damaged.string() + " as ", 0), 0u) << bak_err;
  EXPECT_EQ(read_text_file(damaged), "{\"a\": \"half");
}

// A full disk, as a child whose files may not grow past 1 KB: the file stays byte for byte,
// the temporary goes, and the line says why.
TEST(SettingsFile, AFullDiskLeavesThePreviousFile) {
  TempDir dir;
  const fs::path path = dir.write("full/play.json", "{\"keep\": 1}");
  const fs::path said = dir.path() / "said";
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!std::freopen(said.c_str(), "w", stderr)) _exit(3);
    core::ignore_file_size_signal();
    const rlimit limit{1024, 1024};  // room for the line on stderr, not for the file
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    const bool written = write_settings_file(path, {{"a", std::string(4000, 'x')}});
    std::fflush(stderr);
    _exit(written ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_text_file(path), "{\"keep\": 1}");
  EXPECT_TRUE(testkit::temporaries_beside(path).empty());
  const std::string err = read_text_file(said);
  EXPECT_EQ(err.rfind("config: could not save " + path.string() + ": could not write " + path.string() + ".", 0), 0u)
      << err;
  EXPECT_TRUE(err.ends_with(".tmp (File too large)\n")) << err;
}

// A file over the size limit was never read and could never be rewritten through memory: it is kept
// as the backup, whole, and a fresh file takes its place, through a link too.
TEST(SettingsFile, AnOversizedFileIsKeptAsTheBackupAndReplaced) {
  TempDir dir;
  const std::string big = "{\"a\": \"" + std::string(core::kSettingsFileLimit.max_bytes, 'x') + "\"}";
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a link" : "a file");
    const fs::path folder = dir.path() / (linked ? "linked" : "plain");
    const fs::path path = folder / "play.json";
    const fs::path real = linked ? dir.write("elsewhere/settings.json", big) : dir.write(path.lexically_relative(dir.path()), big);
    if (linked) {
      fs::create_directories(folder);
      fs::create_symlink(real, path);
    }
    testing::internal::CaptureStderr();
    ASSERT_TRUE(write_settings_file(path, {{"a", "2"}}));
    const std::string err = testing::internal::GetCapturedStderr();
    const fs::path bak = folder / "play.json.bak";
    EXPECT_EQ(err, "config: " + path.string() + ": " + std::to_string(big.size()) + " bytes, more than the " +
                       std::to_string(core::kSettingsFileLimit.max_bytes) +
                       "-byte limit for a settings file; kept it as " + bak.string() +
                       ", and a fresh one takes its place\n");
    EXPECT_EQ(read_text_file(bak), big);
    EXPECT_EQ(read_text_file(real), "{\n  \"a\": 2\n}\n");
    EXPECT_EQ(fs::is_symlink(path), linked);
    // The next write finds a whole file: no second backup.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(write_settings_file(path, {{"a", "3"}}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(read_text_file(bak), big);
  }
}

// The backup of a damaged or an oversized settings file is a link to a pipe or a device node: no copy
// is made, the pipe or the device stays what it was, and the settings file is not replaced either.
TEST(SettingsFile, ABackupLinkedToAPipeOrADeviceIsNeverReplaced) {
  const std::string big = "{\"a\": \"" + std::string(core::kSettingsFileLimit.max_bytes, 'x') + "\"}";
  for (const testkit::SpecialFile kind : {testkit::SpecialFile::Pipe, testkit::SpecialFile::Device}) {
    for (const bool oversized : {false, true}) {
      SCOPED_TRACE(testkit::special_file_name(kind) + (oversized ? ", oversized" : ", damaged"));
      TempDir dir;
      const fs::path node = dir.path() / "nodes" / "null";
      fs::create_directories(node.parent_path());
      if (!testkit::make_special_file(node, kind)) {
        std::printf("skipped: a backup linked to a device (no right to make a device node here)\n");
        continue;
      }
      const std::string old_text = oversized ? big : "{\"a\": \"half";
      const fs::path path = dir.write("cfg/play.json", old_text);
      const fs::path bak = dir.path() / "cfg" / "play.json.bak";
      fs::create_symlink(node, bak);
      testing::internal::CaptureStderr();
      EXPECT_FALSE(write_settings_file(path, {{"a", "1"}}));
      const std::string err = testing::internal::GetCapturedStderr();
      EXPECT_EQ(err, "config: could not keep a copy of " + path.string() + " as " + bak.string() + " (could not replace " +
                         bak.string() + " (it leads to " + node.string() + ", " + testkit::special_file_words(kind) +
                         ")); leaving it unchanged\n");
      EXPECT_TRUE(testkit::is_special_file(node, kind));
      EXPECT_TRUE(fs::is_symlink(bak));
      EXPECT_EQ(read_text_file(path), old_text);
    }
  }
}

// A settings file that is a symbolic link (kept with the player's other settings elsewhere) stays a
// link; the file it leads to is the one replaced, and no temporary stays beside either.
TEST(SettingsFile, ALinkIsWrittenThrough) {
  TempDir dir;
  const fs::path real = dir.write("dotfiles/vardoke.json", "{\"menu_volume\": 3}");
  const fs::path path = dir.path() / "cfg" / "vardoke" / "play.json";
  fs::create_directories(path.parent_path());
  fs::create_symlink("../../dotfiles/vardoke.json", path);
  ASSERT_TRUE(write_settings_file(path, {{"menu_volume", "5"}}));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(read_text_file(real), "{\n  \"menu_volume\": 5\n}\n");
  EXPECT_EQ(read_settings_file(path), (SettingsMap{{"menu_volume", "5"}}));
  EXPECT_TRUE(testkit::temporaries_beside(real).empty());
  EXPECT_TRUE(testkit::temporaries_beside(path).empty());
}

TEST(SettingsFile, PathFollowsTheConfigurationFolders) {
  ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt), home("HOME", std::nullopt), appdata("APPDATA", std::nullopt),
      profile("USERPROFILE", std::nullopt);
  EXPECT_EQ(settings_path(), "vardoke-play.json");
  {
    ScopedEnv p("USERPROFILE", "/u");
    EXPECT_EQ(settings_path(), "/u/vardoke/play.json");
    ScopedEnv a("APPDATA", "/roaming");
    EXPECT_EQ(settings_path(), "/roaming/vardoke/play.json");
    ScopedEnv h("HOME", "/home/p");
    EXPECT_EQ(settings_path(), "/home/p/.config/vardoke/play.json");
    ScopedEnv empty_xdg("XDG_CONFIG_HOME", "");
    EXPECT_EQ(settings_path(), "/home/p/.config/vardoke/play.json");
    ScopedEnv x("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(settings_path(), "/cfg/vardoke/play.json");
  }
}

TEST(SettingsFile, ReadAndWriteUseTheSettingsPath) {
  TempDir dir;
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().string());
  EXPECT_TRUE(read_settings_file().empty());
  ASSERT_TRUE(write_settings_file({{"k", "v"}}));
  EXPECT_TRUE(fs::exists(dir.path() / "vardoke" / "play.json"));
  EXPECT_EQ(read_settings_file(), (SettingsMap{{"k", "v"}}));
}

}  // namespace
}  // namespace vardoke::app
