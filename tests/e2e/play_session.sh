#!/usr/bin/env bash
# A short play session in a real window under Xvfb, driven by real X input: the main menu,
# Play, a scissors stroke that shortens strands, undo, a ribbon in scene 2, the finished look
# in scene 3 saved as a JPEG through the save dialog, and quitting back to the menu through
# the pause window. The window's state is read from its tree dump on exit and, for the steps
# between, from headless replays of its own recording.
#   bash tests/e2e/play_session.sh path/to/snip-and-style     (KEEP_WORK=1 keeps its pictures and dumps)
set -u

BIN=${1:?usage: play_session.sh path/to/snip-and-style}
TITLE="Snip & Style"
SEED=11

fail() {
  echo "play_session: FAIL: $*" >&2
  if [[ -s ${WORK:-/nonexistent}/app.log ]]; then
    echo "--- program output ---" >&2
    tail -n 20 "$WORK/app.log" >&2
  fi
  exit 1
}

for tool in Xvfb xdotool import compare convert identify python3; do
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

# Reads a JSON file with a Python expression over `d` (the document); prints the result.
query() {
  python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
r = eval(sys.argv[2])
print(" ".join(str(v) for v in r) if isinstance(r, (list, tuple)) else r)' "$1" "$2" 2>>"$WORK/query.log"
}

# --- where things are: a headless run of the play screen ------------------------------------
# The main menu's Play button (right edge at x 685, top at y 315, 150 x 50), in stage coordinates.
PLAY_X=610
PLAY_Y=340
printf '{"tick":2,"type":"move","x":%d,"y":%d}\n{"tick":3,"type":"down","x":%d,"y":%d}\n{"tick":4,"type":"up","x":%d,"y":%d}\n' \
  $PLAY_X $PLAY_Y $PLAY_X $PLAY_Y $PLAY_X $PLAY_Y >"$WORK/play.jsonl"
"$BIN" --headless --replay "$WORK/play.jsonl" --ticks 20 --dump-tree "$WORK/layout.json" >"$WORK/app.log" 2>&1 ||
  fail "the headless play screen failed"
cat >"$WORK/layout.py" <<'EOF'
def engine_kids(d):
    main = [c for c in d["tree"]["children"] if c["class"] == "Main"][0]
    return [c for c in main["children"] if c["name"] == "_gameEngine"][0]["children"]
def centre(n):
    x, y, w, h = n["bounds"]
    return (round(x + w / 2), round(y + h / 2))
def named(d, name):
    return centre([c for c in engine_kids(d) if c["name"] == name][0])
def tool(d, i):
    return centre([c for c in engine_kids(d) if c["class"] == "Tool"][i])
def tool_of(d, t):
    return centre([c for c in engine_kids(d) if c["class"] == "Tool" and c["fields"].get("_type") == t][0])
def console(d, name):
    main = [c for c in d["tree"]["children"] if c["class"] == "Main"][0]
    bar = [c for c in main["children"] if c["name"] == "_console"][0]
    return centre([b for b in bar["children"] if b["name"] == name][0])
EOF
layout() { query "$1" "exec(open('$WORK/layout.py').read()) or $2"; }
read -r SCISSORS_X SCISSORS_Y < <(layout "$WORK/layout.json" "tool(d, 4)")
[[ -n ${SCISSORS_Y:-} ]] || fail "the play screen has no fifth tool"
[[ $(layout "$WORK/layout.json" "[c for c in engine_kids(d) if c['class'] == 'Tool'][4]['fields']['_type']") == scissors ]] ||
  fail "the fifth tool of the play screen is not the scissors"
read -r UNDO_X UNDO_Y < <(layout "$WORK/layout.json" "named(d, '_undoBtn')")
read -r NEXT_X NEXT_Y < <(layout "$WORK/layout.json" "named(d, '_nextBtn')")
read -r QUIT_X QUIT_Y < <(layout "$WORK/layout.json" "console(d, 'quit')")
[[ -n ${UNDO_Y:-} && -n ${NEXT_Y:-} && -n ${QUIT_Y:-} ]] || fail "cannot find undo, next or quit on the play screen"

# --- an X server of our own on a free display number -------------------------------------
STILL_TRIES=100
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
start_xvfb || fail "could not start Xvfb (see $WORK/xvfb.log)"

