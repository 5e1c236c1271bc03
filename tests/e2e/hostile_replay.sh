#!/usr/bin/env bash
# Recordings are files people share, so a hostile one must not hurt: strokes of the
# scissors, the trimmer and the cleaner to coordinates far beyond the stage (1e8, 1e308)
# replay within a memory limit and end normally, and ticks beyond the limit are refused as
# malformed lines instead of running for days (or wrapping the end tick to 0).
#   bash tests/e2e/hostile_replay.sh path/to/snip-and-style
set -u

BIN=${1:?usage: hostile_replay.sh path/to/snip-and-style}

fail() {
  echo "hostile_replay: FAIL: $*" >&2
  [[ -s ${WORK:-/nonexistent}/app.log ]] && tail -n 10 "$WORK/app.log" >&2
  exit 1
}
command -v python3 >/dev/null || fail "python3 is not installed (scripts/install-deps installs it)"
[[ -x $BIN ]] || fail "no program at $BIN"
LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")/lib" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK/home"
mkdir -p "$HOME"
# 3 GB of address space is ample for the game, and far from what an unbounded trail takes;
# every run below is under it, so a fault here ends in bad_alloc, not in a swapping machine.
ulimit -v 3000000

printf '{"tick":2,"type":"down","x":610,"y":340}\n{"tick":3,"type":"up","x":610,"y":340}\n' >"$WORK/play.jsonl"
"$BIN" --headless --replay "$WORK/play.jsonl" --ticks 10 --dump-tree "$WORK/layout.json" >"$WORK/app.log" 2>&1 ||
  fail "the headless play screen failed"

python3 - "$LIB" "$WORK/layout.json" >"$WORK/far.jsonl" <<'EOF' || fail "cannot write the session from the play screen's layout"
import sys
sys.path.insert(0, sys.argv[1])
from session import Session, centre, engine_of, tools_of
engine = engine_of(sys.argv[2])
tools = tools_of(engine)
nxt = centre([c for c in engine["children"] if c["name"] == "_nextBtn"][0])
s = Session(step=3)
far = [(300, 200), (1e8, 200), (1e8, 1e8), (-1e308, 1e308), (1e308, -1e308), (320, 210)]
s.click((610, 340), 20)
for name in ("scissors", "trimmer"):
    s.click(tools[name], 20)
    s.stroke(far)
s.click(nxt, 30)
s.ev("move", 100, 100)
s.write(3)
EOF

# The cleaner is on scene 2: its place comes from a replay of the session so far.
timeout 120 "$BIN" --headless --replay "$WORK/far.jsonl" --dump-tree "$WORK/scene2.json" >>"$WORK/app.log" 2>&1 ||
  fail "the far strokes of scene 1 do not replay"
python3 - "$WORK/scene2.json" "$WORK/far.jsonl" >>"$WORK/far.jsonl" <<'EOF' || fail "scene 2 has no cleaner"
import json, sys
d = json.load(open(sys.argv[1]))
main = [c for c in d["tree"]["children"] if c["class"] == "Main"][0]
engine = [c for c in main["children"] if c["name"] == "_gameEngine"][0]
x, y, w, h = [c for c in engine["children"] if c["class"] == "Tool" and c["fields"]["_type"] == "cleaner"][0]["bounds"]
tick = json.loads(open(sys.argv[2]).readlines()[-1])["tick"] + 5
def ev(kind, x, y):
    print(json.dumps({"tick": tick, "type": kind, "x": x, "y": y}, separators=(",", ":")))
ev("move", x + w / 2, y + h / 2); ev("down", x + w / 2, y + h / 2); tick += 1; ev("up", x + w / 2, y + h / 2)
tick += 20
ev("move", 300, 200); ev("down", 300, 200)
for p in ((1e308, 200), (-1e308, -1e308), (5e9, 1e308)):
    tick += 2; ev("move", *p)
tick += 2; ev("up", 5e9, 1e308)
EOF

timeout 120 "$BIN" --headless --replay "$WORK/far.jsonl" --dump-tree "$WORK/far.json" >>"$WORK/app.log" 2>&1 ||
  fail "strokes far off the stage did not replay within 3 GB and 120 s (exit $?)"
python3 - "$WORK/far.json" <<'EOF' || fail "the far strokes did not play as written"
import json, sys
e = json.load(open(sys.argv[1]))["engine"]
assert e["scene"] == 2 and e["tool"] == "cleaner", (e["scene"], e["tool"])
assert not e["inAction"]
EOF

# Ticks beyond four hours of play are malformed lines (exit 2, the line named).
for tick in 432001 1000000000000 18446744073709551615; do
  printf '{"tick":1,"type":"move","x":1,"y":1}\n{"tick":%s,"type":"move","x":1,"y":1}\n' "$tick" >"$WORK/late.jsonl"
  timeout 20 "$BIN" --headless --replay "$WORK/late.jsonl" >"$WORK/late.log" 2>&1
  code=$?
  [[ $code -eq 2 ]] || fail "a tick of $tick gave exit $code, not 2"
  grep -q 'late.jsonl line 2: "tick" must be at most 432000' "$WORK/late.log" ||
    fail "a tick of $tick was not named: $(cat "$WORK/late.log")"
done
echo "hostile_replay: ok (far strokes within 3 GB, late ticks refused)"
