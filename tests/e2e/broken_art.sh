#!/usr/bin/env bash
# Artwork the game needs but lacks stops it at start, before the first screen, with one
# message naming the file and the symbol (not at the first save, with the look lost); an
# artwork entry that is not a regular file (a folder, a pipe, a dangling link) is an error
# naming it, not a file skipped in silence.
#   bash tests/e2e/broken_art.sh path/to/snip-and-style
set -u

BIN=${1:?usage: broken_art.sh path/to/snip-and-style}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)

fail() {
  echo "broken_art: FAIL: $*" >&2
  exit 1
}
[[ -x $BIN ]] || fail "no program at $BIN"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK/home"
mkdir -p "$HOME"

fresh_assets() {
  rm -rf "$WORK/assets"
  mkdir -p "$WORK/assets"
  cp -r "$ROOT/assets/art" "$WORK/assets/art"
  ln -s "$ROOT/assets/sounds" "$WORK/assets/sounds"
}
run() {
  SNIP_ASSETS_DIR="$WORK/assets" timeout 60 "$BIN" --headless --ticks 3 >"$WORK/out.log" 2>&1
}

# Each symbol that the game makes only late in a session, taken out of its file in turn.
for case in screens.svg:WatermarkClip effects.svg:SprayFxClip effects.svg:SparkleFxClip hair.svg:HairClip; do
  file=${case%%:*} symbol=${case##*:}
  fresh_assets
  sed -i "s/id=\"$symbol\"/id=\"${symbol}Gone\"/" "$WORK/assets/art/$file"
  grep -q "id=\"${symbol}Gone\"" "$WORK/assets/art/$file" || fail "$symbol is not in $file"
  run
  code=$?
  [[ $code -eq 1 ]] || fail "without $symbol the game exited with $code, not 1 at start"
  grep -q "art/$file: no symbol $symbol " "$WORK/out.log" || fail "without $symbol: $(cat "$WORK/out.log")"
  [[ $(grep -c . "$WORK/out.log") -le 2 ]] || fail "without $symbol the game said more than its message: $(cat "$WORK/out.log")"
done

# Entries under an artwork name that are not files to read.
for kind in folder pipe link; do
  fresh_assets
  case $kind in
    folder) mkdir "$WORK/assets/art/extra.svg" ;;
    pipe) mkfifo "$WORK/assets/art/extra.svg" ;;
    link) ln -s "$WORK/nowhere.svg" "$WORK/assets/art/extra.svg" ;;
  esac
  run
  code=$?
  [[ $code -eq 1 ]] || fail "an artwork $kind gave exit $code, not 1"
  grep -q "art/extra.svg: not a regular file" "$WORK/out.log" || fail "an artwork $kind was not named: $(cat "$WORK/out.log")"
done

fresh_assets
run || fail "the intact artwork does not start: $(cat "$WORK/out.log")"
echo "broken_art: ok (missing symbols and odd files stop the game at start, named)"
