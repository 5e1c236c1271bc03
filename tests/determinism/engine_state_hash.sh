#!/usr/bin/env bash
# The recorded session of every tool, replayed headless, leaves the engine in exactly the
# state it always has: the hash of the dump's "engine" part (strands, ribbons, tool, mood,
# undo) is pinned here. Any change to what a tool does, to the random draws or to their
# order changes it.
#   bash tests/determinism/engine_state_hash.sh path/to/snip-and-style
set -u

EXPECTED=662a0a3d63f8672f07edc1b702dc50d6324b1238f6da5ddeb0cbe5580d2b1a8d

BIN=${1:?usage: engine_state_hash.sh path/to/snip-and-style}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SESSION="$ROOT/tests/sessions/all_tools.jsonl"

fail() {
  echo "engine_state_hash: FAIL: $*" >&2
  exit 1
}
command -v python3 >/dev/null || fail "python3 is not installed (scripts/install-deps installs it)"
[[ -x $BIN ]] || fail "no program at $BIN"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The session saves and prints: a private home keeps that inside the test.
export HOME="$WORK/home"
mkdir -p "$HOME"

"$BIN" --headless --replay "$SESSION" --dump-tree "$WORK/dump.json" >"$WORK/app.log" 2>&1 ||
  { tail -n 10 "$WORK/app.log" >&2; fail "the replay failed"; }

# The engine part in one canonical form (keys in the dump's order, no spaces), hashed.
actual=$(python3 - "$WORK/dump.json" <<'PY'
import hashlib, json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
if "engine" not in doc:
    sys.exit("the dump has no engine part: the session did not end on the play screen")
text = json.dumps(doc["engine"], separators=(",", ":"), ensure_ascii=False)
print(hashlib.sha256(text.encode("utf-8")).hexdigest())
PY
) || fail "cannot hash the engine's state"

if [[ $actual != "$EXPECTED" ]]; then
  cat >&2 <<MSG
engine_state_hash: FAIL: the engine's state after tests/sessions/all_tools.jsonl changed
  expected $EXPECTED
  got      $actual
To see what changed, replay the sessions with the build before the change and with this one,
and compare the engine parts of the dumps:
  tools/replay/snapshot.sh path/to/build-before/snip-and-style /tmp/before
  tools/replay/snapshot.sh $BIN /tmp/after
  diff /tmp/before/all_tools.json /tmp/after/all_tools.json
If the change is meant (a tool was changed on purpose), put the new hash in $0.
MSG
  exit 1
fi
echo "engine_state_hash: the engine's state matches ($actual)"
