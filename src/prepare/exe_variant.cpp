/*
 * Works out where a table at a data-segment offset lies in an executable's file. The MZ header
 * gives the base, and a hash of the whole file picks a delta and a name from the known
 * fingerprints. The file offset is base plus delta plus the fixed data-segment offset plus the
 * table's offset.
 */
#include "prepare/exe_variant.h"

#include "core/fnv1a.h"

namespace vardoke::prepare {

std::int64_t exe_base(std::span<const std::uint8_t> exe) {
  if (exe.size() < 10 || exe[0] != 'M' || exe[1] != 'Z') return kHeaderlessBase;
  // Bytes 8 and 9 hold the header size in 16-byte paragraphs, low byte first: 0x20, 0x00 gives 32
  // paragraphs, so a base of 512.
  const unsigned paragraphs = static_cast<unsigned>(exe[8]) | (static_cast<unsigned>(exe[9]) << 8);
  if (paragraphs == 0) return kHeaderlessBase;
  return static_cast<std::int64_t>(paragraphs) * 16;
}

ExeVariant variant_for_fingerprint(std::uint64_t fingerprint) {
  struct Row {
    std::uint64_t fingerprint;
    std::int64_t delta;
    const char* name;
  };
  static constexpr Row kRows[] = {
      {kFloppyFingerprint, 0, "floppy"},
      {kCdFingerprint, 30, "cd"},
  };
  ExeVariant variant;
  for (const Row& row : kRows) {
    if (row.fingerprint == fingerprint) {
      variant.delta = row.delta;
      variant.name = row.name;
      break;
    }
  }
  return variant;
}

ExeVariant probe_exe_variant(std::span<const std::uint8_t> exe) {
  ExeVariant variant = variant_for_fingerprint(core::fnv1a64(exe));
  variant.base = exe_base(exe);
  return variant;
}

std::int64_t exe_file_offset(const ExeVariant& variant, std::int64_t data_offset) {
  // A CD file with a 512-byte header and D = 100 lands at 512 + 30 + 121232 + 100 = 121874.
  return variant.base + variant.delta + kDataSegmentOffset + data_offset;
}

}  // namespace vardoke::prepare
