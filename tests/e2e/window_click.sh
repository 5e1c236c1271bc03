#!/usr/bin/env bash
# The real program in a real window under Xvfb: it must open its window, react to an X
# click on the main menu's Play button, close cleanly on SIGTERM (exit 0), and its recording of
# the session must replay headless to the same display tree.
#   bash tests/e2e/window_click.sh path/to/snip-and-style
set -u

BIN=${1:?usage: window_click.sh path/to/snip-and-style}
TITLE="Snip & Style"
# The main menu's Play button (right edge at x 685, top at y 315, 150 x 50), in stage coordinates.
BUTTON_X=610
BUTTON_Y=340

fail() {
  echo "window_click: FAIL: $*" >&2
  if [[ -s ${WORK:-/nonexistent}/app.log ]]; then
    echo "--- program output ---" >&2
    tail -n 20 "$WORK/app.log" >&2
  fi
  exit 1
}

for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done
[[ -x $BIN ]] || fail "no program at $BIN"

WORK=$(mktemp -d)
XVFB_PID=
APP_PID=
cleanup() {
  [[ -n $APP_PID ]] && kill -KILL "$APP_PID" 2>/dev/null
  [[ -n $XVFB_PID ]] && kill -TERM "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# --- an X server of our own on a free display number -------------------------------------
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
start_xvfb || fail "could not start Xvfb (see $WORK/xvfb.log)"

# --- the program in its window -------------------------------------------------------------
"$BIN" --seed 7 --record "$WORK/session.jsonl" --dump-tree "$WORK/window.json" >"$WORK/app.log" 2>&1 &
APP_PID=$!

WID=$(timeout 10 xdotool search --sync --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n 1)
[[ -n $WID ]] || fail "no window titled '$TITLE' appeared within 10 s"
eval "$(xdotool getwindowgeometry --shell "$WID")"
[[ ${WIDTH:-0} -gt 0 && ${HEIGHT:-0} -gt 0 ]] || fail "cannot read the window's size"

# Wait for the opening animation to settle, so any later change is the click's doing.
wait_still "$WORK/before.png" "before the click"

# The stage is stretched to the window, so the button sits at the same fraction of it.
CLICK_X=$((BUTTON_X * WIDTH / 720))
CLICK_Y=$((BUTTON_Y * HEIGHT / 480))
xdotool mousemove --window "$WID" "$CLICK_X" "$CLICK_Y" click 1 || fail "xdotool could not click"

changed=0
for _ in $(seq 50); do
  sleep 0.1
  shot "$WORK/after.png"
  px=$(diff_pixels "$WORK/before.png" "$WORK/after.png")
  if [[ $px -gt 500 ]]; then
    changed=$px
    break
  fi
done
[[ $changed -gt 0 ]] || fail "the picture did not change after clicking the button at ($CLICK_X, $CLICK_Y)"

wait_still "$WORK/final.png" "after the click"

# --- a clean close ---------------------------------------------------------------------------
kill -TERM "$APP_PID"
for _ in $(seq 100); do
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end within 5 s of SIGTERM"
wait "$APP_PID"
rc=$?
APP_PID=
[[ $rc -eq 0 ]] || fail "the program exited with $rc after SIGTERM, not 0"

# --- the recording replays headless to the same tree -----------------------------------------
grep -q '"type":"down"' "$WORK/session.jsonl" || fail "the recording has no pointer press"
[[ -s $WORK/window.json ]] || fail "the window session wrote no tree dump"
ticks=$(sed -n 's/^ *"tick": *\([0-9]*\).*/\1/p' "$WORK/window.json" | head -n 1)
[[ -n $ticks ]] || fail "the tree dump has no tick count"
"$BIN" --headless --replay "$WORK/session.jsonl" --ticks "$ticks" --dump-tree "$WORK/replayed.json" \
  --screenshot "$WORK/replayed.png" --size "${WIDTH}x${HEIGHT}" >>"$WORK/app.log" 2>&1 || fail "the headless replay failed"
cmp -s "$WORK/window.json" "$WORK/replayed.json" ||
  fail "replaying the recording headless gave another tree: $(diff "$WORK/window.json" "$WORK/replayed.json" | head -n 6)"

# The same pixels too: the window's last frame (drawn piecemeal from dirty rectangles)
# against one full headless render of the replayed session.
px=$(diff_pixels "$WORK/final.png" "$WORK/replayed.png" 1%)
[[ $px -ge 0 && $px -le 50 ]] || fail "the replayed screenshot differs from the window in $px pixels"

echo "window_click: ok (click changed $changed pixels; $ticks ticks replayed to the same tree and pixels, $px off)"