# Waits until the window differs from picture $1 in more than $2 pixels; fails naming $3.
wait_change() {
  for _ in $(seq 50); do
    shot "$WORK/now.png"
    [[ $(diff_pixels "$1" "$WORK/now.png") -gt $2 ]] && return 0
    sleep 0.1
  done
  fail "nothing changed on screen after $3"
}
# Stage coordinates (720 x 480) to window pixels: the stage is stretched over the window.
wx() { echo $(($1 * WIDTH / 720)); }
wy() { echo $(($1 * HEIGHT / 480)); }
click_at() {
  xdotool mousemove --window "$WID" "$(wx "$1")" "$(wy "$2")" click 1 || fail "xdotool could not click at ($1, $2)"
}
# Crops a stage rectangle (x y w h) of a window picture, scaled to stage size, to $6.
crop_stage() {
  convert "$1" -resize 720x480! -crop "${4}x${5}+${2}+${3}" +repage "$6" 2>>"$WORK/import.log"
}

# The save dialog's double: answers with a path as zenity does when the user picks one.
mkdir -p "$WORK/bin" "$WORK/home"
cat >"$WORK/bin/zenity" <<EOF
#!/bin/sh
printf '%s\n' "\$@" > "$WORK/zenity-args"
echo "$WORK/saved.jpg"
EOF
chmod 755 "$WORK/bin/zenity"

# --- the program in its window -------------------------------------------------------------
PATH="$WORK/bin:$PATH" HOME="$WORK/home" "$BIN" --seed $SEED --record "$WORK/session.jsonl" \
  --dump-tree "$WORK/window.json" >>"$WORK/app.log" 2>&1 &
APP_PID=$!

WID=$(timeout 10 xdotool search --sync --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n 1)
[[ -n $WID ]] || fail "no window titled '$TITLE' appeared within 10 s"
eval "$(xdotool getwindowgeometry --shell "$WID")"
[[ ${WIDTH:-0} -gt 0 && ${HEIGHT:-0} -gt 0 ]] || fail "cannot read the window's size"

# The main menu: the window shows what a headless run of the menu draws.
wait_still "$WORK/menu.png" "on the main menu"
"$BIN" --headless --ticks 30 --size "${WIDTH}x${HEIGHT}" --screenshot "$WORK/menu-headless.png" >>"$WORK/app.log" 2>&1 ||
  fail "the headless main menu failed"
px=$(diff_pixels "$WORK/menu.png" "$WORK/menu-headless.png" 1%)
[[ $px -ge 0 && $px -le 200 ]] || fail "the window does not show the main menu ($px pixels off the headless menu)"

# Play opens the play screen.
click_at $PLAY_X $PLAY_Y
wait_change "$WORK/menu.png" 5000 "pressing Play"
wait_still "$WORK/play.png" "on the play screen"

# The scissors, then a stroke across the hanging hair, cut when the button is let go.
click_at "$SCISSORS_X" "$SCISSORS_Y"
wait_change "$WORK/play.png" 50 "picking the scissors"
sleep 0.7 # past the pick lock
CUT_Y=330
xdotool mousemove --window "$WID" "$(wx 150)" "$(wy $CUT_Y)" mousedown 1 || fail "xdotool could not press"
for x in 200 250 300 350 400 450 500 540; do
  sleep 0.08
  xdotool mousemove --window "$WID" "$(wx $x)" "$(wy $CUT_Y)" || fail "xdotool could not move"
done
# The trail grows a segment a tick: hold still a moment so the last one is laid before the release.
sleep 0.25
xdotool mouseup 1 || fail "xdotool could not let go"
# The pointer leaves the hair so the tool cursor does not cover it in the pictures.
sleep 0.1
xdotool mousemove --window "$WID" "$(wx 700)" "$(wy 300)"
wait_still "$WORK/cut.png" "after the cut"
crop_stage "$WORK/play.png" 200 250 320 150 "$WORK/hair-before.png"
crop_stage "$WORK/cut.png" 200 250 320 150 "$WORK/hair-cut.png"
px=$(diff_pixels "$WORK/hair-before.png" "$WORK/hair-cut.png" 5%)
[[ $px -gt 1000 ]] || fail "the hair below the cut looks the same after the scissors stroke ($px pixels changed)"

