#pragma once
// Where the tables of the game's DOS executable lie. Every table is named by its offset D in the data
// segment; its file offset is base + delta + 121232 + D. The base comes from the MZ header, the delta
// from the fingerprint of the whole file (three kinds of executable are known).
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vardoke::prepare {

class ExeTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kExeReadPastEnd = "read past end of executable";
inline constexpr const char* kExeNoTileTable = "no tile table for this level";
inline constexpr const char* kExeMonsterTooShort = "executable too short for monster table";
inline constexpr const char* kExeUnknownObjectType = "unknown object type";
inline constexpr const char* kExeBlankCaveWidths = "every cave width is zero: not the game's tables";
inline constexpr const char* kExeBlankTileTable = "the level's tile table is all zeros: not the game's tables";

// File offset of data offset 0, not counting base and delta.
inline constexpr std::int64_t kDataSegmentOffset = 121232;
// Base of a file without an MZ header (or with a header size of 0).
inline constexpr std::int64_t kHeaderlessBase = 8192;

inline constexpr std::uint64_t kFloppyFingerprint = 4028179746148855148ull;
inline constexpr std::uint64_t kCdFingerprint = 13084216288207867103ull;

struct ExeVariant {
  std::int64_t base = kHeaderlessBase;
  std::int64_t delta = 0;
  std::string name = "canonical";
};

// The MZ header size in bytes (header-size paragraphs × 16), or 8192 when there is no usable header.
std::int64_t exe_base(std::span<const std::uint8_t> exe);
// The delta and name that go with a fingerprint; unknown fingerprints are "canonical" with delta 0.
ExeVariant variant_for_fingerprint(std::uint64_t fingerprint);
// Base, delta and name of these bytes (hashes the whole file).
ExeVariant probe_exe_variant(std::span<const std::uint8_t> exe);
// The file offset of data offset `data_offset` in a file of this variant.
std::int64_t exe_file_offset(const ExeVariant& variant, std::int64_t data_offset);

// An executable's bytes with the variant they were probed as. Hashing a whole executable costs more
// than reading all its tables, so a loader builds one image and hands it to every table reader; the
// readers also accept the bytes alone and probe them then.
struct ExeImage {
  ExeImage(std::span<const std::uint8_t> exe_bytes) : bytes(exe_bytes), variant(probe_exe_variant(exe_bytes)) {}
  ExeImage(const std::vector<std::uint8_t>& exe_bytes) : ExeImage(std::span<const std::uint8_t>(exe_bytes)) {}
  ExeImage(std::span<const std::uint8_t> exe_bytes, ExeVariant known) : bytes(exe_bytes), variant(std::move(known)) {}

  std::span<const std::uint8_t> bytes;
  ExeVariant variant;
};

}  // namespace vardoke::prepare
