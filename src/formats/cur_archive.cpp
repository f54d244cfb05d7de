/*
 * Parses a CUR archive. Its layout is a 16-bit little-endian offset to the data, a directory of
 * size and NUL-terminated name pairs before that offset, then the members' bytes back to back in
 * directory order. parse_cur_archive reads the directory, cuts out each member and unpacks it with
 * LZSS when its name marks it as packed. Any failure in a member throws a CurError that names it.
 * contains and find look members up by name, ignoring ASCII case.
 */
#include "formats/cur_archive.h"

#include <algorithm>
#include <string>

#include "core/ascii_case.h"
#include "formats/byte_reader.h"
#include "formats/lzss.h"

namespace vardoke::formats {
namespace {

using core::equal_ignoring_ascii_case;

struct DirectoryEntry {
  std::string name;
  std::uint32_t size = 0;
};

// The directory starts after the 2-byte offset. It ends at data_offset, at a zero size, or when
// fewer than 4 bytes remain. Example: bytes 10 00 00 00 41 42 00 give size 16 and name "AB", and
// move p on by 7 bytes.
std::vector<DirectoryEntry> read_directory(std::span<const std::uint8_t> bytes, std::size_t data_offset) {
  std::vector<DirectoryEntry> dir;
  std::size_t p = 2;
  while (p < data_offset) {
    // p stays at or below bytes.size(), since the caller ensures at least 2 bytes and p lands just
    // past a found NUL, so this subtraction cannot wrap.
    if (bytes.size() - p < 4) break;
    const std::uint32_t size = load_u32le(bytes, p);
    if (size == 0) break;
    const auto name_begin = bytes.begin() + static_cast<std::ptrdiff_t>(p + 4);
    const auto nul = std::find(name_begin, bytes.end(), std::uint8_t{0});
    if (nul == bytes.end()) throw CurError("unterminated name in FAT");
    dir.push_back({std::string(name_begin, nul), size});
    p = static_cast<std::size_t>(nul - bytes.begin()) + 1;
  }
  return dir;
}

}  // namespace

bool CurArchive::contains(std::string_view name) const {
  return std::any_of(entries.begin(), entries.end(), [&](const CurEntry& e) { return equal_ignoring_ascii_case(e.name, name); });
}

// Returns the first entry in directory order whose name matches ignoring ASCII case. contains
// applies the same rule.
const CurEntry& CurArchive::find(std::string_view name) const {
  for (const CurEntry& e : entries) {
    if (equal_ignoring_ascii_case(e.name, name)) return e;
  }
  throw CurError("no such archive entry: " + std::string(name));
}

// Only the part from the last dot counts, in any letter case. "a.b.MAT" is packed, a name without
// a dot is not, and charset1.mat is the one .mat stored plain.
bool is_packed_member_name(std::string_view name) {
  const std::string lower = core::ascii_lower(name);
  if (lower == "charset1.mat") return false;
  const auto dot = lower.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string_view ext = std::string_view(lower).substr(dot);
  return ext == ".mat" || ext == ".mdi" || ext == ".pc1";
}

CurArchive parse_cur_archive(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) throw CurError("archive too short for data-offset header");
  const std::size_t data_offset = load_u16le(bytes, 0);
  const std::vector<DirectoryEntry> dir = read_directory(bytes, data_offset);

  CurArchive archive;
  archive.entries.reserve(dir.size());
  // q is 64-bit, so q + d.size cannot overflow before the bounds check.
  std::uint64_t q = data_offset;
  std::uint64_t unpacked = 0;
  for (const DirectoryEntry& d : dir) {
    if (q + d.size > bytes.size()) throw CurError(d.name, "cut short: its data runs past the end of the archive");
    const auto stored = bytes.subspan(static_cast<std::size_t>(q), d.size);
    CurEntry entry;
    entry.name = d.name;
    // raw keeps the stored bytes, even for packed members.
    entry.raw.assign(stored.begin(), stored.end());
    entry.packed = is_packed_member_name(d.name);
    if (entry.packed) {
      try {
        entry.data = unpack_lzss(stored);
      } catch (const LzssError& e) {
        // The LZSS message is kept, now tied to the member's name.
        throw CurError(d.name, e.what());
      }
    } else {
      entry.data = entry.raw;
    }
    unpacked += entry.data.size();
    // The cap is on the running total across members, so the member named is the one at which the
    // total crosses it, not necessarily the largest.
    if (unpacked > kCurMaxUnpacked) {
      throw CurError(d.name, "the archive unpacks to more than " + std::to_string(kCurMaxUnpacked) + " bytes here");
    }
    archive.entries.push_back(std::move(entry));
    q += d.size;
  }
  return archive;
}

}  // namespace vardoke::formats
