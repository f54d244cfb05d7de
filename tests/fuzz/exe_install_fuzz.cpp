// The process-wide tables from any bytes. The input is the window of the data segment from the cave
// widths on (the food scores and the instrument settings follow within 1.2 KB), and then the same
// bytes as a whole executable of their own, whose MZ header picks the base and whose fingerprint the
// variant.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/exe_window.h"
#include "prepare/exe_install.h"
#include "prepare/exe_layout_tables.h"
#include "prepare/exe_tables.h"
#include "prepare/sfx_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardoke::prepare;
  const std::span<const std::uint8_t> bytes(data, size);
  const ExeImage exe = vardoke::fuzz::exe_window(bytes, kCaveWidthWords);
  vardoke::fuzz::expecting_exe_errors([&] {
    const auto widths = read_cave_widths(exe);
    for (int cave = 22; cave < 26; ++cave) {
      if (widths[static_cast<std::size_t>(cave)] != kDefaultCaveWidth) __builtin_trap();
    }
  });
  vardoke::fuzz::expecting_exe_errors([&] { (void)read_sfx_instruments(exe); });
  vardoke::fuzz::expecting_exe_errors([&] {
    install_exe_tables(exe);
    if (sfx_names().empty()) __builtin_trap();
  });
  vardoke::fuzz::expecting_exe_errors([&] { install_exe_tables(ExeImage(bytes)); });
  return 0;
}
