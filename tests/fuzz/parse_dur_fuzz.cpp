/*
 * Parses any bytes as DUR records and accepts a DurError. Otherwise the result must hold exactly
 * kDurRecords records, none with more than four triples.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/dur.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto records = vardoke::formats::parse_dur(std::span<const std::uint8_t>(data, size));
    if (records.size() != vardoke::formats::kDurRecords) __builtin_trap();
    for (const auto& r : records) {
      if (r.triples.size() > 4) __builtin_trap();
    }
  } catch (const vardoke::formats::DurError&) {
  }
  return 0;
}
