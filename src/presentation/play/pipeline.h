#pragma once
// What the session hands every level runner: lives and score carried between levels, and the way
// to the session's window, renderer and audio system, which the session alone owns.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vardoke::enhance {
struct HdOutput;
}
namespace vardoke::formats {
struct ArchiveSet;
}
namespace vardoke::prepare {
struct GameExe;
}

namespace vardoke::presentation {

struct DisplayHandles;
struct LevelScreens;
struct DisplaySettings;
struct DisplaySwitches;
struct LevelRunnerEnv;
struct BossRunEnv;
struct RebuildTest;
struct BugReportFolders;
class DeviceProbeCache;
struct PadState;
class SdlAudio;
struct ScriptCursor;

struct CarriedState {
  std::int32_t lives = 3;
  std::int32_t score = 0;
};

struct Pipeline {
  DisplayHandles* display = nullptr;
  // HD output and the render scale the session worked out when it last built its display.
  const enhance::HdOutput* output = nullptr;
  SdlAudio** audio = nullptr;  // points at the session's audio pointer, which may be null
  // Applies display and audio settings (and an aspect) to the session's window, renderer and audio;
  // false when the window could not be rebuilt.
  std::function<bool(const DisplaySettings&, const std::optional<std::string>& aspect)> apply_settings;
  // The session's display switches (frame statistics, the font override), read once at its start.
  const DisplaySwitches* switches = nullptr;
  // The platform levels' and the boss arenas' switches, read once where the program starts; null:
  // none is set.
  const LevelRunnerEnv* level_env = nullptr;
  const BossRunEnv* boss_env = nullptr;
  // The in-place rebuild's self-test, which the session holds for all its levels; null: none.
  RebuildTest* rebuild_test = nullptr;
  // Where bug reports go, worked out once where the program starts; null: none is known and a
  // report fails with its line.
  const BugReportFolders* bug_reports = nullptr;
  // The session's answers about the sound devices the menus offer; null: none is taken as present.
  DeviceProbeCache* device_probes = nullptr;
  // The session's controller: the one open, and whether its buttons read as play; null: none.
  PadState* pad = nullptr;
  // The game folder's archives, read once when the session opens; the runners load from them.
  const formats::ArchiveSet* archives = nullptr;
  // The game's executable, read and its tables installed once when the session opens; null: a level
  // reads it for itself.
  const prepare::GameExe* exe = nullptr;
  // The session's loading and tally screens for the runners below it; null: none are shown.
  const LevelScreens* screens = nullptr;
  // The run's menu script (VARDOKE_MENU_SCRIPT), read once by the session; each level and arena goes
  // on where the screen before it stopped. Null: a level or arena runs without a script.
  ScriptCursor* script = nullptr;

  SdlAudio* audio_system() const { return audio != nullptr ? *audio : nullptr; }
};

// How a platform level ended.
enum class LevelOutcome : std::int32_t {
  Next = 0,      // completed, tally done
  GameOver = 1,  // out of lives, or quit to the title
  Stopped = 2,   // no result: a frame limit or screenshot ended the loop
  Quit = 3,      // leave the program
  Restart = 4,
  LoadSave = 5,  // a save was loaded into the runner's out save
  Warp = 6,      // the warp cheat wrote a level into the runner's out level
  Failed = 7,    // the level's data or the replay did not read (the reason is printed): a failure code
};

}  // namespace vardoke::presentation
