#pragma once
// The largest file of each kind the programs read. A file larger than its kind's limit is refused
// before any of it is read, so a damaged, forged or sparse file can neither exhaust the memory nor
// keep the program reading for minutes. Each limit leaves the real files of its kind far below it;
// the README's "Files it reads and exit codes" table states every one of them (a test compares).
#include <array>
#include <cstdint>
#include <string_view>

namespace vardoke::core {

inline constexpr std::uint64_t kKiB = 1024;
inline constexpr std::uint64_t kMiB = 1024 * kKiB;
inline constexpr std::uint64_t kGiB = 1024 * kMiB;

// A kind of file and the most bytes it may have; `what` names the kind in messages ("... limit for a
// save") and is the phrase the README's row for it contains.
struct FileLimit {
  std::string_view what;
  std::uint64_t max_bytes = 0;

  friend constexpr bool operator==(const FileLimit&, const FileLimit&) = default;
};

// The game's five files are each under 200 KB; a file a hundred times that size is no copy of the
// game.
inline constexpr FileLimit kGameFileLimit{"game file", 16 * kMiB};
// A save holds the visited screens' entity lists: tens of kilobytes.
inline constexpr FileLimit kSaveFileLimit{"save", 256 * kKiB};
// play.json holds a few dozen short pairs: a few kilobytes.
inline constexpr FileLimit kSettingsFileLimit{"settings file", 256 * kKiB};
// A recording writes about 50 bytes per key change: hours of play stay far below this.
inline constexpr FileLimit kReplayFileLimit{"replay file", 32 * kMiB};
// TrueType faces with the Latin letters are tens to hundreds of kilobytes; large pan-Unicode faces
// reach about 20 MB. The whole face is kept in memory while the game runs.
inline constexpr FileLimit kFontFileLimit{"font", 32 * kMiB};
// The game's songs are a few kilobytes; MIDI files of hours of music stay under a megabyte or two.
inline constexpr FileLimit kSongFileLimit{"song", 16 * kMiB};
// The largest SoundFonts in use are a few hundred megabytes; the synthesizer loads all of one.
inline constexpr FileLimit kSoundFontLimit{"SoundFont", 1 * kGiB};
// MT-32 and CM-32L ROM images are 32 KB to 1 MB each.
inline constexpr FileLimit kMt32RomLimit{"ROM image", 4 * kMiB};

// Every limit above, in the README's order.
inline constexpr std::array kFileLimits{kGameFileLimit, kSaveFileLimit, kSettingsFileLimit, kReplayFileLimit,
                                        kFontFileLimit, kSongFileLimit, kSoundFontLimit,    kMt32RomLimit};

}  // namespace vardoke::core
