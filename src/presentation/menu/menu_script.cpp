/*
 * Runs a scripted command list, one command per call. TitleScript and LevelScript take the next
 * command, end the run after the last one and name numbered screenshots. Any other token goes to
 * inject_script_input, which pushes a synthetic key press or hands a button to a controller
 * capture. Levels can also type into the bug-report form and send shift-tab and ctrl-enter.
 * ScriptTurn copies the run's cursor into a screen's own cursor when the screen starts and writes
 * it back when destroyed, so progress carries from screen to screen.
 */
#include "presentation/menu/menu_script.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/dump_folder.h"
#include "presentation/menu/report/report_form.h"
#include "presentation/input/gamepad.h"
#include "presentation/input/synthetic_keys.h"

namespace vardoke::presentation {
namespace {

struct TokenKey {
  std::string_view token;
  SDL_Keycode key;
};

// Lookup is by exact match, so case matters: "Esc" is not a token.
constexpr TokenKey kTokenKeys[] = {
    {"esc", SDLK_ESCAPE}, {"up", SDLK_UP},       {"down", SDLK_DOWN},   {"left", SDLK_LEFT},     {"right", SDLK_RIGHT},
    {"enter", SDLK_RETURN}, {"space", SDLK_SPACE}, {"f5", SDLK_F5},     {"f7", SDLK_F7},         {"f10", SDLK_F10},
    {"bksp", SDLK_BACKSPACE}, {"del", SDLK_DELETE}, {"home", SDLK_HOME}, {"end", SDLK_END},      {"tab", SDLK_TAB},
    {"1", SDLK_1},        {"2", SDLK_2},         {"3", SDLK_3},         {"4", SDLK_4},           {"5", SDLK_5},
    {"6", SDLK_6},
};

bool starts_with(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// One text-input event straight to the editor, as SDL would deliver typed text; its buffer holds 31
// bytes and a terminator.
void type_into_form(ReportFormService* form, std::string text) {
  // Nothing is typed unless the form is open and its description is being edited.
  if (form == nullptr || !form->is_open || !form->editing) return;
  for (char& c : text) {
    if (c == '_') c = ' ';
  }
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // Longer text is cut to what the event's buffer holds, keeping one byte for the terminator; the
  // cut counts bytes, not characters.
  const std::size_t n = std::min(text.size(), sizeof event.text.text - 1);
  text.copy(event.text.text, n);
  event.text.text[n] = '\0';
  form->editor.handle_event(event);
}

std::string shot_name(const std::string& dir, std::uint32_t number) {
  char name[16];
  // Three digits with leading zeros: shot 7 becomes dir/007.png, while shot 1234 simply uses four
  // digits.
  std::snprintf(name, sizeof name, "%03u.png", static_cast<unsigned>(number));
  return dir + "/" + name;
}

// The shot's path, or none when its folder was said to be unusable (the run goes on without it).
std::string shot_or_none(const std::string& dir, std::uint32_t number) {
  // The callers advance shot_count even when the folder is unusable, so later shots keep their
  // numbers.
  return core::dump_folder_usable(dir) ? shot_name(dir, number) : std::string();
}

}  // namespace

std::vector<std::string> split_script_commands(const char* text) {
  std::vector<std::string> commands;
  if (text == nullptr) return commands;
  std::string piece;
  for (const char* c = text; *c != '\0'; ++c) {
    // Any run of separators counts as one: "up,, enter" gives up and enter.
    if (*c == '\t' || *c == '\n' || *c == ' ' || *c == ',') {
      if (!piece.empty()) commands.push_back(std::move(piece));
      piece.clear();
    } else {
      piece.push_back(*c);
    }
  }
  if (!piece.empty()) commands.push_back(std::move(piece));
  return commands;
}

std::int32_t script_key_for_token(const std::string& token) {
  for (const TokenKey& row : kTokenKeys) {
    if (row.token == token) return row.key;
  }
  return 0;
}

bool inject_script_input(const std::string& token) {
  // A pad token is always accepted, whatever follows the prefix.
  if (starts_with(token, "pad:")) {
    deliver_pad_capture(token.substr(4));
    return true;
  }
  SDL_Keycode key = script_key_for_token(token);
  // A key: token ignores the table and asks SDL for the key by name. A name SDL does not know
  // gives 0, and the token is refused.
  if (starts_with(token, "key:")) key = SDL_GetKeyFromName(token.c_str() + 4);
  if (key == 0) return false;
  press_synthetic_key(key);
  return true;
}

void TitleScript::step(bool& quit, std::string& shot_path) {
  // Past the last command the run ends, and the command index is not advanced.
  if (next >= commands.size()) {
    quit = true;
    return;
  }
  const std::string& c = commands[next++];
  if (c == "quit") {
    quit = true;
  } else if (c == "shot") {
    // shot_count advances whether or not a path comes back.
    shot_path = shot_or_none(dir, shot_count++);
  } else if (c != "wait") {
    (void)inject_script_input(c);  // an unknown command pushes nothing and the script goes on
  }
}

bool LevelScript::step(ReportFormService* form) {
  if (next >= commands.size()) {
    quit = true;
    return true;
  }
  const std::string& c = commands[next++];
  if (c == "quit") {
    quit = true;
  } else if (c == "shot") {
    // The shot is only named here. The presenter saves it with its next frame, and
    // say_untaken_shot reports it if no frame comes.
    pending_shot = shot_or_none(dir, shot_count++);
  } else if (starts_with(c, "type:")) {
    type_into_form(form, c.substr(5));
  } else if (c == "stab") {
    press_synthetic_key(SDLK_TAB, KMOD_LSHIFT);
  } else if (c == "ctrlenter") {
    press_synthetic_key(SDLK_RETURN, KMOD_LCTRL);
  } else if (c != "wait") {
    (void)inject_script_input(c);  // an unknown command pushes nothing and the script goes on
  }
  // A quit set by an earlier command stays set, so every later call returns true as well.
  return quit;
}

void LevelScript::say_untaken_shot() const {
  if (pending_shot.empty()) return;
  std::fprintf(stderr, "video: the screenshot %s was not taken: the level ended before its next frame\n",
               pending_shot.c_str());
}

ScriptCursor menu_script_from(const char* commands, const char* dir) {
  ScriptCursor script;
  script.commands = split_script_commands(commands);
  if (dir != nullptr) script.dir = dir;
  return script;
}

ScriptTurn::ScriptTurn(ScriptCursor& holder, ScriptCursor* run) : holder_(holder), run_(run) {
  // Without a run, the holder is reset to an empty cursor with the default "." folder.
  holder_ = run_ != nullptr ? *run_ : ScriptCursor{};
}

ScriptTurn::~ScriptTurn() {
  // The holder's progress, shot count included, is copied back so the next turn resumes after the
  // last command taken.
  if (run_ != nullptr) *run_ = holder_;
}

}  // namespace vardoke::presentation
