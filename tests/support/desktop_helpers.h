#pragma once
// Stand-ins for the desktop's helper programs (zenity shows SDL's message box when no X display
// opens, and both zenity and kdialog pick folders), put first on PATH, and the environment of a
// program that has no display: what a test sees never depends on whether the machine has the
// programs or a display.
#include <filesystem>
#include <string>

#include "support/headless_env.h"

namespace vardoke::testkit {

// Script bodies (after "#!/bin/sh") of helpers that fail as the real ones do without a display:
// zenity leaves a Gtk warning on stderr and exits 1 with no answer; kdialog's toolkit aborts.
inline constexpr const char* kZenityWithoutDisplay =
    "echo \"(zenity:$$): Gtk-WARNING **: 12:00:00.000: cannot open display: $DISPLAY\" >&2\nexit 1\n";
inline constexpr const char* kKdialogWithoutDisplay =
    "echo 'qt.qpa.xcb: could not connect to display' >&2\nexit 134\n";

// Writes "zenity" and "kdialog" scripts with these bodies into `folder` and gives the PATH that finds
// them first, then the test's own PATH.
std::string helper_path(const std::filesystem::path& folder, const std::string& zenity_body = kZenityWithoutDisplay,
                        const std::string& kdialog_body = kKdialogWithoutDisplay);

// No X11 or Wayland display can be opened: DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR (where a
// Wayland display is looked for when none is named) are empty.
Env no_display_env();

}  // namespace vardoke::testkit
