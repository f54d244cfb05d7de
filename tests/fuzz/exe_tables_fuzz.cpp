// Mutated executables: the input is placed at a data-segment offset chosen by its first two bytes
// inside a headerless image, so the mutations reach the tables; every reader either returns or
// throws ExeTableError.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "prepare/exe_install.h"
#include "prepare/exe_tables.h"
#include "prepare/monster_tables.h"

namespace {

// Offsets 0..33151 of the data segment, at the base of a file without an MZ header.
constexpr std::size_t kImageStart = 8192 + 121232;
constexpr std::size_t kOffsets = 33152;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardoke::prepare;
  if (size < 3) return 0;
  const std::size_t data_offset = ((static_cast<std::size_t>(data[0]) << 8) | data[1]) % kOffsets;
  // One image for every input, zero below where the last input began: only what that input wrote is
  // dropped, so an execution costs the readers' work, not building and hashing a 160 KB file.
  static std::vector<std::uint8_t> image;
  static std::size_t dirty_from = 0;
  const std::size_t start = kImageStart + data_offset;
  image.resize(std::min(image.size(), dirty_from));
  image.resize(start, 0);
  image.insert(image.end(), data + 2, data + size);
  dirty_from = start;
  // The variant is what the fingerprint of this image gives: an unknown file, the canonical layout.
  const ExeImage exe(image, ExeVariant{});
  const auto guard = [](auto&& call) {
    try {
      call();
    } catch (const ExeTableError&) {
    }
  };
  for (int level : {1, 3, 5, 7}) guard([&] { (void)read_screen_tile_table(exe, level); });
  for (std::int64_t at : {std::int64_t{10576}, std::int64_t{10722}, std::int64_t{13250}, static_cast<std::int64_t>(data_offset)}) {
    guard([&] { (void)read_object_lists(exe, at); });
  }
  guard([&] { (void)build_monster_tables(exe); });
  guard([&] {
    const auto t = read_level3_tile_tables(exe);
    if (t.first.size() != t.second.size()) std::abort();
  });
  guard([&] { (void)read_cave_widths(exe); });
  guard([&] { (void)read_sfx_instruments(exe); });
  guard([&] { install_exe_tables(exe); });
  // The whole input as an executable of its own (an MZ header picks its base).
  guard([&] { install_exe_tables(std::span<const std::uint8_t>(data, size)); });
  return 0;
}
