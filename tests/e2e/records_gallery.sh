#!/usr/bin/env bash
# The records page of the kit gallery, headless, on a data folder and a stand-in portal
# server of its own (loopback): an achievement is saved where XDG_DATA_HOME says and read
# back by the next run, a local score enters the table on the device, and a global score is
# pushed to the server, which checks its digest, and shows "SUCCESS".
#   bash tests/e2e/records_gallery.sh path/to/snip-and-style
set -u

BIN=${1:?usage: records_gallery.sh path/to/snip-and-style}
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

fail() {
  echo "records_gallery: FAIL: $*" >&2
  if [[ -s ${WORK:-/nonexistent}/app.log ]]; then
    echo "--- program output ---" >&2
    tail -n 20 "$WORK/app.log" >&2
  fi
  exit 1
}

[[ -x $BIN ]] || fail "no program at $BIN"
command -v python3 >/dev/null || fail "python3 is not installed"
SETTINGS="$(dirname "$BIN")/generated/BuildSettings.h"
CONSTANT=$(sed -n 's/^#define SNIP_SCORE_CONSTANT "\(.*\)"$/\1/p' "$SETTINGS")
[[ -n $CONSTANT ]] || fail "no score constant in $SETTINGS"

WORK=$(mktemp -d)
SERVER_PID=
cleanup() {
  [[ -n $SERVER_PID ]] && kill -KILL "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

python3 "$HERE/../support/portal_server.py" "$CONSTANT" >"$WORK/port" 2>"$WORK/server.log" &
SERVER_PID=$!
for _ in $(seq 1 100); do [[ -s $WORK/port ]] && break; sleep 0.05; done
PORT=$(head -n 1 "$WORK/port")
[[ -n $PORT ]] || fail "the portal server did not start"
PORTAL="http://127.0.0.1:$PORT/ok"
export XDG_DATA_HOME="$WORK/data"
STORE="$XDG_DATA_HOME/snip-and-style"
run() { "$BIN" --headless --gallery records --portal-url "$PORTAL" "$@" >"$WORK/app.log" 2>&1; }

run --dump-tree "$WORK/tree.json" || fail "the records page did not run headless"
source "$(dirname "${BASH_SOURCE[0]}")/lib/buttons.sh"
list_buttons "$WORK/tree.json"
click() {  # tick label
  read -r X Y < <(at "$2")
  [[ -n ${X:-} ]] || fail "no button labelled '$2' on the page"
  printf '{"tick":%d,"type":"move","x":%d,"y":%d}\n{"tick":%d,"type":"down","x":%d,"y":%d}\n{"tick":%d,"type":"up","x":%d,"y":%d}\n' \
    "$1" "$X" "$Y" $(($1 + 1)) "$X" "$Y" $(($1 + 2)) "$X" "$Y"
}
type_name() {  # tick text: keys replace the selected placeholder, then Enter
  local t=$1 s=$2 i
  for ((i = 0; i < ${#s}; i++)); do
    printf '{"tick":%d,"type":"key","code":%d,"char":"%s"}\n' $((t + i)) "$(printf '%d' "'${s:i:1}")" "${s:i:1}"
  done
  printf '{"tick":%d,"type":"key","code":13}\n' $((t + ${#s}))
}
saved() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["_savedData"])' "$STORE/$1.json" 2>/dev/null; }

# An achievement, kept for the next run.
click 1 "Give achievement 1" >"$WORK/ach.jsonl"
run --replay "$WORK/ach.jsonl" --ticks 10 || fail "the page failed giving an achievement"
[[ $(saved ach_snip-and-style) == "0,1,0" ]] || fail "the unlock record holds '$(saved ach_snip-and-style)'"
run --ticks 2 --dump-tree "$WORK/tree2.json" || fail "the page did not start again"
grep -q '"Unlocked: 0 no, 1 yes, 2 no' "$WORK/tree2.json" || fail "the next run does not see the unlock"

# A local score: the placeholder is replaced by typing once the field is editable.
{ click 1 "Local score"; type_name 10 "Ana"; } >"$WORK/local.jsonl"
run --replay "$WORK/local.jsonl" --ticks 20 --dump-tree "$WORK/local.json" || fail "the page failed on a local score"
[[ $(saved s_snip-and-style) == Ana,50,Anonymous,0* ]] || fail "the local table holds '$(saved s_snip-and-style)'"
grep -q '"1. Ana 50' "$WORK/local.json" || fail "the local table is not on screen"

# A global score: pushed, checked by the server, recorded.
{ click 1 "Global score"; type_name 10 "Zoe"; } >"$WORK/global.jsonl"
run --replay "$WORK/global.jsonl" --ticks 20 --dump-tree "$WORK/global.json" || fail "the page failed on a global score"
grep -q '"text": *"SUCCESS"' "$WORK/global.json" || fail "no SUCCESS dialog after the push (server: $(tail -n 3 "$WORK/server.log"))"

# The server down: the push ends in the input/output error dialog, and the run still ends.
kill -KILL "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null; SERVER_PID=
run --replay "$WORK/global.jsonl" --ticks 20 --dump-tree "$WORK/down.json" || fail "the page failed with the server down"
grep -q '"text": *"ERROR"' "$WORK/down.json" || fail "no ERROR dialog with the server down"
echo "records_gallery: OK"
