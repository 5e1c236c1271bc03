# Helpers of the window tests, sourced by them: an X server of our own on a free display
# number, screenshots of the window $WID, and waiting for it to stop changing. Callers set
# WORK (a temporary folder), XVFB_PID (empty) and a fail function before sourcing this.

start_xvfb() {
  # Xvfb takes a free display number itself (its lock is made atomically) and writes it once
  # it accepts connections: tests starting servers at the same moment cannot get one server.
  # Choosing the number here raced: the loser could see the winner answer and think it its own.
  local number="$WORK/xvfb.display" n=
  : >"$number"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 200); do
    n=$(head -n 1 "$number")
    if [[ -n $n ]] && DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -TERM "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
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
