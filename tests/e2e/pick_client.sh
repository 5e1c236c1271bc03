#!/usr/bin/env bash
# The clients on the main menu start their own play screen: a replay that taps Pug reaches
# his play screen, cuts him with the scissors, trims him and sticks a ribbon in his tufts;
# Sophie tapped starts client 1. Read from headless tree dumps (the engine's state).
#   bash tests/e2e/pick_client.sh path/to/snip-and-style     (KEEP_WORK=1 keeps the dumps)
set -u

BIN=${1:?usage: pick_client.sh path/to/snip-and-style}

fail() {
  echo "pick_client: FAIL: $*" >&2
  [[ -s ${WORK:-/nonexistent}/app.log ]] && tail -n 10 "$WORK/app.log" >&2
  exit 1
}
command -v python3 >/dev/null || fail "python3 is not installed (scripts/install-deps installs it)"
[[ -x $BIN ]] || fail "no program at $BIN"
WORK=$(mktemp -d)
trap '[[ -n ${KEEP_WORK:-} ]] && echo "work kept in $WORK" >&2 || rm -rf "$WORK"' EXIT
export HOME="$WORK/home"
mkdir -p "$HOME"

# Where the two clients stand on the menu, from the menu itself.
"$BIN" --headless --ticks 1 --dump-tree "$WORK/menu.json" >"$WORK/app.log" 2>&1 || fail "the headless menu failed"

# Sessions: tap a client; for Pug then the scissors across his right tufts, the trimmer along
# his left ones, Next, the ribbons and a tap on his right tufts. Tools stand in the left column.
python3 - "$WORK/menu.json" "$WORK" <<'PY' || fail "cannot write the sessions from the menu's layout"
import json, sys
d = json.load(open(sys.argv[1]))
main = [c for c in d["tree"]["children"] if c["class"] == "Main"][0]
where = {}
for c in main["children"]:
    if c["class"] in ("Client1Figure", "Client2Figure"):
        x, y, w, h = c["bounds"]
        where[c["class"]] = (round(x + w / 2), round(y + h / 2))
assert len(where) == 2, where

def session(figure, styling):
    ev, t = [{"seed": 11}], [2]
    def tap(x, y):
        ev.extend([{"tick": t[0], "type": "move", "x": x, "y": y}, {"tick": t[0], "type": "down", "x": x, "y": y}])
        ev.append({"tick": t[0] + 1, "type": "up", "x": x, "y": y})
        t[0] += 16
    def stroke(a, b, n=20):
        pts = [(round(a[0] + (b[0] - a[0]) * i / n), round(a[1] + (b[1] - a[1]) * i / n)) for i in range(n + 1)]
        ev.extend([{"tick": t[0], "type": "move", "x": pts[0][0], "y": pts[0][1]},
                   {"tick": t[0], "type": "down", "x": pts[0][0], "y": pts[0][1]}])
        for x, y in pts[1:]:
            t[0] += 1
            ev.append({"tick": t[0], "type": "move", "x": x, "y": y})
        ev.append({"tick": t[0] + 1, "type": "up", "x": pts[-1][0], "y": pts[-1][1]})
        t[0] += 21
    tap(*where[figure])
    t[0] += 10
    if styling:
        tap(50, 318); stroke((525, 60), (525, 200))   # scissors
        tap(50, 261); stroke((200, 100), (200, 200))  # trimmer
        tap(680, 446); t[0] += 10                     # next
        tap(50, 223); tap(520, 150)                   # a ribbon
    return "\n".join(json.dumps(e) for e in ev) + "\n"

open(sys.argv[2] + "/pug_fresh.jsonl", "w").write(session("Client2Figure", False))
open(sys.argv[2] + "/pug_styled.jsonl", "w").write(session("Client2Figure", True))
open(sys.argv[2] + "/sophie.jsonl", "w").write(session("Client1Figure", False))
PY

for s in pug_fresh pug_styled sophie; do
  "$BIN" --headless --replay "$WORK/$s.jsonl" --ticks 400 --dump-tree "$WORK/$s.json" >"$WORK/app.log" 2>&1 ||
    fail "the replay $s failed"
done

python3 - "$WORK" <<'PY' || fail "the engine's state after the replays is wrong (above)"
import json, sys
w = sys.argv[1]
eng = {s: json.load(open(f"{w}/{s}.json")).get("engine") for s in ("pug_fresh", "pug_styled", "sophie")}
bad = []
if not eng["sophie"] or eng["sophie"]["client"] != 1: bad.append("tapping Sophie did not start client 1")
fresh, styled = eng["pug_fresh"], eng["pug_styled"]
if not fresh or fresh["client"] != 2 or fresh["scene"] != 1: bad.append("tapping Pug did not start his play screen")
elif not styled or styled["client"] != 2 or styled["scene"] != 2: bad.append("the styled Pug is not in scene 2")
else:
    before = {s["id"]: s["length"] for s in fresh["strands"]}
    shorter = {s["id"]: s["root"][0] for s in styled["strands"] if s["length"] < before[s["id"]] - 5}
    # Strand roots are in head coordinates around the face's middle: the scissors went right,
    # the trimmer left.
    if sum(1 for x in shorter.values() if x > 0) < 3: bad.append(f"the scissors cut too few right tufts: {shorter}")
    if sum(1 for x in shorter.values() if x < 0) < 3: bad.append(f"the trimmer cut too few left tufts: {shorter}")
    if styled["undo"] != 2: bad.append(f"two styling steps, undo holds {styled['undo']}")
    stuck = [r for r in styled["ribbons"] if r["stuckTo"] is not None]
    if len(stuck) != 1: bad.append(f"no ribbon stuck in his tufts: {styled['ribbons']}")
    else:
        owner = [s for s in styled["strands"] if s["id"] == stuck[0]["stuckTo"]]
        if not owner or owner[0]["ribbons"] != 1: bad.append("the ribbon's strand does not count it")
for b in bad: print(b)
sys.exit(1 if bad else 0)
PY
echo "pick_client: ok"
