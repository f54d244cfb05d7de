#!/bin/sh
# Real keys on a real X server: Xvfb runs the game in a window and xdotool presses the keys.
# Usage: xvfb_keys.sh VARDOKE VARDOKE_SIM VARDOKE_MKGAME CASE
# CASE: move | rebind | cheat | quicksave | record | title
# Without xvfb-run, xauth or xdotool the test is skipped (exit 77) on a developer machine and fails in CI.
set -u
# The X server's client libraries (dbus, the GL drivers they load) keep allocations to process exit;
# in the sanitizer tree that reads as a leak of ours. Our own leaks are caught by the dummy-driver tests.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"; export ASAN_OPTIONS
for tool in xvfb-run xauth xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "xvfb key test skipped: $tool not installed (scripts/install-deps installs it)"
    if [ -n "${CI:-}" ]; then exit 1; fi
    exit 77
  fi
done
if [ -z "${VARDOKE_XVFB_INNER:-}" ]; then
  unset SDL_VIDEODRIVER
  VARDOKE_XVFB_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh "$0" "$@"
fi

vardoke=$1 sim=$2 mkgame=$3 case=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$mkgame" "$work/game" >/dev/null || exit 1
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" VARDOKE_NO_GUI=1 SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_CONFIG_HOME/vardoke"

fail() { echo "FAIL: $*"; exit 1; }
field() { sed -n "$2p" "$1" | sed 's/.*"'"$3"'":\(-*[0-9]*\).*/\1/'; }

# Starts the game unpaced for a number of frames, waits for its window and gives it the focus.
start() {
  frames=$1; shift
  VARDOKE_UNTHROTTLED=1 "$vardoke" --game-dir "$work/game" --play --level 1 --window 320x200 --profile dos \
    --play-frames "$frames" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name Vardoke | head -n 1)
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
# Waits until the level has written at least n trace lines (the loading screen before it drops keys).
wait_lines() {
  tries=0
  while [ "$( { wc -l <"$1"; } 2>/dev/null || echo 0)" -lt "$2" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 3000 ] || fail "the level did not reach frame $2"
    kill -0 "$pid" 2>/dev/null || fail "the game ended before frame $2"
    sleep 0.02
  done
}
finish() { wait "$pid"; code=$?; xdotool keyup Right l 2>/dev/null; return $code; }

# How far the player went to the right between the first and the last trace line.
moved() { echo $(( $(field "$1" '$' player_x) - $(field "$1" 1 player_x) )); }

