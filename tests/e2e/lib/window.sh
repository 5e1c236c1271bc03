# Helpers of the window tests, sourced by them: an X server of our own on a free display
# number, screenshots of the window $WID, and waiting for it to stop changing. Callers set
# WORK (a temporary folder), XVFB_PID (empty) and a fail function before sourcing this.

start_xvfb() {
  local n
  for n in $(seq 99 160); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    # Ready once it answers; a lost race for the number makes it exit, and we try the next.
    for _ in $(seq 100); do
      if ! kill -0 "$XVFB_PID" 2>/dev/null; then break; fi
      # The server that answers may be another test's that won the number: ours then exits
      # on the lock, so it must still be alive a moment later.
      if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && sleep 0.3 && kill -0 "$XVFB_PID" 2>/dev/null; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.05
    done
    kill -TERM "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
  done
  return 1
}

shot() { import -window "$WID" "$1" 2>>"$WORK/import.log"; }
# Number of differing pixels between two pictures (-1 when they cannot be compared).
diff_pixels() {
  local out
  out=$(compare -metric AE ${3:+-fuzz "$3"} "$1" "$2" null: 2>&1 >/dev/null)
  awk -v v="$out" 'BEGIN { if (v ~ /^[0-9.e+]+$/) printf "%d\n", v; else print -1 }'
}
# Waits until three frames in a row look the same (animations over); leaves it in $1.
wait_still() {
  local stable=0
  shot "$1" || fail "import cannot take a screenshot of window $WID"
  for _ in $(seq "${STILL_TRIES:-80}"); do
    sleep 0.1
    shot "$WORK/now.png"
    if [[ $(diff_pixels "$1" "$WORK/now.png") -eq 0 ]]; then
      stable=$((stable + 1))
      [[ $stable -ge 3 ]] && return 0
    else
      stable=0
      cp "$WORK/now.png" "$1"
    fi
  done
  fail "the window never stopped changing ($2)"
}
