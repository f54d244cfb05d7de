#pragma once
// The parameters of every monster kind, read from 48-byte records of the executable's data segment.
#include <array>
#include <cstdint>
#include <map>
#include <span>

#include "prepare/exe_variant.h"

namespace vardoke::prepare {

// Values 0-20 of one record; the monster behaviour gives them their meaning (value 8 the wake frame,
// 9 the first walking frame, 13-20 the walk frame offsets, and so on).
struct MonsterRecord {
  std::array<std::int32_t, 21> value{};

  friend bool operator==(const MonsterRecord&, const MonsterRecord&) = default;
};

// Records by object type; `second_records` holds the alternative frames of the kinds that have them.
struct MonsterTables {
  std::map<int, MonsterRecord> records;
  std::map<int, MonsterRecord> second_records;
};

// Throws ExeTableError "executable too short for monster table" when the record does not fit.
MonsterRecord read_monster_record(const ExeImage& exe, std::int64_t data_offset);
MonsterTables build_monster_tables(const ExeImage& exe);

}  // namespace vardoke::prepare
