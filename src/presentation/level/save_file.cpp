#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/file_read.h"
#include "core/file_write.h"
#include "formats/byte_reader.h"
#include "presentation/level/save_layout.h"
#include "presentation/level/save_state.h"

namespace vardoke::presentation {
namespace {

using save_layout::get_i32;
using save_layout::get_i64;

constexpr std::int32_t kMaxSavedScreen = 2999;

// A state field read straight from the header, at its offset in save_layout.h.
template <class Field>
std::int32_t stored_i32(const SaveHeader& h, Field systems::SystemsState::*member) {
  return get_i32(h, save_layout::header_offset(member));
}
template <class Field>
std::int64_t stored_i64(const SaveHeader& h, Field systems::SystemsState::*member) {
  return get_i64(h, save_layout::header_offset(member));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put_snapshot(std::vector<std::uint8_t>& out, const EntitySnapshot& s) {
  save_layout::for_each_snapshot_field(s, [&out](std::int32_t v) { put_u32(out, static_cast<std::uint32_t>(v)); });
}

bool in_range(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }

// Positions, counters and timers move by small steps each tick; a value beyond this can only come
// from a damaged or forged file. The rules step these values and take differences of two (where the
// ghost is drawn from where the player died): within this bound both stay inside 32 bits.
constexpr std::int64_t kMaxMagnitude = std::int64_t{1} << 29;

bool within_magnitude(std::int64_t v) { return in_range(v, -kMaxMagnitude, kMaxMagnitude); }

// Every four-byte field of the player block and the header (the flags are read as 0 or 1).
bool i32_fields_fit(const SaveHeader& h) {
  const systems::SystemsState layout;
  bool fit = true;
  save_layout::for_each_player_slot(layout, [&](std::size_t at, const auto& field) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::int32_t>) {
      fit = fit && within_magnitude(get_i32(h, at));
    }
  });
  save_layout::for_each_header_field(layout, [&](std::size_t at, save_layout::Kind kind, const auto&) {
    if (kind == save_layout::Kind::I32) fit = fit && within_magnitude(get_i32(h, at));
  });
  return fit;
}

// Values the rules use as levels, table rows or list keys; a save outside these ranges is refused
// rather than applied.
bool header_values_fit(const SaveHeader& h) {
  using State = systems::SystemsState;
  const std::int32_t display = get_i32(h, save_layout::kLevelOffset);
  const std::int32_t internal = stored_i32(h, &State::level);
  if (!in_range(display, 1, 7) || !in_range(internal, 1, 7)) return false;
  if (platform_internal_level(display) == 0 || platform_internal_level(display) != internal) return false;
  if (!in_range(stored_i32(h, &State::screen), 0, kMaxSavedScreen)) return false;
  constexpr std::int64_t kI32Min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();
  if (!in_range(stored_i64(h, &State::score), kI32Min, kI32Max)) return false;
  if (!in_range(stored_i64(h, &State::next_life_score), kI32Min, kI32Max)) return false;

  for (auto screen : {&State::respawn_screen, &State::cave_return_screen, &State::secret_return_screen}) {
    if (!in_range(stored_i32(h, screen), 0, kMaxSavedScreen)) return false;
  }
  for (auto index : {&State::cave_index, &State::secret_index, &State::respawn_cave, &State::respawn_secret}) {
    if (!in_range(stored_i32(h, index), -1, kMaxListsPerKind - 1)) return false;
  }
  if (!in_range(stored_i32(h, &State::club_flag), 0, 2)) return false;   // row of the club table
  if (!in_range(stored_i32(h, &State::walk_frame), 0, 5)) return false;  // row of the walk table
  // A door sequence targets a cave (or 1000, the special exit) in its upper bits.
  const std::int32_t door = stored_i32(h, &State::door_sequence);
  if (door < 0 || door / 4 > kMaxListsPerKind) return false;
  return i32_fields_fit(h);
}

// The entity values that index frame lists and the bird's pass table, and every value within the
// magnitude that stepping cannot overflow.
bool snapshot_values_fit(const EntitySnapshot& s) {
  bool fit = true;
  save_layout::for_each_snapshot_field(s, [&fit](std::int32_t v) { fit = fit && within_magnitude(v); });
  return fit && s.anim >= 0 && in_range(s.path_index, 0, 3) && s.path_step >= 0;
}

class SaveReader {
 public:
  explicit SaveReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool has(std::uint64_t n) const { return n <= bytes_.size() - pos_; }
  bool at_end() const { return pos_ == bytes_.size(); }
  std::uint32_t u32() {
    const std::uint32_t v = formats::load_u32le(bytes_, pos_);
    pos_ += 4;
    return v;
  }
  void seek(std::size_t pos) { pos_ = pos; }