case "$case" in
  move)
    start 1500 --no-config --trace "$work/t.jsonl"
    xdotool keydown Right
    finish || fail "exit code $?"
    [ "$(moved "$work/t.jsonl")" -gt 20 ] || fail "Right did not move the player: $(moved "$work/t.jsonl")"
    ;;
  rebind)
    printf '{"key_right": "L"}\n' >"$XDG_CONFIG_HOME/vardoke/play.json"
    start 1500 --trace "$work/right.jsonl"
    xdotool keydown Right
    finish || fail "exit code $?"
    [ "$(moved "$work/right.jsonl")" -eq 0 ] || fail "Right still moves: $(moved "$work/right.jsonl")"
    start 1500 --trace "$work/l.jsonl"
    xdotool keydown l
    finish || fail "exit code $?"
    [ "$(moved "$work/l.jsonl")" -gt 20 ] || fail "L does not move: $(moved "$work/l.jsonl")"
    ;;
  cheat)
    start 20000 --no-config --cheats --god --trace "$work/t.jsonl"
    wait_lines "$work/t.jsonl" 1
    xdotool key F7
    xdotool key 4
    wait_lines "$work/t.jsonl" 20
    xdotool key Escape  # pauses under the pause menu
    xdotool key Escape  # Back on the pause screen closes it: the run goes on
    xdotool key F10 Right Return  # "Exit game?" answered Yes
    finish
    [ $? -eq 0 ] || fail "Exit Game did not end the run"
    # Played out to its last frame, the run would also end with 0: the key must have ended it.
    [ "$(wc -l <"$work/t.jsonl")" -lt 20000 ] || fail "F10 did not end the run"
    grep -q "^cheat: granted EXTRA LIFE$" "$work/out" || fail "no grant: $(cat "$work/out")"
    ;;
  quicksave)
    start 20000 --god --trace "$work/t.jsonl"
    xdotool keydown Right
    wait_lines "$work/t.jsonl" 100
    xdotool key F6
    wait_lines "$work/t.jsonl" 120
    xdotool keyup Right  # a held key repeats into the menu
    xdotool key F10 Right Return
    finish
    [ "$(wc -l <"$work/t.jsonl")" -lt 20000 ] || fail "F10 did not end the run"
    save="$XDG_CONFIG_HOME/vardoke/saves/quicksave.sav"
    grep -q "^save: game written to $save$" "$work/err" || fail "no save line: $(cat "$work/err")"
    [ -s "$save" ] || fail "no save file"
    VARDOKE_AUTOLOAD=1 SDL_VIDEODRIVER=dummy VARDOKE_UNTHROTTLED=1 "$vardoke" --game-dir "$work/game" --play \
      --play-frames 1 --trace "$work/resumed.jsonl" >/dev/null 2>&1 || fail "autoload run failed"
    # By the save the player has walked on, often into the next screens or a cave.
    start_x=$(field "$work/t.jsonl" 1 player_x) start_screen=$(field "$work/t.jsonl" 1 screen)
    resumed_x=$(field "$work/resumed.jsonl" 1 player_x) resumed_screen=$(field "$work/resumed.jsonl" 1 screen)
    [ "$resumed_screen" -ne "$start_screen" ] || [ "$resumed_x" -gt "$start_x" ] ||
      fail "the save was not resumed: screen $resumed_screen x $resumed_x"
    ;;
  record)
    start 1000 --no-config --record-inputs "$work/inputs.jsonl" --trace "$work/recorded.jsonl"
    wait_lines "$work/recorded.jsonl" 1
    xdotool keydown Right
    wait_lines "$work/recorded.jsonl" 200
    xdotool key Up
    wait_lines "$work/recorded.jsonl" 300
    xdotool keyup Right
    finish
    code=$?
    # Where the player stops depends on when the keys arrive; standing among monsters can lose the
    # game before the frame limit, which ends the run with 1. The recording is good either way.
    if [ "$code" -ne 0 ]; then
      [ "$code" -eq 1 ] && [ "$(field "$work/recorded.jsonl" '$' lives)" -lt 0 ] || fail "exit code $code: $(tail -3 "$work/err")"
    fi
    [ -s "$work/inputs.jsonl" ] || fail "nothing recorded"
    SDL_VIDEODRIVER=dummy VARDOKE_UNTHROTTLED=1 "$vardoke" --game-dir "$work/game" --no-config --play --level 1 \
      --replay "$work/inputs.jsonl" --trace "$work/windowed.jsonl" >/dev/null 2>&1 || fail "replay failed"
    "$sim" --game-dir "$work/game" --level 1 --replay "$work/inputs.jsonl" --trace "$work/headless.jsonl" \
      >/dev/null 2>&1 || fail "sim replay failed"
    cmp -s "$work/windowed.jsonl" "$work/headless.jsonl" || fail "the runners differ"
    lines=$(wc -l <"$work/windowed.jsonl")
    head -n "$lines" "$work/recorded.jsonl" | cmp -s - "$work/windowed.jsonl" || fail "the replay left the recording"
    ;;
  title)
    # A plain start: the intro, Escape straight to the main menu, Return on Start Game.
    "$vardoke" --game-dir "$work/game" --play --window 320x200 --profile dos --no-config --trace "$work/t.jsonl" \
      >"$work/out" 2>"$work/err" &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --name Vardoke | head -n 1)
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    xdotool key Escape Return
    wait_lines "$work/t.jsonl" 1
    xdotool key F10 Right Return
    finish || fail "exit code $?"
    grep -q "^game: level 1 (internal 1)$" "$work/err" || fail "no level 1: $(cat "$work/err")"
    ;;
  *) fail "unknown case $case" ;;
esac
echo "ok: $case"
