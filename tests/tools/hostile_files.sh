#!/usr/bin/env bash
# Every kind of file the programs read, in every hostile form, through the programs that read it. Each
# run must take under 15 seconds of processor time, stay under 300 MB resident, never abort, and end
# with a failure code and a line naming the file, or, where the file is optional, play on. Processor
# time and memory are what a run costs whatever else the machine does (the slowest run, loading the
# system's SoundFont, takes about 4 s); the clock only catches a run that blocks, and its bound of
# 120 s is wide enough for a loaded two-core machine.
# Usage: hostile_files.sh BIN_DIR WORK_DIR [game|save|replay|settings|sound]...  (every kind when none
# is named; ctest runs each kind as a test of its own, side by side)
set -u
bin=$1
work=$2
shift 2
kinds=" ${*:-game save replay settings sound} "
wants() { [[ "$kinds" == *" $1 "* ]]; }
rm -rf "$work"
mkdir -p "$work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VARDOKE_NO_GUI=1
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache"
mkdir -p "$XDG_CONFIG_HOME/vardoke/saves"

game="$work/game"
"$bin/vardoke-mkgame" "$game" >/dev/null || { echo "hostile_files: no synthetic game"; exit 1; }
good="$work/good"
cp -r "$game" "$good"

failures=0
runs=0
cpu_limit=15
clock_limit=120

# Puts the hostile form FORM at PATH; GOOD is the good file the damaged forms start from.
make_form() {
  local form=$1 path=$2 good=$3
  rm -rf "$path"
  case "$form" in
    sparse) truncate -s 2G "$path" ;;
    zero) ln -s /dev/zero "$path" ;;
    fifo) mkfifo "$path" ;;
    folder) mkdir -p "$path/inside" ;;
    loop) ln -s "$(basename "$path")" "$path" ;;
    truncated) head -c "$(($(stat -c %s "$good") / 2))" "$good" >"$path" ;;
    junk) cp "$good" "$path" && head -c 1048576 /dev/urandom >>"$path" ;;
    flipped) cp "$good" "$path" &&
      printf '%0128d' 0 | tr 0 '\377' | dd of="$path" bs=1 seek=$(($(stat -c %s "$good") / 2)) conv=notrunc status=none ;;
    missing) ;;
  esac
}

# check NAME EXPECT NEEDLE -- COMMAND...: EXPECT is "fail" (non-zero, not a signal, NEEDLE in the
# output) or "ok" (exit code 0, or 77 where a tool skips for want of a synthesizer).
check() {
  local name=$1 expect=$2 needle=$3
  shift 4
  runs=$((runs + 1))
  local out="$work/out.txt" rss="$work/rss.txt"
  # The processor-time limit ends a run that spins (SIGXCPU, from the soft limit) however busy the
  # machine is.
  (ulimit -S -t "$cpu_limit" && exec /usr/bin/time -o "$rss" -f '%M %U %S' timeout -s KILL "$clock_limit" "$@") \
    </dev/null >"$out" 2>&1
  local code=$?
  local kb cpu user sys
  read -r kb user sys < <(tail -1 "$rss")
  cpu=$(awk -v u="${user:-0}" -v s="${sys:-0}" -v l="$cpu_limit" 'BEGIN { print (u + s >= l) ? "long" : "short" }')
  local why=""
  if [ "$code" -eq 137 ] || [ "$code" -eq 124 ]; then why="did not end within $clock_limit s"
  elif [ "$cpu" = long ] || [ "$code" -eq 152 ] || grep -q "terminated by signal 24" "$rss"; then
    why="took ${user}s + ${sys}s of processor time (limit $cpu_limit s)"
  elif [ "$code" -gt 128 ] || grep -q "terminated by signal" "$rss"; then why="ended by a signal (code $code)"
  elif [ "${kb:-0}" -gt 300000 ] 2>/dev/null; then why="used ${kb} KB"
  elif [ "$expect" = fail ] && [ "$code" -eq 0 ]; then why="ended with 0"
  elif [ "$expect" = fail ] && ! grep -qF -- "$needle" "$out"; then why="did not name $needle"
  elif [ "$expect" = ok ] && [ "$code" -ne 0 ] && [ "$code" -ne 77 ]; then why="ended with $code"
  fi
  if [ -n "$why" ]; then
    failures=$((failures + 1))
    echo "FAIL $name: $why"
    sed 's/^/    /' "$out" | head -8
  fi
}

