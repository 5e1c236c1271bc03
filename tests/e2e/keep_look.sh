#!/usr/bin/env bash
# A look kept to finish later survives a restart: a recorded session styles Sophie into the
# decorations, saves her picture and keeps the look from the pause window; a second run of the
# program finds it on the main menu, reopens it, and has the very engine state of the look
# when it was kept (tree dumps) and saves the very same JPEG. The program runs with no dialog
# program on its PATH, so each save goes straight into the pictures folder, within its tick.
#   bash tests/e2e/keep_look.sh path/to/snip-and-style     (KEEP_WORK=1 keeps the files)
set -u

BIN=${1:?usage: keep_look.sh path/to/snip-and-style}
SESSION="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/sessions/scene2_decor.jsonl"

fail() {
  echo "keep_look: FAIL: $*" >&2
  [[ -s ${WORK:-/nonexistent}/app.log ]] && tail -n 10 "$WORK/app.log" >&2
  exit 1
}
command -v python3 >/dev/null || fail "python3 is not installed (scripts/install-deps installs it)"
[[ -x $BIN ]] || fail "no program at $BIN"
[[ -r $SESSION ]] || fail "no recorded session at $SESSION"
WORK=$(mktemp -d)
trap '[[ -n ${KEEP_WORK:-} ]] && echo "work kept in $WORK" >&2 || rm -rf "$WORK"' EXIT
export HOME="$WORK/home"
unset XDG_DATA_HOME
mkdir -p "$HOME" "$WORK/nothing"
PICTURE="$HOME/Pictures/snip-and-style.jpg"
run() { PATH="$WORK/nothing" "$BIN" "$@" >"$WORK/app.log" 2>&1; }

# Where a named object of a dump lies: the centre of the first whose name (or text) matches.
centre() {
  python3 - "$1" "$2" <<'PY'
import json, sys
def walk(n):
    if n["name"] == sys.argv[2] or n.get("text") == sys.argv[2]:
        x, y, w, h = n["bounds"]
        print(round(x + w / 2), round(y + h / 2))
        sys.exit(0)
    for c in n["children"]:
        walk(c)
walk(json.load(open(sys.argv[1]))["tree"])
sys.exit("nothing named " + sys.argv[2])
PY
}
tap() { printf '{"tick":%d,"type":"move","x":%d,"y":%d}\n{"tick":%d,"type":"down","x":%d,"y":%d}\n{"tick":%d,"type":"up","x":%d,"y":%d}\n' \
  "$1" "$2" "$3" "$1" "$2" "$3" "$(($1 + 1))" "$2" "$3"; }

# The styled look, its picture saved once the last sparkles have flown, then the pause window
# open over it.
run --headless --replay "$SESSION" --ticks 340 --dump-tree "$WORK/styled.json" ||
  fail "the recorded session failed"
read -r SX SY < <(centre "$WORK/styled.json" save) || fail "no save button on the play screen"
read -r QX QY < <(centre "$WORK/styled.json" quit) || fail "no pause button on the play screen"
{ cat "$SESSION"; tap 370 "$SX" "$SY"; tap 390 "$QX" "$QY"; } >"$WORK/paused.jsonl"
run --headless --replay "$WORK/paused.jsonl" --ticks 410 --dump-tree "$WORK/paused.json" || fail "saving and pausing failed"
mv "$PICTURE" "$WORK/kept.jpg" 2>/dev/null || fail "the look's picture was not saved"
read -r KX KY < <(centre "$WORK/paused.json" "KEEP FOR LATER") || fail "the pause window offers no KEEP FOR LATER"

# Kept: the program goes back to the menu, which shows the look's card.
{ cat "$WORK/paused.jsonl"; tap 410 "$KX" "$KY"; } >"$WORK/kept.jsonl"
run --headless --replay "$WORK/kept.jsonl" --ticks 430 --dump-tree "$WORK/kept.json" || fail "keeping the look failed"
rm -f "$PICTURE"
grep -q "the look is kept as keptLook0" "$WORK/app.log" || fail "the look was not kept"

# Restarted: the menu has the card; tapping it reopens the look, whose picture is saved again.
run --headless --ticks 3 --dump-tree "$WORK/menu.json" || fail "the menu failed"
read -r CX CY < <(centre "$WORK/menu.json" _keptLook0) || fail "the menu shows no kept look"
{ echo '{"seed": 3}'; tap 5 "$CX" "$CY"; tap 40 "$SX" "$SY"; } >"$WORK/reopen.jsonl"
run --headless --replay "$WORK/reopen.jsonl" --ticks 60 --dump-tree "$WORK/reopened.json" || fail "reopening the look failed"
mv "$PICTURE" "$WORK/reopened.jpg" 2>/dev/null || fail "the reopened look's picture was not saved"

python3 - "$WORK/paused.json" "$WORK/reopened.json" <<'PY' || fail "the reopened look is not the kept one (above)"
import json, sys
kept, back = (json.load(open(p)).get("engine") for p in sys.argv[1:3])
if not kept or not back: sys.exit("no engine state in a dump")
if json.dumps(kept) != json.dumps(back):
    for k in kept:
        if kept[k] != back.get(k): print(k, "kept:", str(kept[k])[:160], "reopened:", str(back.get(k))[:160])
    sys.exit(1)
PY
cmp -s "$WORK/kept.jpg" "$WORK/reopened.jpg" || fail "the reopened look saves another JPEG than the kept one"
echo "keep_look: ok"
