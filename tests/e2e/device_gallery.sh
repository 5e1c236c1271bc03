#!/usr/bin/env bash
# The phone services' page of the kit gallery, headless, on a data folder of its own: each of
# the seven buttons, found by its label, reaches its service. On a simulated Android phone the
# picture lands in the profile's camera roll as a stage-sized PNG, the notification is kept in
# the local store, the store page is the developer page and Game Center is not supported; on
# the desktop "More games" opens the developer page and then the app's page through xdg-open
# (a stand-in on PATH that writes the address) and "Save picture" saves nothing.
#   bash tests/e2e/device_gallery.sh path/to/snip-and-style
set -u

BIN=${1:?usage: device_gallery.sh path/to/snip-and-style}

fail() {
  echo "device_gallery: FAIL: $*" >&2
  if [[ -s ${WORK:-/nonexistent}/app.log ]]; then
    echo "--- program output ---" >&2
    tail -n 20 "$WORK/app.log" >&2
  fi
  exit 1
}

[[ -x $BIN ]] || fail "no program at $BIN"
for tool in python3 identify; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
mkdir -p "$WORK/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' "$WORK/xdg-open.args" >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:/usr/bin:/bin"
run() { "$BIN" --headless --gallery device "$@" >"$WORK/app.log" 2>&1; }

run --dump-tree "$WORK/tree.json" || fail "the device page did not run headless"
source "$(dirname "${BASH_SOURCE[0]}")/lib/buttons.sh"
list_buttons "$WORK/tree.json"
press() {  # tick label...
  local t=$1 label
  shift
  for label in "$@"; do
    read -r X Y < <(at "$label")
    [[ -n ${X:-} ]] || fail "no button labelled '$label' on the page"
    printf '{"tick":%d,"type":"move","x":%d,"y":%d}\n{"tick":%d,"type":"down","x":%d,"y":%d}\n{"tick":%d,"type":"up","x":%d,"y":%d}\n' \
      "$t" "$X" "$Y" $((t + 1)) "$X" "$Y" $((t + 2)) "$X" "$Y"
    t=$((t + 5))
  done
}
device() { python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1]))["device"][sys.argv[2]]))' "$@"; }

# --- a simulated Android phone: every button ------------------------------------------------
press 1 "Badge" "Save picture" "Alert" "Notification" "Rate" "More games" "Game Center" >"$WORK/all.jsonl"
run --device android-hdpi --replay "$WORK/all.jsonl" --ticks 45 --dump-tree "$WORK/phone.json" ||
  fail "the page failed on the simulated phone"
ROLL="$XDG_DATA_HOME/snip-and-style/camera-roll/android-hdpi"
[[ $(device "$WORK/phone.json" cameraRoll) == '["IMG_0001.png"]' ]] || fail "camera roll: $(device "$WORK/phone.json" cameraRoll)"
[[ $(identify -format '%w x %h' "$ROLL/IMG_0001.png" 2>/dev/null) == "720 x 480" ]] || fail "no 720 x 480 PNG in $ROLL"
[[ $(device "$WORK/phone.json" alert) == '{"title": "Hello from Snip & Style", "open": true, "button": ""}' ]] ||
  fail "alert: $(device "$WORK/phone.json" alert)"
grep -q '"title":"Your clients miss you!"' "$XDG_DATA_HOME/snip-and-style/notifications-android-hdpi.json" ||
  fail "no notification in the local store"
[[ $(device "$WORK/phone.json" opened) == '["https://play.google.com/store/apps/developer?id=Snip%20and%20Style"]' ]] ||
  fail "opened: $(device "$WORK/phone.json" opened)"
[[ $(device "$WORK/phone.json" status) == '"GameCenter is not supported on this platform."' ]] ||
  fail "status after Game Center: $(device "$WORK/phone.json" status)"
python3 - "$WORK/phone.json" <<'PY' || fail "the badge is not on the page, hidden"
import json, sys
def find(n):
    return n if n.get("class") == "GamecenterMc" else next(filter(None, map(find, n["children"])), None)
badge = find(json.load(open(sys.argv[1]))["tree"])
sys.exit(0 if badge and badge["visible"] is False else 1)
PY

# --- the desktop: the store pages through xdg-open, no camera roll ---------------------------
press 1 "More games" "More games" "Save picture" >"$WORK/desk.jsonl"
run --replay "$WORK/desk.jsonl" --ticks 20 --dump-tree "$WORK/desk.json" || fail "the page failed on the desktop"
for _ in $(seq 1 100); do [[ $(wc -l <"$WORK/xdg-open.args" 2>/dev/null) -ge 2 ]] && break; sleep 0.05; done
# Each page opens in a browser process of its own, so they may write in either order.
expected=$'https://itunes.apple.com/us/app/id000000003\nhttps://play.google.com/store/apps/developer?id=Snip%20and%20Style'
[[ $(sort "$WORK/xdg-open.args" 2>/dev/null) == "$expected" ]] || fail "xdg-open was given: $(cat "$WORK/xdg-open.args")"
grep -q "save image not supported on computer." "$WORK/app.log" || fail "the desktop did not say it cannot save"
[[ $(device "$WORK/desk.json" cameraRoll) == '[]' ]] || fail "the desktop saved a picture"
echo "device_gallery: OK"
