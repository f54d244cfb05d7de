#pragma once
// Loading one platform level (internal levels 1, 3, 5 and 7) from a game folder into a `Loaded`.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/archive_set.h"
#include "prepare/exe_variant.h"
#include "prepare/game_exe.h"
#include "presentation/level/loaded.h"

namespace vardoke::presentation {

// An archive member's bytes by exact name, or null when there is none.
using MemberLookup = std::function<const std::vector<std::uint8_t>*(std::string_view)>;

// A player position that replaces the level's own start (VARDOKE_START_XY, read by the program).
struct StartPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
// "x,y": two whole numbers split at the first comma; nothing for anything else (null included).
[[nodiscard]] std::optional<StartPosition> parse_start_position(const char* text);

// Why a level did not load.
enum class LevelLoadFailure {
  None,
  NoSuchLevel,     // not a platform level
  MissingGame,     // no readable game executable in the folder (`detail` says which file and why)
  DamagedArchive,  // an archive is there but does not read (`archive_errors` says which and why)
  MissingMember,   // a required archive member is not there (`member` names it)
  DamagedMember,   // an archive member did not read (`member` names it, `detail` says why)
  BadTable,        // a table in the game executable did not read (`detail` says why)
  Stopped,         // a SIGTERM or SIGINT came while loading: the load gave up between its steps
};

struct LevelLoadReport {
  LevelLoadFailure failure = LevelLoadFailure::None;
  std::string member;
  std::string detail;
  std::string archive_errors;  // archives that could not be read, often why a member is missing
  std::vector<formats::ArchiveProblem> archive_problems;  // the same, one by one
  std::filesystem::path file;    // the archive of a damaged member, the executable of a bad table
  std::filesystem::path folder;  // the game folder
  // Members the level (or arena) can do without that are in none of the archives, each once, in the
  // order they were looked for; a successful load may have some.
  std::vector<std::string> absent;
  explicit operator bool() const { return failure == LevelLoadFailure::None; }
};

// The lines a runner prints for a failed load (empty for a success), each one
// "PROGRAM: FILE[: MEMBER]: reason" (core/failure_line.h): the archive and member for a damaged
// member, the executable for a table that did not read or an executable that cannot be read, each
// archive that is there but does not read, and the game folder for a member that is in no archive.
// A load stopped by a signal is "game: loading stopped". `game_folder` stands in when the report has
// none.
std::string describe_level_load_failure(const LevelLoadReport& report, const std::filesystem::path& game_folder);

// The lines a runner prints once per level start for the members it does without (empty when none):
// "PROGRAM: FOLDER: MEMBER: not in any of the game's archives; level N is drawn without it", N the
// level as the player counts it.
std::string describe_absent_members(const LevelLoadReport& report, const std::filesystem::path& game_folder,
                                    std::int32_t display_level);

// Stops the load when a collision table marks nothing solid, which leaves the level without a floor:
// throws `DamagedMemberError` named after the member.
void require_solid_runs(std::string_view name, const std::vector<formats::DurRecord>& table);

// Stops the load when a sheet the level cannot do without holds no sprite, or no sprite with a
// visible pixel: throws `DamagedMemberError` named after the member.
void require_visible_sprites(std::string_view name, const std::vector<formats::Sprite>& sheet);

// A sheet a level or an arena can do without: empty, and named once in `absent` (when given), when
// `lookup` does not find it; when it is there it must read and hold a sprite with a visible pixel,
// else `DamagedMemberError` named after the member.
[[nodiscard]] std::vector<formats::Sprite> read_optional_sheet(const MemberLookup& lookup, std::string_view name,
                                                               std::vector<std::string>* absent);

// Sprite pixels (width x height, as the sheets declare them) the sheets of one level, or of one arena,
// may hold together. The game's levels hold a few hundred thousand; every declared pixel may be drawn,
// upscaled and cached.
inline constexpr std::uint64_t kSheetPixelBudget = 4u * 1024u * 1024u;

// The sprite pixels of one level's or one arena's sheets, counted as they are read, and the largest
// sheet among them.
struct SheetPixelCount {
  std::uint64_t total = 0;
  std::uint64_t largest = 0;
  std::string largest_name;
};

// Adds a sheet's declared pixels to `count`, the count of what `place` names ("a level", "an
// arena"). When that takes the count past the budget, the largest sheet counted so far (this one
// included, the first of equals) is the damaged member: throws `DamagedMemberError` "sprite sheets
// too large for PLACE" named after it. The sheet that happens to be read last may be a small one.
void count_sheet_pixels(SheetPixelCount& count, std::string_view name, const std::vector<formats::Sprite>& sheet,
                        std::string_view place);

// Loads the level from the game folder's executable and its archives, read once by the caller for the
// whole session, and enters its start screen (at `start_xy` when given). Prints nothing: the report says
// what went wrong.
[[nodiscard]] LevelLoadReport load_level(const std::filesystem::path& game_folder, const formats::ArchiveSet& archives,
                                         Loaded& level, int internal_level, int start_screen,
                                         std::optional<StartPosition> start_xy = std::nullopt);
// The same with the executable a session read when it opened and whose tables it installed then: the
// level start reads no file and installs nothing again.
[[nodiscard]] LevelLoadReport load_level(const std::filesystem::path& game_folder, const formats::ArchiveSet& archives,
                                         const prepare::GameExe& exe, Loaded& level, int internal_level,
                                         int start_screen, std::optional<StartPosition> start_xy = std::nullopt);

// Font, background, tile sheets, sprite sheet and status band. The name of the first required member
// that is missing, or empty when all were there; a member that does not read, a cave sheet that is
// there without a sprite to draw, or a picture smaller than what is drawn from it (a background not
// 320 wide and at least 200 high, a status band picture not 320 wide and at least 9 high) is thrown
// as `DamagedMemberError`. The optional members that are not there (background, cave sheets, status
// band) are added to `absent` when it is given.
[[nodiscard]] std::string load_level_graphics(Loaded& level, const prepare::ExeImage& exe,
                                              const MemberLookup& lookup, int internal_level,
                                              std::vector<std::string>* absent = nullptr);

// Tile table, collision table, object lists, monster tables and the ending picture. The collision
// table's name when it is missing, else empty; a collision table without a solid run is damaged.
[[nodiscard]] std::string load_level_layout(Loaded& level, const prepare::ExeImage& exe,
                                            const MemberLookup& lookup, int internal_level);

// An archive member that did not read: the member's name and the reader's message.
struct DamagedMemberError : std::runtime_error {
  DamagedMemberError(std::string_view member_name, const std::string& reason)
      : std::runtime_error(reason), member(member_name) {}
  std::string member;
};

// Runs a member's reader, its failure rethrown as `DamagedMemberError` named after the member.
template <class Read>
auto read_member(std::string_view name, Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const std::exception& e) {
    throw DamagedMemberError(name, e.what());
  }
}

// Builds every entity list, sets the level-start state (the player at `start_xy` when given) and
// returns the screen to enter.
std::int32_t place_level_start(Loaded& level, int internal_level, int start_screen,
                               std::optional<StartPosition> start_xy = std::nullopt);

// The status band of a picture at least 320x9: its first nine rows as RGBA, transparent where a pixel
// has the top-left pixel's index. Empty for any other picture.
std::vector<std::uint8_t> cut_status_band(const formats::Pc1Image& picture);

}  // namespace vardoke::presentation
