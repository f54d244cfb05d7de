/*
 * Parses any bytes as a CUR archive and accepts a CurError or LzssError. Otherwise each entry must
 * be found by its name, and an unpacked entry's data must equal its raw bytes.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/cur_archive.h"
#include "formats/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto archive = vardoke::formats::parse_cur_archive(std::span<const std::uint8_t>(data, size));
    for (const auto& entry : archive.entries) {
      if (!archive.contains(entry.name)) __builtin_trap();
      if (!entry.packed && entry.data != entry.raw) __builtin_trap();
    }
  } catch (const vardoke::formats::CurError&) {
  } catch (const vardoke::formats::LzssError&) {
  }
  return 0;
}
