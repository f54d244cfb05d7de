// Regression guard: FNV-1a-64 hashes of every scaler's output on a small game scene, kept in
// tests/enhance/golden/scaler_hashes.txt. After an intended change of a scaler's output, rewrite
// the file with
//   VARDOKE_UPDATE_GOLDENS=1 build/bin/test_enhance --gtest_filter='GoldenHashes.*'
// (run from anywhere; the file is found from the source folder the build was made from). On a mismatch
// the actual picture is written beside the hashes as <name>-actual.png, never into the working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "core/fnv1a.h"
#include "enhance/eagle.h"
#include "enhance/mmpx.h"
#include "enhance/nearest_scale.h"
#include "enhance/omniscale.h"
#include "enhance/scale_nx.h"
#include "enhance/xbrz.h"
#include "support/golden_switch.h"
#include "support/png_io.h"
#include "support/test_pictures.h"

namespace vardoke::enhance {
namespace {

// name keys the hash file and names the mismatch picture, and factor sizes that picture.
struct Case {
  std::string name;
  int factor;
  std::function<std::vector<std::uint8_t>(const testkit::RgbaPicture&)> run;
};

// Four fixed-factor scalers plus nearest, omniscale and xbrz at each factor from 2 to 6, which
// makes 19 cases.
std::vector<Case> cases() {
  std::vector<Case> c = {
      {"scale2x", 2, [](const auto& p) { return scale2x(p.rgba, p.width, p.height); }},
      {"scale3x", 3, [](const auto& p) { return scale3x(p.rgba, p.width, p.height); }},
      {"eagle_2x", 2, [](const auto& p) { return eagle_2x(p.rgba, p.width, p.height); }},
      {"mmpx_2x", 2, [](const auto& p) { return mmpx_2x(p.rgba, p.width, p.height); }},
  };
  for (int f = 2; f <= 6; ++f) {
    const std::string x = "_x" + std::to_string(f);
    // f is captured by value, so each lambda keeps its own factor after the loop moves on.
    c.push_back({"nearest" + x, f, [f](const auto& p) { return nearest_scale(p.rgba, p.width, p.height, f); }});
    c.push_back({"omniscale" + x, f, [f](const auto& p) { return omniscale(p.rgba, p.width, p.height, f); }});
    c.push_back({"xbrz" + x, f, [f](const auto& p) { return xbrz_scale_with(p.rgba, p.width, p.height, f); }});
  }
  return c;
}

std::filesystem::path hash_file() {
  return std::filesystem::path(VARDOKE_TEST_SOURCE_DIR) / "tests" / "enhance" / "golden" / "scaler_hashes.txt";
}

// A file that cannot be opened yields an empty map, which the test reports as having no hashes.
std::map<std::string, std::string> read_hashes(const std::filesystem::path& path) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Skipping lines that begin with '#' keeps the header written in update mode from being read
    // as a hash.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, hash;
    // Only the first two whitespace-separated fields count. A name that appears twice keeps its
    // later hash.
    if (fields >> name >> hash) out[name] = hash;
  }
  return out;
}

TEST(GoldenHashes, EveryScalerOnTheSmallScene) {
  const testkit::RgbaPicture scene = testkit::synthetic_scene(64, 48);
  std::map<std::string, std::string> actual;
  for (const Case& c : cases()) {
    // 17 bytes holds 16 hex digits and the terminator. %016llx zero-pads, so a hash of 0xab is
    // written as 00000000000000ab.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(core::fnv1a64(std::span<const std::uint8_t>(c.run(scene)))));
    actual[c.name] = text;
  }
  // In update mode the hashes are written in std::map order, sorted by name. The test then skips
  // without comparing.
  if (testkit::updating_goldens()) {
    std::ofstream out(hash_file());
    out << "# FNV-1a-64 of each scaler's RGBA output on testkit::synthetic_scene(64, 48).\n";
    for (const auto& [name, hash] : actual) out << name << " " << hash << "\n";
    ASSERT_TRUE(out.good()) << "cannot write " << hash_file();
    GTEST_SKIP() << "rewrote " << hash_file();
  }
  const auto expected = read_hashes(hash_file());
  ASSERT_FALSE(expected.empty()) << "no hashes in " << hash_file();
  // The loop goes over the cases, not the file. A case missing from the file fails and shows
  // "(none)", while a name found only in the file is ignored.
  for (const Case& c : cases()) {
    const auto it = expected.find(c.name);
    const bool match = it != expected.end() && it->second == actual[c.name];
    EXPECT_TRUE(match) << c.name << ": expected " << (it == expected.end() ? "(none)" : it->second) << ", got "
                       << actual[c.name];
    if (!match) {
      // Only the hash was kept, so the scaler runs again. At factor 3 the 64 x 48 scene gives a
      // 192 x 144 picture.
      testkit::RgbaPicture out{c.run(scene), scene.width * c.factor, scene.height * c.factor};
      const auto picture = std::filesystem::path(hash_file()).parent_path() / (c.name + "-actual.png");
      testkit::write_png(picture, out);
      ADD_FAILURE() << "the actual picture is " << picture.string();
    }
  }
}

}  // namespace
}  // namespace vardoke::enhance
