#include "prepare/game_exe.h"

#include "formats/file_lookup.h"
#include "formats/sqz.h"
#include "prepare/game_files.h"
#include "prepare/game_locations.h"

namespace vardoke::prepare {

std::vector<std::uint8_t> read_game_exe(const std::filesystem::path& folder) {
  const std::filesystem::path game_dir = resolve_game_dir(folder);
  if (auto exe = formats::find_entry_nocase(game_dir, kGameExeName); !exe.empty()) {
    return formats::read_file_bytes(exe);
  }
  const auto packed_path = formats::find_entry_nocase(game_dir, kPackedExeName);
  if (packed_path.empty()) return {};
  const std::vector<std::uint8_t> packed = formats::read_file_bytes(packed_path);
  if (packed.size() < formats::kSqzHeaderSize + 1 || formats::sqz_method(packed) != formats::kSqzMethodLzw ||
      formats::sqz_declared_length(packed) == 0) {
    return {};
  }
  try {
    return formats::unpack_sqz(packed);
  } catch (const formats::SqzError&) {
    // An executable that does not unpack is the same as none: the table readers report it.
    return {};
  }
}

}  // namespace vardoke::prepare
