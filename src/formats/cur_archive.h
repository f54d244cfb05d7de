#pragma once
// The archive format shared by FILESA/FILESB .CUR and .VGA:
//   u16le data offset D | directory entries {u32le stored size (0 ends), name, NUL} up to D |
//   member data, one member after another in directory order.
// Pictures, sprite sheets and songs are stored LZSS-packed (see formats/lzss.h); the rest as is.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vardoke::formats {

class CurError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // A member's fault: `member` names it and the message says what is wrong with it.
  CurError(std::string member_name, const std::string& what) : std::runtime_error(what), member(std::move(member_name)) {}

  std::string member;  // empty for a fault of the archive as a whole
};

struct CurEntry {
  std::string name;                // as stored, letter case kept
  std::vector<std::uint8_t> data;  // unpacked bytes of a packed member, else the stored bytes
  std::vector<std::uint8_t> raw;   // the bytes as stored
  bool packed = false;
};

struct CurArchive {
  std::vector<CurEntry> entries;  // directory order

  // Both compare whole names regardless of ASCII letter case; the first match in directory order wins.
  bool contains(std::string_view name) const;
  // Throws CurError "no such archive entry: <name>" when absent.
  const CurEntry& find(std::string_view name) const;
};

// Whether the archives store a member of this name LZSS-packed: extensions .mat, .mdi and .pc1 in any
// case, except the font sheet charset1.mat.
bool is_packed_member_name(std::string_view name);

// The bytes one archive's members may unpack to together. The game's archives unpack to about a
// megabyte; packed members can claim sixteen times their size each.
inline constexpr std::uint64_t kCurMaxUnpacked = 32u * 1024u * 1024u;

// Parses a whole archive and unpacks its packed members. Throws CurError for a broken structure,
// members that unpack to more than kCurMaxUnpacked bytes or a packed member that does not unpack (its
// `member` naming the member where one is at fault); one bad member fails the whole archive.
CurArchive parse_cur_archive(std::span<const std::uint8_t> bytes);

}  // namespace vardoke::formats
