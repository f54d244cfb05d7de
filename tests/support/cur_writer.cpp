/*
 * Builds an archive in two passes. The first works out each member's stored bytes and the
 * directory's size. The second writes the data offset, the directory and the stored bytes in
 * member order, so stored[i] always belongs to members[i].
 */
#include "support/cur_writer.h"

#include <cctype>
#include <stdexcept>

#include "support/byte_writer.h"

namespace vardoke::testkit {

// Compares in lower case, so "BULLE.PC1" is packed while "CHARSET1.MAT" is the one listed name
// that stays unpacked.
bool cur_name_is_packed(const std::string& name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "charset1.mat") return false;
  for (const char* ext : {".mat", ".mdi", ".pc1"}) {
    const std::string e(ext);
    if (lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0 &&
        lower.find('.', lower.size() - e.size() + 1) == std::string::npos) {
      return true;
    }
  }
  return false;
}

std::vector<std::uint8_t> write_cur_archive(const std::vector<CurMember>& members, const CurWriteOptions& options) {
  std::vector<std::vector<std::uint8_t>> stored;
  std::size_t directory_size = 0;
  for (const CurMember& m : members) {
    if (m.raw) {
      stored.push_back(*m.raw);
    } else if (cur_name_is_packed(m.name)) {
      // Given raw bytes skip this name rule entirely; named members are packed with the chosen
      // LZSS strategy.
      stored.push_back(pack_lzss(m.data, options.packing));
    } else {
      stored.push_back(m.data);
    }
    // A stored size of 0 would end the directory early.
    if (stored.back().empty()) throw std::invalid_argument("archive member stores no bytes: " + m.name);
    // Each entry is a 4-byte size, the name and a NUL: "BULLE.PC1" takes 4 + 9 + 1 = 14 bytes.
    directory_size += 4 + m.name.size() + 1;
  }
  if (options.end_marker) directory_size += 4;
  // The offset counts its own 2-byte field and must fit the u16le written first.
  const std::size_t data_offset = 2 + directory_size;
  if (data_offset > 0xFFFF) throw std::length_error("archive directory too large");

  ByteWriter w;
  w.u16le(static_cast<unsigned>(data_offset));
  for (std::size_t i = 0; i < members.size(); ++i) {
    w.u32le(static_cast<std::uint32_t>(stored[i].size())).text(members[i].name).u8(0);
  }
  if (options.end_marker) w.u32le(0);
  for (const auto& s : stored) w.bytes(s);
  return w.take();
}

}  // namespace vardoke::testkit
