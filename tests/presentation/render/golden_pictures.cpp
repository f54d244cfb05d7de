/*
 * Checks a rendered FrameBuffer against its stored golden, which is either a PNG file or one line
 * of the folder's hashes.txt holding a 64-bit FNV-1a hash, and rewrites that golden instead when
 * testkit::updating_goldens() is on. PNG comparison goes through to_picture, which copies the
 * frame and sets every alpha byte to 255. Hashes are taken over the frame's own RGBA bytes, alpha
 * included. On a mismatch the picture is saved beside the golden as <name>.actual.png and a
 * message is returned. A match or a rewrite removes any leftover .actual file.
 */
#include "presentation/render/golden_pictures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/fnv1a.h"
#include "support/golden_switch.h"
#include "support/png_io.h"

namespace vardoke::presentation::testing {
namespace {

// Built from the source directory the build passes in, so goldens are read from and rewritten in
// the source tree itself.
const std::filesystem::path kFolder =
    std::filesystem::path(VARDOKE_TEST_SOURCE_DIR) / "tests" / "presentation" / "render" / "golden";

// Takes "name hash" lines, skipping blank lines, lines starting with '#' and lines with fewer than
// two fields; a later duplicate name overwrites an earlier one. A missing file makes the first
// getline fail, giving an empty map.
std::map<std::string, std::string> read_hashes(const std::filesystem::path& hash_file) {
  std::map<std::string, std::string> out;
  std::ifstream in(hash_file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name, hash;
    if (line.empty() || line[0] == '#' || !(fields >> name >> hash)) continue;
    out[name] = hash;
  }
  return out;
}

// Rewrites the whole file in std::map order (sorted by name), so the file's content does not
// depend on which tests ran first.
bool write_hashes(const std::filesystem::path& hash_file, const std::map<std::string, std::string>& hashes) {
  std::ofstream out(hash_file);
  out << "# FNV-1a-64 of the RGBA bytes of the HD golden pictures.\n";
  for (const auto& [name, hash] : hashes) out << name << " " << hash << "\n";
  return out.good();
}

testkit::RgbaPicture to_picture(const FrameBuffer& f) {
  testkit::RgbaPicture p;
  p.rgba = f.rgba;
  p.width = f.width;
  p.height = f.height;
  // PNG goldens keep no alpha worth comparing: pixels nothing was drawn on read back as opaque black.
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

// Seventeen chars hold 16 zero-padded hex digits plus the terminator, so a hash of 0xab becomes
// "00000000000000ab".
std::string hash_text(const FrameBuffer& f) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(core::fnv1a64(f.rgba)));
  return text;
}

}  // namespace

std::string check_golden_picture(const std::string& name, const FrameBuffer& picture, GoldenKind kind) {
  return check_golden_picture(kFolder, name, picture, kind);
}

std::string check_golden_picture(const std::filesystem::path& folder, const std::string& name, const FrameBuffer& picture,
                                 GoldenKind kind) {
  const std::filesystem::path golden = folder / (name + ".png");
  const std::filesystem::path actual = folder / (name + ".actual.png");
  const std::filesystem::path hash_file = folder / "hashes.txt";
  const testkit::RgbaPicture mine = to_picture(picture);
  // Update mode never compares; for hashes it reads, changes one entry and writes back, so the
  // other names' entries survive.
  if (testkit::updating_goldens()) {
    std::filesystem::remove(actual);
    if (kind == GoldenKind::Png) return testkit::write_png(golden, mine) ? "" : "cannot write " + golden.string();
    auto hashes = read_hashes(hash_file);
    hashes[name] = hash_text(picture);
    return write_hashes(hash_file, hashes) ? "" : "cannot write " + hash_file.string();
  }
  bool same = false;
  // "(none)" can never equal a 16-digit hash, so a name with no stored entry counts as a mismatch.
  std::string expected = "(none)";
  if (kind == GoldenKind::Png) {
    const auto stored = testkit::read_png(golden);
    // A missing or unreadable golden makes stored empty and counts as different; sizes are checked
    // before the bytes.
    same = stored && stored->width == mine.width && stored->height == mine.height && stored->rgba == mine.rgba;
  } else {
    const auto hashes = read_hashes(hash_file);
    if (const auto it = hashes.find(name); it != hashes.end()) expected = it->second;
    same = expected == hash_text(picture);
  }
  if (same) {
    std::filesystem::remove(actual);
    return "";
  }
  // Even Hash goldens get a PNG of the actual picture, so a failing HD canvas can be looked at.
  testkit::write_png(actual, mine);
  return name + " differs from its golden" + (kind == GoldenKind::Hash ? " (hash " + expected + ")" : "") +
         "; the actual picture is " + actual.string();
}

}  // namespace vardoke::presentation::testing