sim=("$bin/vardoke-sim" --level 1 --frames 5)
play=(env VARDOKE_UNTHROTTLED=1 "$bin/vardoke" --play --play-frames 5 --profile dos)

if wants game; then
# The game's files: the folder check refuses what is no file or too large; the sim and the game also
# stop on what does not read (the check reads no contents).
for file in FILESA.CUR FILESA.VGA FLINTVAL.EXE; do
  for form in sparse zero fifo folder loop; do
    make_form "$form" "$game/$file" "$good/$file"
    check "$file $form check" fail "$file" -- "$bin/vardoke" --game-dir "$game"
  done
  for form in truncated flipped; do
    # Bytes flipped in the middle of FILESA.CUR land in stored members that carry no check of their
    # own; in the pictures' archive they break a packed member.
    [ "$form" = flipped ] && [ "$file" != FILESA.VGA ] && continue
    make_form "$form" "$game/$file" "$good/$file"
    check "$file $form sim" fail "$game" -- "${sim[@]}" --game-dir "$game"
    check "$file $form play" fail "$game" -- "${play[@]}" --game-dir "$game"
  done
  cp "$good/$file" "$game/$file"
done
fi

if wants save; then
# A save, through the sim's --load, and under VARDOKE_AUTOLOAD, where a fresh level plays instead.
save="$work/quicksave.sav"
"${sim[@]}" --game-dir "$game" --save-at 3 --save "$work/good.sav" >/dev/null 2>&1
savedir="$XDG_CONFIG_HOME/vardoke/saves"
for form in sparse zero fifo folder loop truncated junk; do
  make_form "$form" "$save" "$work/good.sav"
  check "save $form load" fail "$save" -- "${sim[@]}" --game-dir "$game" --load "$save"
  make_form "$form" "$savedir/quicksave.sav" "$work/good.sav"
  check "save $form autoload" ok "" -- env VARDOKE_AUTOLOAD=1 "${play[@]}" --game-dir "$game"
done
rm -rf "$savedir/quicksave.sav"
fi

if wants replay; then
# A replay file, through the sim and the game.
replay="$work/inputs.jsonl"
for form in sparse zero fifo folder loop missing; do
  make_form "$form" "$replay" /dev/null
  check "replay $form sim" fail "$replay" -- "${sim[@]}" --game-dir "$game" --replay "$replay"
  check "replay $form play" fail "$replay" -- "${play[@]}" --game-dir "$game" --replay "$replay"
done
fi

if wants settings; then
# play.json: the folder check plays on; --save-config may not write into a folder in its place.
settings="$XDG_CONFIG_HOME/vardoke/play.json"
printf '{"aspect": "keep"}' >"$work/good.json"
for form in sparse zero fifo folder loop truncated; do
  make_form "$form" "$settings" "$work/good.json"
  check "play.json $form check" ok "" -- "$bin/vardoke" --game-dir "$game"
done
make_form folder "$settings" "$work/good.json"
check "play.json folder save-config" fail "$settings" -- "$bin/vardoke" --game-dir "$game" --save-config
rm -rf "$settings"
fi

if wants sound; then
# A song given to the render tool, and a SoundFont and a font, which are optional.
song="$work/song.mid"
tiny="$work/tiny.mid"
printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\14\0\220\74\100\140\200\74\0\0\377\57\0' >"$tiny"
for form in sparse zero fifo folder loop; do
  make_form "$form" "$song" /dev/null
  check "song $form render" fail "$song" -- "$bin/vardoke" --render-audio "$song" --music-device opl
  check "soundfont $form" ok "" -- "$bin/vardoke" --render-audio "$tiny" --render-audio-secs 0.1 \
    --music-device gm-builtin --soundfont "$song"
  check "font $form" ok "" -- env VARDOKE_FONT="$song" "${play[@]}" --game-dir "$game" --enhanced
done
fi

echo "hostile_files:${kinds% } $runs runs, $failures failed"
[ "$failures" -eq 0 ]