  // A count followed by that many snapshots; false when they do not fit in what is left.
  bool snapshots(std::vector<EntitySnapshot>& out) {
    if (!has(4)) return false;
    const std::uint64_t count = u32();
    if (!has(count * kEntitySnapshotSize)) return false;  // 64-bit product, checked before reserving
    out.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
      EntitySnapshot s;
      save_layout::for_each_snapshot_field(s, [this](std::int32_t& v) { v = static_cast<std::int32_t>(u32()); });
      if (!snapshot_values_fit(s)) return false;
      out.push_back(s);
    }
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> serialize_save_state(const SaveState& save) {
  std::vector<std::uint8_t> out(save.header.begin(), save.header.end());
  put_u32(out, static_cast<std::uint32_t>(kSaveHeaderSize));
  put_u32(out, static_cast<std::uint32_t>(save.entities.size()));
  for (const EntitySnapshot& s : save.entities) put_snapshot(out, s);
  put_u32(out, static_cast<std::uint32_t>(save.screens.size()));
  for (const ScreenSnapshot& screen : save.screens) {
    put_u32(out, static_cast<std::uint32_t>(screen.key));
    put_u32(out, static_cast<std::uint32_t>(screen.entities.size()));
    for (const EntitySnapshot& s : screen.entities) put_snapshot(out, s);
  }
  put_u32(out, static_cast<std::uint32_t>(save.current_key));
  return out;
}

std::optional<SaveState> parse_save_bytes(std::span<const std::uint8_t> bytes) {
  std::string problem;
  return parse_save_bytes(bytes, problem);
}

std::optional<SaveState> parse_save_bytes(std::span<const std::uint8_t> bytes, std::string& problem) {
  const auto refuse = [&problem](const char* why) -> std::optional<SaveState> {
    problem = why;
    return std::nullopt;
  };
  if (bytes.size() < kSaveHeaderSize) return refuse("too short for a save");
  SaveState save;
  std::memcpy(save.header.data(), bytes.data(), kSaveHeaderSize);
  if (std::memcmp(save.header.data(), save_layout::kMagic, 4) != 0) return refuse("not a save of this program");
  if (get_i32(save.header, save_layout::kVersionOffset) != kSaveVersion) return refuse("a save of another version");
  if (bytes.size() < kSaveHeaderSize + 4) return refuse("cut short");
  if (formats::load_u32le(bytes, kSaveHeaderSize) != kSaveHeaderSize) return refuse("damaged (header size)");
  if (!header_values_fit(save.header)) return refuse("damaged (a value out of range)");

  SaveReader reader(bytes);
  reader.seek(kSaveHeaderSize + 4);
  constexpr const char* kDamaged = "damaged or cut short (entity lists)";
  if (!reader.snapshots(save.entities)) return refuse(kDamaged);
  if (!reader.has(4)) return refuse(kDamaged);
  const std::uint32_t screens = reader.u32();
  if (screens > kMaxSavedScreens) return refuse("damaged (screen count)");
  save.screens.reserve(screens);
  for (std::uint32_t i = 0; i < screens; ++i) {
    ScreenSnapshot screen;
    if (!reader.has(4)) return refuse(kDamaged);
    screen.key = static_cast<std::int32_t>(reader.u32());
    if (!reader.snapshots(screen.entities)) return refuse(kDamaged);
    save.screens.push_back(std::move(screen));
  }
  if (!reader.has(4)) return refuse(kDamaged);
  save.current_key = static_cast<std::int32_t>(reader.u32());
  // A save ends with its current key; bytes after it are not part of any save this program wrote.
  if (!reader.at_end()) return refuse("damaged (bytes after the end of the save)");
  return save;
}

std::optional<SaveState> read_save_file(const std::filesystem::path& path) {
  std::string problem;
  return read_save_file(path, problem);
}

std::optional<SaveState> read_save_file(const std::filesystem::path& path, std::string& problem) {
  const core::FileBytes file = core::read_bounded_file(path, core::kSaveFileLimit);
  if (!file) {
    problem = file.message;
    return std::nullopt;
  }
  std::string why;
  std::optional<SaveState> save = parse_save_bytes(file.bytes, why);
  if (!save) problem = path.string() + ": " + why;
  return save;
}

bool write_save_file(const std::filesystem::path& path, const SaveState& save) {
  std::string problem;
  return write_save_file(path, save, problem);
}

bool write_save_file(const std::filesystem::path& path, const SaveState& save, std::string& problem) {
  const std::vector<std::uint8_t> bytes = serialize_save_state(save);
  return core::replace_file(path, bytes, problem);
}

}  // namespace vardoke::presentation
