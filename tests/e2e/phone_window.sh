#!/usr/bin/env bash
# The phone layer in a real window under Xvfb: with --device android-hdpi the window takes
# the phone's landscape screen (800 x 480) and the placeholder banner (480 x 75 at 240 dpi)
# shows at the top-left corner; minimising the window silences the mix and pauses the game,
# as the dump written at the end says. Without --device nothing marks a banner.
#   bash tests/e2e/phone_window.sh path/to/snip-and-style
set -u

BIN=${1:?usage: phone_window.sh path/to/snip-and-style}
TITLE="Snip & Style"

fail() {
  echo "phone_window: FAIL: $*" >&2
  if [[ -s ${WORK:-/nonexistent}/app.log ]]; then
    echo "--- program output ---" >&2
    tail -n 20 "$WORK/app.log" >&2
  fi
  exit 1
}

for tool in Xvfb xdotool import compare convert python3; do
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

source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
start_xvfb || fail "could not start Xvfb (see $WORK/xvfb.log)"

# The placeholder's warning yellow (#FFD600) as a fraction of a region of the screenshot.
yellow_share() {
  convert "$1" -crop "$2" +repage -fuzz 8% -fill black +opaque '#FFD600' -fill white -opaque '#FFD600' \
    -colorspace gray -format '%[fx:mean]' info:
}

# run NAME ARGS...: starts the program, waits for its window to settle, leaves the picture in
# $WORK/NAME.png and the window's id in WID.
run() {
  local name=$1
  shift
  "$BIN" --seed 7 --dump-tree "$WORK/$name.json" "$@" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  # By process too: another test's window may share the X server when two pick one display.
  WID=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$APP_PID" --name "^$TITLE\$" 2>/dev/null | head -n 1)
  [[ -n $WID ]] || fail "no window titled '$TITLE' appeared within 10 s ($name)"
  wait_still "$WORK/$name.png" "$name"
}
stop() {
  kill -TERM "$APP_PID"
  wait "$APP_PID"
  local rc=$?
  APP_PID=
  [[ $rc -eq 0 ]] || fail "the program exited with $rc on SIGTERM ($1)"
}

# --- a simulated phone ----------------------------------------------------------------------
run phone --device android-hdpi
eval "$(xdotool getwindowgeometry --shell "$WID")"
[[ $WIDTH -eq 800 && $HEIGHT -eq 480 ]] || fail "the window is ${WIDTH}x$HEIGHT, not the phone's 800x480"
inside=$(yellow_share "$WORK/phone.png" 470x65+5+5)
outside=$(yellow_share "$WORK/phone.png" 300x60+490+10)
below=$(yellow_share "$WORK/phone.png" 470x40+5+80)
awk -v i="$inside" -v o="$outside" -v b="$below" 'BEGIN { exit !(i > 0.4 && o < 0.02 && b < 0.02) }' ||
  fail "no 480x75 placeholder banner at (0, 0): yellow inside $inside, right of it $outside, below it $below"

# Minimising asks the window manager to iconify; Xvfb has none, so the window is unmapped as
# a window manager would do on iconify.
xdotool windowminimize "$WID" || fail "xdotool could not minimise"
xdotool windowunmap "$WID" || fail "xdotool could not unmap the window"
sleep 2
stop phone
device_is() {
  python3 - "$@" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))["device"]
want = json.loads(sys.argv[2])
bad = {k: d.get(k) for k, v in want.items() if d.get(k) != v}
print(json.dumps(d) if bad else "", end="")
sys.exit(1 if bad else 0)
PY
}
got=$(device_is "$WORK/phone.json" '{"profile": "android-hdpi", "gamePaused": true, "volume": 0, "adPlatform": "TYPE_ADMOB",
                                     "banner": {"shown": true, "rect": [0, 0, 480, 75]}}') ||
  fail "after the minimise the dump's device is $got"

# --- the desktop ----------------------------------------------------------------------------
run desktop
desk=$(yellow_share "$WORK/desktop.png" 470x65+5+5)
awk -v d="$desk" 'BEGIN { exit !(d < 0.02) }' || fail "the desktop shows something banner-yellow at (0, 0): $desk"
stop desktop
got=$(device_is "$WORK/desktop.json" '{"profile": "desktop", "banner": null, "gamePaused": false, "volume": 1}') ||
  fail "the desktop's dump says $got"
echo "phone_window: ok"
