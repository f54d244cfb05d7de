#pragma once
// Text from outside the program (a settings file, an environment variable) as a message shows it.
#include <string>
#include <string_view>

namespace vardoke::core {

// A control byte (a line feed, an escape, DEL, ...) as "\xNN", so that every message stays one line
// and passes no terminal control sequence on; letters beyond ASCII stay as they are.
[[nodiscard]] std::string shown_text(std::string_view text);

}  // namespace vardoke::core
