/*
 * Tests parse_cur_archive. An archive holds a 16-bit little-endian data offset, then directory
 * records of a 32-bit size and a zero-terminated name, then each member's data in directory order.
 * Members whose names mark them as packed are LZSS-unpacked into data, while raw keeps the stored
 * bytes. Faults throw CurError, which can carry the member at fault. Archives come from
 * write_cur_archive or are laid out byte by byte with ByteWriter.
 */
#include "formats/cur_archive.h"

#include <random>

#include <gtest/gtest.h>

#include <type_traits>

#include "formats/lzss.h"
#include "support/byte_writer.h"
#include "support/cur_writer.h"

namespace vardoke::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::ByteWriter;
using testkit::CurMember;
using testkit::write_cur_archive;

Bytes text_bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// error_of returns the message of an Error thrown by parsing, or "no error" if parsing succeeds;
// exceptions of any other type pass through uncaught.
template <typename Error>
std::string error_of(const Bytes& bytes) {
  try {
    parse_cur_archive(bytes);
  } catch (const Error& e) {
    // The member at fault before the reason, as the programs print them.
    if constexpr (std::is_same_v<Error, CurError>) {
      if (!e.member.empty()) return e.member + ": " + e.what();
    }
    return e.what();
  }
  return "no error";
}

// PC1, MDI and MAT extensions are packed in any case, but only the last extension counts
// (song.mdi.bak), and CHARSET1.MAT is exempt in any case while charset12.mat is not. The parser
// and the test writer must agree, or written members would be unpacked wrongly.
TEST(CurArchive, PackingRuleByName) {
  struct Row {
    const char* name;
    bool packed;
  };
  const Row rows[] = {
      {"LEVEL1.PC1", true},   {"intro.Mdi", true},     {"font.MAT", true},   {"Charset1.MAT", false},
      {"CHARSET1.MAT", false}, {"song.mdi.bak", false}, {"MASSUE2.VOC", false}, {"LEVEL1.DUR", false},
      {"NOEXT", false},       {"charset12.mat", true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(is_packed_member_name(row.name), row.packed) << row.name;
    EXPECT_EQ(testkit::cur_name_is_packed(row.name), row.packed) << row.name;
  }
}

TEST(CurArchive, ReadsMembersAndUnpacksByName) {
  const Bytes picture = text_bytes("picture bytes picture bytes picture bytes");
  const Bytes sound = text_bytes("raw sound");
  const Bytes font = text_bytes("font");
  const Bytes archive = write_cur_archive({{"KORVA.PC1", picture, {}}, {"BONUS.VOC", sound, {}}, {"Charset1.MAT", font, {}}});
  const CurArchive a = parse_cur_archive(archive);
  ASSERT_EQ(a.entries.size(), 3u);
  EXPECT_EQ(a.entries[0].name, "KORVA.PC1");
  EXPECT_TRUE(a.entries[0].packed);
  EXPECT_EQ(a.entries[0].data, picture);
  // raw keeps the stored LZSS stream, and unpacking it gives the data back.
  EXPECT_EQ(unpack_lzss(a.entries[0].raw), picture);
  EXPECT_FALSE(a.entries[1].packed);
  EXPECT_EQ(a.entries[1].data, sound);
  // For an unpacked member, raw and data are the same bytes.
  EXPECT_EQ(a.entries[1].raw, sound);
  EXPECT_FALSE(a.entries[2].packed);
  EXPECT_EQ(a.entries[2].data, font);
}

TEST(CurArchive, LookupIgnoresCaseAndNamesTheMissingEntry) {
  // The two entries differ only in case, so a lookup matches both and must settle on one.
  const CurArchive a = parse_cur_archive(write_cur_archive({{"KORVA.PC1", {1, 2, 3}, {}}, {"korva.pc1", {4}, {}}}));
  EXPECT_TRUE(a.contains("korva.pc1"));
  EXPECT_TRUE(a.contains("Korva.Pc1"));
  EXPECT_FALSE(a.contains("korva.pc"));
  EXPECT_EQ(a.find("korva.pc1").data, (Bytes{1, 2, 3}));  // first in directory order
  try {
    a.find("title.pc1");
    FAIL() << "no error";
  } catch (const CurError& e) {
    EXPECT_STREQ(e.what(), "no such archive entry: title.pc1");
  }
}

// An offset that does not reach past the 2-byte header leaves no directory, so the record that
// follows is ignored.
TEST(CurArchive, SmallDataOffsetMeansNoMembers) {
  for (unsigned offset : {0u, 1u, 2u}) {
    ByteWriter w;
    w.u16le(offset).u32le(3).text("A.VOC").u8(0).text("abc");
    EXPECT_TRUE(parse_cur_archive(w.take()).entries.empty()) << offset;
  }
}

TEST(CurArchive, ZeroSizeEndsTheDirectoryBeforeTheDataOffset) {
  ByteWriter w;
  // Offset 30: A.VOC with size 2, then a size-0 record that ends the directory, so B.VOC is never
  // read. Zero padding then fills up to offset 30, where A.VOC's two bytes begin.
  w.u16le(30).u32le(2).text("A.VOC").u8(0).u32le(0).text("B.VOC").u8(0);
  w.zeros(30 - w.size());
  w.text("xy");
  const CurArchive a = parse_cur_archive(w.take());
  ASSERT_EQ(a.entries.size(), 1u);
  EXPECT_EQ(a.entries[0].data, text_bytes("xy"));
}

TEST(CurArchive, DirectoryWithoutRoomForASizeStopsQuietly) {
  ByteWriter w;
  // After the 2-byte offset only two bytes remain, too few for a 32-bit size, so the directory
  // ends with no error.
  w.u16le(100).u16le(7);  // the data offset promises a directory the file does not hold
  EXPECT_TRUE(parse_cur_archive(w.take()).entries.empty());
}

TEST(CurArchive, StructureErrors) {
  Bytes truncated = write_cur_archive({{"A.VOC", text_bytes("abcdef"), {}}, {"B.VOC", text_bytes("ghij"), {}}});
  truncated.pop_back();
  ByteWriter unterminated;
  // The name runs to the end of the file with no terminating zero.
  unterminated.u16le(40).u32le(5).text("LONGNAME.VOC");
  ByteWriter past_end;
  // Offset 15 is exactly 2 + 4 + 8 + 1, so data starts at "abc", and the declared size lies far
  // beyond those three bytes.
  past_end.u16le(15).u32le(0xFFFFFFFF).text("HUGE.VOC").u8(0).text("abc");

  struct Row {
    Bytes bytes;
    const char* message;
  };
  const Row rows[] = {
      {{}, "archive too short for data-offset header"},
      {{7}, "archive too short for data-offset header"},
      {unterminated.take(), "unterminated name in FAT"},
      {truncated, "B.VOC: cut short: its data runs past the end of the archive"},
      {past_end.take(), "HUGE.VOC: cut short: its data runs past the end of the archive"},
  };
  for (const Row& row : rows) EXPECT_EQ(error_of<CurError>(row.bytes), row.message);
}

// The third member field supplies the stored bytes directly, so a .PC1 member can hold something
// that is not valid LZSS. One bad member fails the whole archive.
TEST(CurArchive, PackedByNameButNotLzssFailsTheArchiveNamingTheMember) {
  const Bytes archive =
      write_cur_archive({{"A.VOC", text_bytes("fine"), {}}, {"TITLE.PC1", {}, Bytes{0x00, 0x00}}});
  EXPECT_EQ(error_of<CurError>(archive), "TITLE.PC1: data too short to contain LZSS size header");
  const Bytes claims_too_much =
      write_cur_archive({{"TITLE.PC1", {}, Bytes{0x00, 0x10, 0x00, 0x00, 0xAB}}});
  EXPECT_EQ(error_of<CurError>(claims_too_much), "TITLE.PC1: LZSS header declares more output than the input can encode");
}

// Members get 1 to 700 bytes drawn from 1 to 256 values, from runs of one byte to noise, and the
// index suffix keeps their names distinct.
TEST(CurArchive, RoundTripsRandomMembers) {
  std::mt19937 rng(77);
  const char* names[] = {"A.PC1", "B.MAT", "C.MDI", "D.VOC", "E.DUR", "CHARSET1.MAT", "F"};
  for (int round = 0; round < 20; ++round) {
    std::vector<CurMember> members;
    const int count = 1 + static_cast<int>(rng() % 7);
    for (int i = 0; i < count; ++i) {
      Bytes data(1 + rng() % 700);
      const unsigned alphabet = 1 + rng() % 256;
      for (auto& b : data) b = static_cast<std::uint8_t>(rng() % alphabet);
      members.push_back({names[rng() % 7] + std::to_string(i), std::move(data), {}});
    }
    // Odd rounds pack with greedy matches and even rounds with literals only, so the parser is
    // exercised on both kinds of stream.
    const auto packing = round % 2 ? testkit::LzssPacking::Greedy : testkit::LzssPacking::Literals;
    const CurArchive a = parse_cur_archive(write_cur_archive(members, {packing, round % 3 != 0}));
    ASSERT_EQ(a.entries.size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      EXPECT_EQ(a.entries[i].name, members[i].name);
      EXPECT_EQ(a.entries[i].data, members[i].data);
    }
  }
}

}  // namespace
}  // namespace vardoke::formats
