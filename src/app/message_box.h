#pragma once
// A message box shown from a child process of its own (core/child_run.h), so that it goes with the
// program however the program ends, and what became of it: answered, closed from its window, or not
// shown at all.
//
// "Closed" and "not shown" both come back from SDL as success with no button when the box ran through
// a helper program (SDL shows its own X11 box when an X display opens, else zenity): zenity closed
// from its window and zenity that could not open a display both exit 1 with no answer, and both may
// leave Gtk warnings on stderr. What tells them apart is whether a display could be opened at all, so
// the child finds that out first, through SDL's own X11 and Wayland video drivers, and shows no box
// without one. A box whose helper failed to start is one SDL reports as an error: not shown either.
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

// Whether a display a box can be shown on opens: SDL's X11 or Wayland video starts.
bool box_display_opens();

// Shows the box from a child process and waits for it; the child first asks `display_opens`.
BoxReply show_box_in_child_if(const SDL_MessageBoxData& box, bool (*display_opens)());

// The same, asking `box_display_opens`.
BoxReply show_box_in_child(const SDL_MessageBoxData& box);

}  // namespace vardoke::app
