/*
 * Reads monster parameter records from the executable's data segment. The row table gives each
 * type's record offset and an optional second record. Each record becomes 21 values, read as words
 * at fixed record offsets in one of three ways.
 */
#include "prepare/monster_tables.h"

#include "prepare/exe_layout_tables.h"
#include "prepare/exe_words.h"

namespace vardoke::prepare {
namespace {

enum class Read { Signed, Unsigned, UnsignedMinusOne };

struct ValueSource {
  std::int64_t offset;  // within the record
  Read read;
};

// Words at record offsets 4, 20 and 24 are not used.
constexpr std::array<ValueSource, 21> kValueSources = {{
    {0, Read::Signed},
    {2, Read::Signed},
    {6, Read::Signed},
    {8, Read::Signed},
    {10, Read::Signed},
    {12, Read::Signed},
    {14, Read::Unsigned},
    {16, Read::UnsignedMinusOne},
    {18, Read::UnsignedMinusOne},
    {22, Read::UnsignedMinusOne},
    {26, Read::UnsignedMinusOne},
    {28, Read::Unsigned},
    {30, Read::Unsigned},
    {32, Read::Signed},
    {34, Read::Signed},
    {36, Read::Signed},
    {38, Read::Signed},
    {40, Read::Signed},
    {42, Read::Signed},
    {44, Read::Signed},
    {46, Read::Signed},
}};

}  // namespace

MonsterRecord read_monster_record(const ExeImage& exe, std::int64_t data_offset) {
  const ExeWords words(exe);
  // Checking the whole record first means the word reads below cannot throw midway and leave a
  // partial record.
  if (!words.holds(data_offset, kMonsterRecordSize)) throw ExeTableError(kExeMonsterTooShort);
  MonsterRecord record;
  for (std::size_t i = 0; i < kValueSources.size(); ++i) {
    const std::int64_t at = data_offset + kValueSources[i].offset;
    switch (kValueSources[i].read) {
      case Read::Signed: record.value[i] = words.i16(at); break;
      case Read::Unsigned: record.value[i] = words.u16(at); break;
      // The word is widened before subtracting, so 0 becomes -1 and 0xFFFF becomes 65534 instead
      // of wrapping.
      case Read::UnsignedMinusOne: record.value[i] = static_cast<std::int32_t>(words.u16(at)) - 1; break;
    }
  }
  return record;
}

MonsterTables build_monster_tables(const ExeImage& exe) {
  MonsterTables tables;
  for (const MonsterTableRow& row : monster_table_rows()) {
    // A type listed twice keeps the record from its last row.
    tables.records[row.type] = read_monster_record(exe, row.record);
    if (row.second_record) tables.second_records[row.type] = read_monster_record(exe, *row.second_record);
  }
  return tables;
}

}  // namespace vardoke::prepare
