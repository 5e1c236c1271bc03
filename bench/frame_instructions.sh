#!/usr/bin/env bash
# The frame table's headless figures as instructions per frame, counted by callgrind, for two
# builds side by side: milliseconds on a machine that others load move by tens of percent
# between runs (floors of 33 to 59 ms in one evening here); these stay within a fraction of one.
#   BEFORE=/path/to/build AFTER=build bench/frame_instructions.sh > table.md
# Each figure is one run of bench_table (bench/build_table.sh builds it against each build) at
# 1920 x 1080 with one render thread, collecting only that figure's frames; all run at once,
# one process per figure and build. UNTIL=TICK ends the replays there (330: after Next, before
# the sparkler stroke, which an older build bakes slowly: 40 minutes under callgrind).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${BEFORE:?BEFORE=build dir of the build before}" "${AFTER:?AFTER=build dir of the build after}"
command -v valgrind >/dev/null || { echo "frame_instructions: valgrind is needed" >&2; exit 1; }
work=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "outputs in $work" >&2 || trap 'rm -rf "$work"' EXIT
figures="comb comb_first3 scissors_release enter_play next fresh"
for b in before after; do
  dir=BEFORE
  [ $b = after ] && dir=AFTER
  mkdir -p "$work/$b"
  "$here/build_table.sh" "${!dir}" "$work/$b/bench_table" >"$work/$b/build.log" 2>&1 ||
    { echo "bench_table does not build against ${!dir}:" >&2; tail -n 5 "$work/$b/build.log" >&2; exit 1; }
  for f in $figures; do
    SNIP_RENDER_THREADS=1 SNIP_COUNT_FRAMES=$f valgrind --tool=callgrind --collect-atstart=no \
      --callgrind-out-file="$work/$b/$f.cg" "$work/$b/bench_table" 1920x1080 "$here/sessions/frame_table.jsonl" ${UNTIL:+"$UNTIL"} >"$work/$b/$f.out" 2>/dev/null &
  done
done
wait
python3 - "$work" "$figures" "$BEFORE" "$AFTER" <<'PY'
import sys
work, figures, before, after = sys.argv[1], sys.argv[2].split(), sys.argv[3], sys.argv[4]
# (name, whether the figure is the frames' sum rather than their mean)
names = {"comb": ("comb-stroke frame, mean", False), "comb_first3": ("first 3 frames of the first comb stroke, together", True),
         "scissors_release": ("scissors release frame, mean", False),
         "enter_play": ("entering Play: the press and the 6 frames after it, together", True),
         "next": ("Next: the press and the 6 frames after it, together", True),
         "fresh": ("full redraw, nothing kept (a new renderer), mean", False)}
def figure(b, f):
    total = frames = None
    for line in open(f"{work}/{b}/{f}.cg"):
        if line.startswith("totals:"):
            total = int(line.split()[1])
    for line in open(f"{work}/{b}/{f}.out"):
        if line.startswith("counted_frames"):
            frames = int(line.split()[1])
    if not total or not frames:
        return None
    return total if names[f][1] else total / frames
print(f"Before: {before}  \nAfter: {after}  \n1920 × 1080, one render thread, instructions of tick and render under callgrind.\n")
print("| figure | before | after | change |\n|---|---|---|---|")
for f in figures:
    a, b = figure("before", f), figure("after", f)
    cell = lambda v: f"{v / 1e6:.1f} M" if v else "n/a"
    change = f"{100 * (b - a) / a:+.0f} %" if a and b else ""
    print(f"| {names[f][0]} | {cell(a)} | {cell(b)} | {change} |")
PY
