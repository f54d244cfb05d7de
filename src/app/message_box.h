#pragma once
// A message box shown from a child process of its own (core/child_run.h), so that a quit while it is
// up takes it down with the program, and what became of it: answered, closed from its window, or not
// shown at all (no display, no box library).
#include <SDL.h>

#include "core/child_run.h"

namespace vardoke::app {

struct BoxReply {
  enum class Kind {
    Button,    // a button was pressed, or the key that stands for one: `button` holds its id
    Closed,    // the box was shown and closed from its window
    NotShown,  // no box could be shown
    Quit,      // a SIGTERM or SIGINT came while it was up: the program ends
  };
  Kind kind = Kind::NotShown;
  int button = 0;
};

// Button ids of a box shown from a child are below this.
inline constexpr int kBoxButtonLimit = 250;

// What the end of the box's child says of the box.
BoxReply box_reply_from(const core::ChildEnd& end);

// Shows the box from a child process and waits for it.
BoxReply show_box_in_child(const SDL_MessageBoxData& box);

}  // namespace vardoke::app