# Undo puts the hair back.
click_at "$UNDO_X" "$UNDO_Y"
wait_change "$WORK/cut.png" 500 "pressing undo"
xdotool mousemove --window "$WID" "$(wx 700)" "$(wy 300)"
wait_still "$WORK/undone.png" "after undo"
crop_stage "$WORK/undone.png" 200 250 320 150 "$WORK/hair-undone.png"
back=$(diff_pixels "$WORK/hair-before.png" "$WORK/hair-undone.png" 5%)
[[ $back -ge 0 && $back -lt $((px / 10)) ]] ||
  fail "undo did not restore the hair ($back pixels off the uncut hair, $px changed by the cut)"

# Next: scene 2, where the ribbons tool sticks a ribbon into the hair.
click_at "$NEXT_X" "$NEXT_Y"
wait_change "$WORK/undone.png" 500 "pressing next"
wait_still "$WORK/scene2.png" "on scene 2"
# Scene 2's palette comes from its own headless layout, reached the same way.
printf '{"tick":30,"type":"move","x":%d,"y":%d}\n{"tick":31,"type":"down","x":%d,"y":%d}\n{"tick":32,"type":"up","x":%d,"y":%d}\n' \
  "$NEXT_X" "$NEXT_Y" "$NEXT_X" "$NEXT_Y" "$NEXT_X" "$NEXT_Y" >>"$WORK/play.jsonl"
"$BIN" --headless --replay "$WORK/play.jsonl" --ticks 40 --dump-tree "$WORK/layout2.json" >>"$WORK/app.log" 2>&1 ||
  fail "the headless scene 2 failed"
read -r RIBBONS_X RIBBONS_Y < <(layout "$WORK/layout2.json" "tool_of(d, 'ribbons')")
[[ -n ${RIBBONS_Y:-} ]] || fail "scene 2 has no ribbons tool"
click_at "$RIBBONS_X" "$RIBBONS_Y"
wait_change "$WORK/scene2.png" 50 "picking the ribbons"
sleep 0.7
RIBBON_X=300
RIBBON_Y=150
click_at $RIBBON_X $RIBBON_Y
xdotool mousemove --window "$WID" "$(wx 700)" "$(wy 300)"
wait_still "$WORK/ribbon.png" "after placing the ribbon"

# Next: scene 3, the finished look, with its own toolbar.
click_at "$NEXT_X" "$NEXT_Y"
wait_change "$WORK/ribbon.png" 500 "pressing next on scene 2"
wait_still "$WORK/scene3.png" "on scene 3"
printf '{"tick":50,"type":"move","x":%d,"y":%d}\n{"tick":51,"type":"down","x":%d,"y":%d}\n{"tick":52,"type":"up","x":%d,"y":%d}\n' \
  "$NEXT_X" "$NEXT_Y" "$NEXT_X" "$NEXT_Y" "$NEXT_X" "$NEXT_Y" >>"$WORK/play.jsonl"
"$BIN" --headless --replay "$WORK/play.jsonl" --ticks 60 --dump-tree "$WORK/layout3.json" >>"$WORK/app.log" 2>&1 ||
  fail "the headless scene 3 failed"
read -r SAVE_X SAVE_Y < <(layout "$WORK/layout3.json" "console(d, 'save')")
read -r BACK_X BACK_Y < <(layout "$WORK/layout3.json" "named(d, '_backBtn')")
[[ -n ${SAVE_Y:-} && -n ${BACK_Y:-} ]] || fail "scene 3 has no save button or back button"

# Save: the dialog's double picks the path; the game writes the JPEG there.
click_at "$SAVE_X" "$SAVE_Y"
for _ in $(seq 100); do
  [[ -s $WORK/saved.jpg ]] && break
  sleep 0.05
done
[[ -s $WORK/saved.jpg ]] || fail "no JPEG was saved within 5 s of pressing save"
grep -qx -- "--save" "$WORK/zenity-args" || fail "the save dialog was not asked to save: $(tr '\n' ' ' <"$WORK/zenity-args")"
grep -q -- "--filename=$WORK/home/Pictures/" "$WORK/zenity-args" ||
  fail "the save dialog did not start in the pictures folder: $(tr '\n' ' ' <"$WORK/zenity-args")"
sleep 0.3
read -r format size < <(identify -format '%m %wx%h\n' "$WORK/saved.jpg" 2>/dev/null | head -n 1)
[[ $format == JPEG ]] || fail "the saved picture is not a JPEG ($format)"
[[ $size == 720x480 ]] || fail "the saved picture is $size, not 720x480"

