// The tile tables from any bytes. The first byte picks the table: a platform level's screen tiles
// (its count words, with the records after them), level 3's two cave tables, or a level without a
// table; the rest is the window of the data segment from that table on.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/exe_window.h"
#include "prepare/exe_layout_tables.h"
#include "prepare/exe_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardoke::prepare;
  if (size < 1) return 0;
  const std::span<const std::uint8_t> window(data + 1, size - 1);
  const std::size_t pick = data[0] % (tile_table_rows().size() + 2);
  if (pick < tile_table_rows().size()) {
    const TileTableRow& row = tile_table_rows()[pick];
    const ExeImage exe = vardoke::fuzz::exe_window(window, row.counts);
    vardoke::fuzz::expecting_exe_errors([&] {
      const ScreenTileTable table = read_screen_tile_table(exe, row.level);
      if (table.level != row.level || table.screens.size() > static_cast<std::size_t>(kMaxScreensPerLevel)) __builtin_trap();
      for (const ScreenTiles& screen : table.screens) {
        for (const TilePlacement& p : screen.tiles) {
          if (p.x % 16 != 0 || p.flags < 0 || p.flags > 15) __builtin_trap();
        }
      }
    });
  } else if (pick == tile_table_rows().size()) {
    const ExeImage exe = vardoke::fuzz::exe_window(window, kLevel3TileTables[0]);
    const Level3TileTables tables = read_level3_tile_tables(exe);
    if (tables.first.size() != tables.second.size()) __builtin_trap();
    if (!tables.first.empty() && tables.first.size() != static_cast<std::size_t>(kLevel3TileRecords)) __builtin_trap();
  } else {
    const ExeImage exe = vardoke::fuzz::exe_window(window, 0);
    try {
      (void)read_screen_tile_table(exe, 2);
      __builtin_trap();
    } catch (const ExeTableError&) {
    }
  }
  return 0;
}
