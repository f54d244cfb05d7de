/*
 * Splits a menu-script string into command tokens and maps key names to SDL keycodes.
 */
#include "presentation/session/menu_script.h"

#include <SDL.h>

#include <string_view>

namespace vardoke::presentation {
namespace {

struct TokenKey {
  std::string_view token;
  SDL_Keycode key;
};

// The table is searched in order, and a name must match exactly, with case, to be found.
constexpr TokenKey kTokenKeys[] = {
    {"esc", SDLK_ESCAPE}, {"up", SDLK_UP},       {"down", SDLK_DOWN},   {"left", SDLK_LEFT},     {"right", SDLK_RIGHT},
    {"enter", SDLK_RETURN}, {"space", SDLK_SPACE}, {"f5", SDLK_F5},     {"f7", SDLK_F7},         {"f10", SDLK_F10},
    {"bksp", SDLK_BACKSPACE}, {"del", SDLK_DELETE}, {"home", SDLK_HOME}, {"end", SDLK_END},      {"tab", SDLK_TAB},
    {"1", SDLK_1},        {"2", SDLK_2},         {"3", SDLK_3},         {"4", SDLK_4},           {"5", SDLK_5},
    {"6", SDLK_6},
};

}  // namespace

std::vector<std::string> split_script_commands(const char* text) {
  std::vector<std::string> commands;
  if (text == nullptr) return commands;
  std::string piece;
  for (const char* c = text; *c != '\0'; ++c) {
    // Tabs, newlines, spaces and commas all separate tokens, and a run of separators gives no
    // empty token; "down, enter" gives "down" and "enter".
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
  // An unknown token gives 0, which is SDLK_UNKNOWN's value.
  return 0;
}

}  // namespace vardoke::presentation
