#!/usr/bin/env bash
# A recorded play session replays headless to the same state every time: two runs with the
# same seed write byte-identical tree dumps (the engine's strands and ribbons included) and
# pictures, and another seed plays differently.
#   bash tests/e2e/replay_determinism.sh path/to/snip-and-style
set -u

BIN=${1:?usage: replay_determinism.sh path/to/snip-and-style}

fail() {
  echo "replay_determinism: FAIL: $*" >&2
  [[ -s ${WORK:-/nonexistent}/app.log ]] && tail -n 10 "$WORK/app.log" >&2
  exit 1
}
command -v python3 >/dev/null || fail "python3 is not installed (scripts/install-deps installs it)"
[[ -x $BIN ]] || fail "no program at $BIN"
LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")/lib" && pwd)
WORK=$(mktemp -d)
trap '[[ -n ${KEEP_WORK:-} ]] && echo "work kept in $WORK" >&2 || rm -rf "$WORK"' EXIT
# Saving would open a dialog or write into the pictures folder: neither belongs in this test.
export HOME="$WORK/home"
mkdir -p "$HOME"

# Where the palettes are, from the play screen itself.
printf '{"tick":2,"type":"down","x":610,"y":340}\n{"tick":3,"type":"up","x":610,"y":340}\n' >"$WORK/play.jsonl"
"$BIN" --headless --replay "$WORK/play.jsonl" --ticks 10 --dump-tree "$WORK/layout.json" >"$WORK/app.log" 2>&1 ||
  fail "the headless play screen failed"

# The session: Play, a scissors cut, a comb stroke, a dye spray, the blower, then scene 2 with
# a ribbon and sparkles. Cuttings, dye and sparkles all draw on the random source.
python3 - "$LIB" "$WORK/layout.json" >"$WORK/session.jsonl" <<'EOF' || fail "cannot write the session from the play screen's layout"
import sys
sys.path.insert(0, sys.argv[1])
from session import Session, centre, engine_of, tools_of
engine = engine_of(sys.argv[2])
tools = tools_of(engine)
swatch = centre([c for c in engine["children"] if c["class"] == "ToolColor"][5])
nxt = centre([c for c in engine["children"] if c["name"] == "_nextBtn"][0])
s = Session()
s.click((610, 340), 20)
for name, path in (("scissors", [(150 + 30 * i, 330) for i in range(14)]),
                   ("comb", [(250 + 15 * i, 120 + 10 * i) for i in range(12)]),
                   ("blower", [(300, 200), (320, 210), (340, 220), (360, 230), (380, 240)])):
    s.click(tools[name], 20)
    s.stroke(path)
s.click(swatch, 20)
s.stroke([(330, 160), (335, 165), (340, 170), (345, 175), (350, 180), (355, 185)])
s.click(nxt, 30)
s.write(7)
EOF

# Scene 2's tools, from a replay of the same session to its end.
"$BIN" --headless --replay "$WORK/session.jsonl" --dump-tree "$WORK/scene2.json" >>"$WORK/app.log" 2>&1 ||
  fail "the session does not replay"
python3 - "$WORK/scene2.json" "$WORK/session.jsonl" >>"$WORK/session.jsonl" <<'EOF' || fail "scene 2 has no ribbons or sparkler"
import json, sys
d = json.load(open(sys.argv[1]))
main = [c for c in d["tree"]["children"] if c["class"] == "Main"][0]
engine = [c for c in main["children"] if c["name"] == "_gameEngine"][0]
def centre(n):
    x, y, w, h = n["bounds"]
    return round(x + w / 2), round(y + h / 2)
tools = {c["fields"]["_type"]: centre(c) for c in engine["children"] if c["class"] == "Tool"}
tick = json.loads(open(sys.argv[2]).readlines()[-1])["tick"] + 30
def ev(kind, p):
    print(json.dumps({"tick": tick, "type": kind, "x": p[0], "y": p[1]}, separators=(",", ":")))
for name, points in (("ribbons", [(300, 150)]), ("sparkler", [(280 + 10 * i, 100 + 8 * i) for i in range(10)])):
    ev("move", tools[name]); ev("down", tools[name]); tick += 1; ev("up", tools[name]); tick += 20
    ev("move", points[0]); ev("down", points[0])
    for p in points[1:]:
        tick += 1; ev("move", p)
    tick += 2; ev("up", points[-1]); tick += 20
EOF

run() { # name [options...]
  local name=$1
  shift
  "$BIN" --headless --replay "$WORK/session.jsonl" --ticks 600 --dump-tree "$WORK/$name.json" \
    --screenshot "$WORK/$name.png" "$@" >>"$WORK/app.log" 2>&1 || fail "the replay ($name) failed"
}
run first
run second
grep -q '"engine"' "$WORK/first.json" || fail "the dump holds no engine state"
cmp -s "$WORK/first.json" "$WORK/second.json" ||
  fail "two replays with the same seed wrote different dumps: $(diff "$WORK/first.json" "$WORK/second.json" | head -n 6)"
cmp -s "$WORK/first.png" "$WORK/second.png" || fail "two replays with the same seed drew different pictures"

python3 - "$WORK/first.json" <<'EOF' || fail "the session did not play as written"
import json, sys
e = json.load(open(sys.argv[1]))["engine"]
assert e["scene"] == 2, f"scene {e['scene']}"
assert len(e["ribbons"]) == 1, f"{len(e['ribbons'])} ribbons"
assert e["undo"] >= 3, f"{e['undo']} undo steps"  # the cut, the blow and the dye change the hair for sure
EOF

run other --seed 8
cmp -s "$WORK/first.json" "$WORK/other.json" && fail "another seed played the very same session"

echo "replay_determinism: ok ($(wc -l <"$WORK/session.jsonl") lines replayed twice to the same dump and picture)"
