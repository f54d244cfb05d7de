#pragma once
// Scripted runs of the title menu and the levels: VARDOKE_MENU_SCRIPT holds commands (split at
// blanks, tabs, newlines and commas), one run per frame: a key token pushed as a key press, "wait",
// "shot" (a numbered PNG in VARDOKE_MENU_SCRIPT_DIR, default "."), or "quit". The frame after the last
// command ends the run. Pushed keys go through the SDL queue like real presses, so they reach menus
// and hotkeys but never move the player, whose input is read from held state.
#include <cstdint>
#include <string>
#include <vector>

namespace vardoke::presentation {

class ReportFormService;

// The pieces of a script text; none for a null text.
std::vector<std::string> split_script_commands(const char* text);

// The keycode of a named token ("esc", "enter", "up", "f7", "1" ...), 0 for any other.
std::int32_t script_key_for_token(const std::string& token);

// Performs a key token: "key:NAME" pushes the key SDL knows by that name, "pad:NAME" hands a button
// to a controller binding capture, a named token pushes its key. False when it names nothing.
[[nodiscard]] bool inject_script_input(const std::string& token);

// How far a run's script has got. The session reads the script once; the title, the levels and the
// arenas then take turns at it, each going on where the one before stopped, so that neither a return
// to the title nor a restarted level plays it again from the start.
struct ScriptCursor {
  std::vector<std::string> commands;
  std::uint64_t next = 0;
  std::uint32_t shot_count = 0;
  std::string dir = ".";
};

struct TitleScript : ScriptCursor {
  // One command: may set quit or name the screenshot the title takes after drawing this frame.
  void step(bool& quit, std::string& shot_path);
};

struct LevelScript : ScriptCursor {
  std::string pending_shot;  // saved by the presenter with the next frame it shows
  bool quit = false;

  // One command of a level or boss frame; true when the run is to end. "type:TEXT" types TEXT ('_'
  // for a blank) into the bug-report form's description while it is being edited (`form` may be null).
  [[nodiscard]] bool step(ReportFormService* form = nullptr);
  // Says in one line that the pending screenshot was not taken because the level or arena ended
  // before it showed another frame; nothing when none is pending.
  void say_untaken_shot() const;
};

// The script of a run from its text (VARDOKE_MENU_SCRIPT) and its folder (VARDOKE_MENU_SCRIPT_DIR),
// either null when unset.
ScriptCursor menu_script_from(const char* commands, const char* dir);

// One screen's turn at the run's script: `holder` starts where `run` stands and hands its progress
// back when the turn ends. Without a run (a level played on its own) the holder has no script.
class ScriptTurn {
 public:
  ScriptTurn(ScriptCursor& holder, ScriptCursor* run);
  ScriptTurn(const ScriptTurn&) = delete;
  ScriptTurn& operator=(const ScriptTurn&) = delete;
  ~ScriptTurn();

 private:
  ScriptCursor& holder_;
  ScriptCursor* run_;
};

}  // namespace vardoke::presentation