# The picture is the engine alone, as on screen: the client's face matches the window...
crop_stage "$WORK/scene3.png" 260 150 200 150 "$WORK/face-window.png"
convert "$WORK/saved.jpg" -crop 200x150+260+150 +repage "$WORK/face-saved.png"
px=$(diff_pixels "$WORK/face-window.png" "$WORK/face-saved.png" 10%)
[[ $px -ge 0 && $px -lt 1500 ]] || fail "the saved picture does not show the client as the window does ($px of 30000 pixels off)"
# ...the watermark covers the bottom right corner, where Next stood on the scenes before...
crop_stage "$WORK/scene3.png" 530 432 110 32 "$WORK/mark-window.png"
convert "$WORK/saved.jpg" -crop 110x32+530+432 +repage "$WORK/mark-saved.png"
px=$(diff_pixels "$WORK/mark-window.png" "$WORK/mark-saved.png" 10%)
[[ $px -gt 1000 ]] || fail "the saved picture has no watermark in its corner ($px of 3520 pixels differ from the screen)"
# ...and the toolbar, the back and exit buttons and the hint are not in it.
for area in "toolbar 560 12 148 30" "back-button 24 424 40 44" "exit-button 22 74 44 44"; do
  read -r what x y w h <<<"$area"
  crop_stage "$WORK/scene3.png" "$x" "$y" "$w" "$h" "$WORK/$what-window.png"
  convert "$WORK/saved.jpg" -crop "${w}x${h}+${x}+${y}" +repage "$WORK/$what-saved.png"
  px=$(diff_pixels "$WORK/$what-window.png" "$WORK/$what-saved.png" 10%)
  [[ $px -gt $((w * h / 3)) ]] || fail "the saved picture shows the $what ($px of $((w * h)) pixels differ from the screen)"
done
wait_still "$WORK/saved-screen.png" "after saving"
crop_stage "$WORK/saved-screen.png" 24 424 40 44 "$WORK/back-after.png"
px=$(diff_pixels "$WORK/back-button-window.png" "$WORK/back-after.png" 10%)
[[ $px -ge 0 && $px -lt 100 ]] || fail "the back button did not come back on screen after saving ($px pixels off)"

# Back to scene 2, whose toolbar has quit: the pause window, and its quit goes to the menu.
click_at "$BACK_X" "$BACK_Y"
wait_change "$WORK/saved-screen.png" 500 "pressing back on scene 3"
wait_still "$WORK/scene2-again.png" "back on scene 2"
click_at "$QUIT_X" "$QUIT_Y"
wait_change "$WORK/scene2-again.png" 2000 "pressing quit"
wait_still "$WORK/paused.png" "with the pause window open"
# The pause window's buttons, from a headless run of the same moment.
{
  printf '{"tick":70,"type":"move","x":%d,"y":%d}\n{"tick":71,"type":"down","x":%d,"y":%d}\n{"tick":72,"type":"up","x":%d,"y":%d}\n' \
    "$QUIT_X" "$QUIT_Y" "$QUIT_X" "$QUIT_Y" "$QUIT_X" "$QUIT_Y"
} >"$WORK/pause.jsonl"
head -n 3 "$WORK/play.jsonl" | cat - "$WORK/pause.jsonl" >"$WORK/pause-full.jsonl"
"$BIN" --headless --replay "$WORK/pause-full.jsonl" --ticks 100 --dump-tree "$WORK/layout-pause.json" >>"$WORK/app.log" 2>&1 ||
  fail "the headless pause window failed"
cat >>"$WORK/layout.py" <<'EOF'
def find(n, pred):
    if pred(n):
        return n
    for c in n["children"]:
        r = find(c, pred)
        if r:
            return r
    return None
def quit_button(d):
    win = find(d["tree"], lambda n: n["class"] == "Window")
    for b in win_buttons(win):
        if find(b, lambda n: n["name"] == "_labelTXT" and n.get("text", "").lower() == "quit"):
            return centre(b)
def win_buttons(n):
    return ([n] if n["class"] == "Button" else []) + [b for c in n["children"] for b in win_buttons(c)]
EOF
read -r PQUIT_X PQUIT_Y < <(layout "$WORK/layout-pause.json" "quit_button(d)")
[[ -n ${PQUIT_Y:-} ]] || fail "the pause window has no quit button"
click_at "$PQUIT_X" "$PQUIT_Y"
wait_change "$WORK/paused.png" 5000 "pressing quit in the pause window"
wait_still "$WORK/menu-again.png" "back on the main menu"

