#!/bin/sh
# The WOFF converter reproduces the shipped face byte for byte from the package's file, and refuses a
# damaged one. Usage: check_woff_to_ttf.sh SOURCE_DIR WORK_DIR
set -u
src=$1
work=$2
if ! command -v python3 >/dev/null 2>&1; then
  echo "woff test skipped: python3 not installed"
  if [ -n "${CI:-}" ]; then exit 1; fi
  exit 77
fi
mkdir -p "$work"
python3 "$src/tools/woff_to_ttf.py" "$src/tests/tools/woff/freckle-face-latin-400-normal.woff" "$work/face.ttf" || exit 1
cmp "$work/face.ttf" "$src/assets/fonts/FreckleFace-Regular.ttf" || { echo "converted face differs"; exit 1; }
# A file cut short must be refused, with a reason and no output file.
head -c 30000 "$src/tests/tools/woff/freckle-face-latin-400-normal.woff" > "$work/cut.woff"
rm -f "$work/cut.ttf"
if python3 "$src/tools/woff_to_ttf.py" "$work/cut.woff" "$work/cut.ttf" 2>"$work/cut.err"; then
  echo "a cut file was accepted"; exit 1
fi
grep -q "woff_to_ttf: .*header length" "$work/cut.err" || { cat "$work/cut.err"; exit 1; }
[ ! -e "$work/cut.ttf" ] || { echo "output written for a refused file"; exit 1; }
echo "woff_to_ttf: ok"
