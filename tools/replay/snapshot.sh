#!/usr/bin/env bash
# Replays every recorded session of tests/sessions headless and writes each one's tree dump
# and pictures (at the stage size and at 1080 x 720) into OUT, so a change can be compared
# with the build before it:
#   tools/replay/snapshot.sh build-before/snip-and-style /tmp/before
#   tools/replay/snapshot.sh build/snip-and-style /tmp/after
#   diff -r /tmp/before /tmp/after
set -euo pipefail
BIN=${1:?usage: snapshot.sh path/to/snip-and-style OUT}
OUT=${2:?usage: snapshot.sh path/to/snip-and-style OUT}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$OUT"
# Saving and printing would reach outside the run: a private home keeps them in.
HOME=$(mktemp -d)
export HOME
trap 'rm -rf "$HOME"' EXIT
for session in "$ROOT"/tests/sessions/*.jsonl; do
  name=$(basename "$session" .jsonl)
  "$BIN" --headless --replay "$session" --dump-tree "$OUT/$name.json" \
    --screenshot "$OUT/$name.png" >"$OUT/$name.log" 2>&1
  "$BIN" --headless --replay "$session" --size 1080x720 --screenshot "$OUT/$name-1080.png" \
    >>"$OUT/$name.log" 2>&1
done
"$BIN" --headless --ticks 3 --screenshot "$OUT/menu.png" --dump-tree "$OUT/menu.json" >"$OUT/menu.log" 2>&1
"$BIN" --headless --ticks 3 --size 1080x720 --screenshot "$OUT/menu-1080.png" >>"$OUT/menu.log" 2>&1
echo "snapshot: $(ls "$OUT" | wc -l) files in $OUT"
