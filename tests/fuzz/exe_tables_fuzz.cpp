// Mutated executables: the input is placed at a data-segment offset chosen by its first two bytes
// inside a headerless image, so the mutations reach the tables; every reader either returns or
// throws ExeTableError.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "prepare/exe_install.h"
#include "prepare/exe_tables.h"
#include "prepare/monster_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardoke::prepare;
  if (size < 3) return 0;
  // Offsets 0..33150 of the data segment, at the base of a file without an MZ header.
  const std::size_t data_offset = ((static_cast<std::size_t>(data[0]) << 8) | data[1]) % 33152;
  std::vector<std::uint8_t> exe(8192 + 121232 + data_offset, 0);
  exe.insert(exe.end(), data + 2, data + size);
  const std::span<const std::uint8_t> bytes(exe);
  const auto guard = [](auto&& call) {
    try {
      call();
    } catch (const ExeTableError&) {
    }
  };
  for (int level : {1, 3, 5, 7}) guard([&] { (void)read_screen_tile_table(bytes, level); });
  for (std::int64_t at : {std::int64_t{10576}, std::int64_t{10722}, std::int64_t{13250}, static_cast<std::int64_t>(data_offset)}) {
    guard([&] { (void)read_object_lists(bytes, at); });
  }
  guard([&] { (void)build_monster_tables(bytes); });
  guard([&] {
    const auto t = read_level3_tile_tables(bytes);
    if (t.first.size() != t.second.size()) std::abort();
  });
  guard([&] { (void)read_cave_widths(bytes); });
  guard([&] { (void)read_sfx_instruments(bytes); });
  guard([&] { install_exe_tables(bytes); });
  // The whole input as an executable of its own (an MZ header picks its base).
  guard([&] { install_exe_tables(std::span<const std::uint8_t>(data, size)); });
  return 0;
}