# --- a clean close, and the window's own dump ----------------------------------------------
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
[[ -s $WORK/window.json ]] || fail "the window session wrote no tree dump"
[[ $(query "$WORK/window.json" "'engine' in d") == False ]] || fail "an engine is still on the stage after quitting"
bar=$(layout "$WORK/window.json" "[b['name'] for b in find(d['tree'], lambda n: n['name'] == '_console')['children']]")
[[ $bar == sound ]] || fail "the main menu's toolbar holds '$bar', not the sound switch alone"

# --- the steps between, from the recording replayed headless --------------------------------
ticks=$(query "$WORK/window.json" "d['tick']")
grep -q '"type":"down"' "$WORK/session.jsonl" || fail "the recording has no pointer press"
# Ticks of the presses and releases in order: play, scissors, stroke, undo, next, ribbons, ribbon, next, save, back, quit, quit.
ticks_of() {
  python3 -c 'import json, sys
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e.get("type") == sys.argv[2]:
        print(e["tick"])' "$WORK/session.jsonl" "$1"
}
mapfile -t DOWNS < <(ticks_of down)
mapfile -t UPS < <(ticks_of up)
[[ ${#UPS[@]} -eq 12 && ${#DOWNS[@]} -eq 12 ]] ||
  fail "the recording holds ${#DOWNS[@]} presses and ${#UPS[@]} releases, not the session's 12"
# At the window's size: skins lay their pieces out on the device's pixels, so the tree is the
# window's only at the window's scale.
state_at() { # tick, file
  PATH="$WORK/bin:$PATH" HOME="$WORK/home" "$BIN" --headless --replay "$WORK/session.jsonl" --ticks "$1" \
    --size "${WIDTH}x${HEIGHT}" --dump-tree "$2" >>"$WORK/app.log" 2>&1 || fail "the headless replay to tick $1 failed"
}
state_at "${DOWNS[2]}" "$WORK/uncut.json"
state_at $((UPS[2] + 2)) "$WORK/cut.json"
state_at $((UPS[3] + 2)) "$WORK/undone.json"
state_at $((UPS[6] + 2)) "$WORK/ribboned.json"
state_at $((UPS[7] + 2)) "$WORK/scene3.json"
cat >"$WORK/check.py" <<'EOF'
import json, sys
w = sys.argv[1]
uncut, cut, undone, ribboned, scene3 = (json.load(open(f"{w}/{n}.json"))["engine"]
                                        for n in ("uncut", "cut", "undone", "ribboned", "scene3"))
def lengths(s): return [h["length"] for h in s["strands"]]
problems = []
if uncut["tool"] != "scissors": problems.append(f"the tool before the cut is {uncut['tool']!r}, not the scissors")
shorter = sum(b < a for a, b in zip(lengths(uncut), lengths(cut)))
longer = sum(b > a for a, b in zip(lengths(uncut), lengths(cut)))
if shorter < 5 or longer: problems.append(f"the stroke shortened {shorter} strands and lengthened {longer}")
if cut["undo"] != uncut["undo"] + 1: problems.append(f"the cut left {cut['undo']} undo steps")
if lengths(undone) != lengths(uncut) or undone["undo"] != uncut["undo"]:
    problems.append("undo did not restore the strands as they were before the cut")
if ribboned["scene"] != 2 or len(ribboned["ribbons"]) != 1 or ribboned["ribbons"][0]["stuckTo"] is None:
    problems.append(f"scene 2 holds {ribboned['ribbons']} ribbons in scene {ribboned['scene']}, not one stuck ribbon")
if scene3["scene"] != 3 or scene3["ribbons"] != ribboned["ribbons"]:
    problems.append("next did not go on to scene 3 with the ribbon")
print("; ".join(problems))
print(shorter)
EOF
mapfile -t verdict < <(python3 "$WORK/check.py" "$WORK" 2>>"$WORK/query.log")
[[ ${#verdict[@]} -eq 2 ]] || fail "the state check did not run: $(tail -n 3 "$WORK/query.log")"
[[ -z ${verdict[0]} ]] || fail "${verdict[0]}"

# The whole recording replays headless to the window's own last state.
state_at "$ticks" "$WORK/replayed.json"
cmp -s "$WORK/window.json" "$WORK/replayed.json" ||
  fail "replaying the session headless gave another tree: $(diff "$WORK/window.json" "$WORK/replayed.json" | head -n 6)"

echo "play_session: ok (${verdict[1]} strands cut and restored, a ribbon, a 720x480 JPEG with the watermark, back to the menu; $ticks ticks)"
