#pragma once
// A save game: a platform level frozen between two ticks. The fixed 328-byte header holds the fields
// of the level state the rules need and the random generator; then come the entities of the current
// screen and the stored entity lists of every other screen, cave and secret area. Little-endian
// throughout; the layout is version 3 and stays readable by other builds, so it does not carry every
// entity field (a ghost's hidden power-up, for one): those keep the values spawning gave them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "presentation/level/loaded.h"

namespace vardoke::presentation {

inline constexpr std::size_t kSaveHeaderSize = 328;
inline constexpr std::size_t kEntitySnapshotSize = 100;
inline constexpr std::int32_t kSaveVersion = 3;
inline constexpr std::uint32_t kMaxSavedScreens = 4096;
inline constexpr char kSaveFileName[] = "quicksave.sav";

using SaveHeader = std::array<std::uint8_t, kSaveHeaderSize>;

// One entity as the save file stores it: 25 little-endian i32, the flags as 0 or 1 (their order and
// the entity fields they come from: save_layout.h).
struct EntitySnapshot {
  std::int32_t type = 0, x = 0, y = 0, state = 0, frame = 0;
  std::int32_t flip = 0, active = 0, visible = 0;
  std::int32_t counter = 0, respawns = 0, dir = 0, anim = 0, state_count = 0;
  std::int32_t param_d = 0, param_c = 0, param_e = 0, param_f = 0, param_g = 0;
  std::int32_t fire_dir = 0, hits = 0, path_index = 0, path_step = 0, aux = 0, turn_xor = 0, aux_h = 0;

  friend bool operator==(const EntitySnapshot&, const EntitySnapshot&) = default;
};

// A stored entity list under its map key.
struct ScreenSnapshot {
  std::int32_t key = 0;
  std::vector<EntitySnapshot> entities;

  friend bool operator==(const ScreenSnapshot&, const ScreenSnapshot&) = default;
};

struct SaveState {
  SaveHeader header{};                     // exactly as in the file
  std::vector<EntitySnapshot> entities;    // the current screen's
  std::vector<ScreenSnapshot> screens;     // every stored list, ascending keys
  std::int32_t current_key = -1;

  friend bool operator==(const SaveState&, const SaveState&) = default;
};

// The level a save was taken on: its display number and the internal level it stands for.
std::int32_t save_display_level(const SaveState& save);
std::int32_t save_internal_level(const SaveState& save);

// The lives and score a save carries into the level it resumes.
struct CarriedValues {
  std::int32_t lives = 0;
  std::int32_t score = 0;
};
CarriedValues save_carried_values(const SaveState& save);

// The header of a default level state: magic "VASV", version 3, save level 1, zero elsewhere.
void default_save_header(SaveHeader& header);

// Freezes the level: header fields from its state and the random generator, then its entity lists.
SaveState capture_save_state(const Loaded& level, std::int32_t save_level);

// The bytes of the save file.
std::vector<std::uint8_t> serialize_save_state(const SaveState& save);

// Checks and reads the bytes of a save file; no state when any check fails (bytes after the save's
// end included), and then `problem` says which. Nothing is printed: the callers report.
[[nodiscard]] std::optional<SaveState> parse_save_bytes(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::optional<SaveState> parse_save_bytes(std::span<const std::uint8_t> bytes, std::string& problem);

// Reads the whole file (a regular file within core::kSaveFileLimit) and parses it; no state when it
// cannot be read or fails a check, and then `problem` is one line naming the file and why.
[[nodiscard]] std::optional<SaveState> read_save_file(const std::filesystem::path& path);
[[nodiscard]] std::optional<SaveState> read_save_file(const std::filesystem::path& path, std::string& problem);

// Writes the bytes to "<path>.tmp", flushes them to the disk and renames that over `path`, so a crash
// never leaves half a save; a failed write removes the ".tmp" and leaves the earlier save as it was.
[[nodiscard]] bool write_save_file(const std::filesystem::path& path, const SaveState& save);
[[nodiscard]] bool write_save_file(const std::filesystem::path& path, const SaveState& save, std::string& problem);

// Puts a save back into a level freshly loaded for the same level: state, generator, entity lists,
// then enters the saved screen and applies the current screen's snapshots.
void apply_save_state(const SaveState& save, Loaded& level);

// The snapshot of an entity, and an entity taking a snapshot's fields.
EntitySnapshot snapshot_entity(const core::Entity& entity);
void apply_entity_snapshot(const EntitySnapshot& snapshot, core::Entity& entity);

}  // namespace vardoke::presentation
