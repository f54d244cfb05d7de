// The monster tables from any bytes: the input is the eleven 48-byte records one after another, in
// the order of their offsets; the harness lays each at its own offset of the data segment, zeros
// between them. An input that ends inside a record ends the file there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/exe_window.h"
#include "prepare/exe_layout_tables.h"
#include "prepare/monster_tables.h"

namespace {

using namespace vardoke::prepare;

// The record offsets in the order the tables are read (which is also ascending).
std::vector<std::int64_t> record_offsets() {
  std::vector<std::int64_t> offsets;
  for (const MonsterTableRow& row : monster_table_rows()) {
    offsets.push_back(row.record);
    if (row.second_record) offsets.push_back(*row.second_record);
  }
  return offsets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::int64_t> offsets = record_offsets();
  const std::int64_t first = offsets.front();
  // One image for every input: the gaps stay zero, only the records are written again.
  static std::vector<std::uint8_t> image(static_cast<std::size_t>(offsets.back() + kMonsterRecordSize - first), 0);
  std::size_t length = image.size();
  std::size_t from = 0;
  for (const std::int64_t offset : offsets) {
    const auto at = static_cast<std::size_t>(offset - first);
    const std::size_t n = std::min<std::size_t>(kMonsterRecordSize, size - from);
    std::copy_n(data + from, n, image.begin() + static_cast<std::ptrdiff_t>(at));
    from += n;
    if (n < static_cast<std::size_t>(kMonsterRecordSize)) {
      length = at + n;
      break;
    }
  }
  const ExeImage exe = vardoke::fuzz::exe_window(std::span<const std::uint8_t>(image.data(), length), first);
  vardoke::fuzz::expecting_exe_errors([&] {
    const MonsterTables tables = build_monster_tables(exe);
    if (tables.records.size() != monster_table_rows().size()) __builtin_trap();
    if (tables.second_records.size() + monster_table_rows().size() != offsets.size()) __builtin_trap();
  });
  return 0;
}
