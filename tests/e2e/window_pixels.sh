#!/usr/bin/env bash
# The pixels that reach a real window under Xvfb are the renderer's, on each way to the
# screen: after a comb stroke (frames that redraw parts of the screen only) and after a


#   bash tests/e2e/window_pixels.sh path/to/snip-and-style
set -u

BIN=${1:?usage: window_pixels.sh path/to/snip-and-style}
TITLE="Snip & Style"

fail() {
  echo "window_pixels: FAIL${PATH_NAME:+ ($PATH_NAME)}: $*" >&2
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
  [[ -n ${KEEP_WORK:-} ]] && echo "work kept in $WORK" >&2 || rm -rf "$WORK"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
start_xvfb || fail "could not start Xvfb (see $WORK/xvfb.log)"

# Play, the comb (the seventh tool, at 50 433), then a stroke across the head.
{
  echo '{"seed":5}'
  echo '{"tick":2,"type":"down","x":610,"y":340}'
  echo '{"tick":3,"type":"up","x":610,"y":340}'
  echo '{"tick":28,"type":"down","x":50,"y":433}'
  echo '{"tick":29,"type":"up","x":50,"y":433}'
  echo '{"tick":44,"type":"down","x":230,"y":150}'
  for i in $(seq 1 20); do echo "{\"tick\":$((44 + i)),\"type\":\"move\",\"x\":$((230 + 12 * i)),\"y\":$((150 + 4 * i))}"; done
  echo '{"tick":65,"type":"up","x":470,"y":230}'
} >"$WORK/stroke.jsonl"

# Compares a screenshot of the window with a headless render at the window's size of the
# session up to the tick it shows now (the picture is still, so a later tick is the same).
# The window's frames are drawn in parts (the redrawn areas, the bands of a whole redraw),
# which agree with one drawing of the whole only within Cairo's rounding along the parts'
# edges: some pixels a level or two off, a handful more.
same_as_headless() {
  local what=$1 w h ticks px
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  w=$WIDTH
  h=$HEIGHT
  wait_still "$WORK/window.png" "$what"
  ticks=$(($(wc -l <"$WORK/stroke.jsonl") + 200))
  "$BIN" --headless --replay "$WORK/stroke.jsonl" --ticks "$ticks" --size "${w}x${h}" \
    --screenshot "$WORK/headless.png" >>"$WORK/app.log" 2>&1 || fail "the headless render failed"
  px=$(diff_pixels "$WORK/window.png" "$WORK/headless.png" 1%)
  [[ $px -ge 0 && $px -le 50 ]] ||
    fail "$what: the window at ${w}x${h} differs from the headless render in $px pixels by over 1 %"
}

# Each way to the screen: the window's surface (forced, and as chosen without a GPU) and,
# where this X server has OpenGL, SDL's OpenGL renderer with its texture.
checked=()
for row in "software|SDL_RENDER_DRIVER=software|window surface" "chosen||" "opengl|SDL_RENDER_DRIVER=opengl|renderer opengl"; do
  IFS='|' read -r PATH_NAME setting expected <<<"$row"
  : >"$WORK/app.log"
  # The real pointer stays off the window, where the replay alone moves the stage's.
  xdotool mousemove 0 0
  env ${setting:+"$setting"} "$BIN" --replay "$WORK/stroke.jsonl" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  WID=$(timeout 10 xdotool search --sync --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n 1)
  if [[ -z $WID ]]; then
    [[ $PATH_NAME == opengl ]] && grep -q "cannot draw into the window" "$WORK/app.log" && {
      echo "window_pixels: no OpenGL on this X server, its row skipped"
      wait "$APP_PID"
      APP_PID=
      continue
    }
    fail "no window titled '$TITLE' appeared within 10 s"
  fi
  # The stroke's ticks have run once the picture stops changing after tick 65 (about 2 s).
  sleep 2.5
  same_as_headless "after the stroke"
  xdotool windowsize "$WID" 900 600 || fail "xdotool could not resize the window"
  sleep 0.5
  same_as_headless "after a resize"
  kill -TERM "$APP_PID"
  wait "$APP_PID"
  APP_PID=
  n=$(grep -c "window: presenting through" "$WORK/app.log")
  [[ $n -eq 1 ]] || fail "the way to the screen was logged $n times, not once"
  [[ -z $expected ]] || grep -q "window: presenting through.*$expected" "$WORK/app.log" ||
    fail "the log does not name the $expected: $(grep 'presenting through' "$WORK/app.log")"
  checked+=("$PATH_NAME: $(sed -n 's/.*window: presenting through //p' "$WORK/app.log")")
  WID=
done
PATH_NAME=
printf 'window_pixels: ok, the pixels of a headless render after a stroke and a resize through\n'
printf '  %s\n' "${checked[@]}"
