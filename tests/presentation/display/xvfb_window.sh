#!/bin/sh
# Runs the window cases on a real X server (Xvfb): the x11 driver, OpenGL, a 1920x1080 display.
# Usage: xvfb_window.sh TEST_PROGRAM [GTEST_FILTER]
# Without xvfb-run the test is skipped (exit 77) on a developer machine and fails in CI.
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
  echo "xvfb test skipped: xvfb-run or xauth not installed (scripts/install-deps installs them)"
  if [ -n "${CI:-}" ]; then exit 1; fi
  exit 77
fi
unset SDL_VIDEODRIVER
# The X server's client libraries (dbus, the GL drivers they load) keep allocations to process exit;
# in the sanitizer tree that reads as a leak of ours. Our own leaks are caught by the dummy-driver tests.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"; export ASAN_OPTIONS
# -noreset: the server otherwise resets when its last client leaves, and a video start in the moment
# after SDL_Quit would find no server.
exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$1" --gtest_filter="${2:-Window.*:VideoFallback.*}"
