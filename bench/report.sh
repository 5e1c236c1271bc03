#!/usr/bin/env bash
# The frame table of two builds side by side, each figure the median of runs that alternate
# between the builds, each beside its floor (the plain Cairo loop over the same tree):
#   BEFORE=/work/before/build AFTER=build bench/report.sh [RUNS] > table.md
# Headless figures come from bench_table.cpp, built here against each build's sources and
# libraries (it uses only what both have), replaying sessions/frame_table.jsonl pinned to one
# core ($CPU, default 3); the full redraw is also timed on four ($CPUS, default 3-6), where the
# renderer may draw in bands on threads. Window figures come from window_present.py under an
# Xvfb of its own at 1920 x 1080 with SDL's own choice of renderer (no GPU here), each build
# timed from outside by window_frames_shim.c, so that a build without a frame log is timed as
# a build with one. A build that has no benchmarks (SNIP_BENCH off) gets n/a in the headless rows.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-3}
cpu=${CPU:-3}
cpus=${CPUS:-3-6}
: "${BEFORE:?BEFORE=build dir of the build before}" "${AFTER:?AFTER=build dir of the build after}"
BEFORE=$(cd "$BEFORE" && pwd) AFTER=$(cd "$AFTER" && pwd)
work=$(mktemp -d)
# KEEP=1 keeps the runs' outputs there.
[ -n "${KEEP:-}" ] && echo "outputs in $work" >&2 || trap 'rm -rf "$work"' EXIT
session=$here/sessions/frame_table.jsonl
comb=$here/sessions/comb_stroke.jsonl

cc -shared -fPIC -O2 $(pkg-config --cflags sdl2) -o "$work/shim.so" "$here/window_frames_shim.c" -ldl

for b in before after; do
  dir=BEFORE
  [ $b = after ] && dir=AFTER
  mkdir -p "$work/$b"
  if ! "$here/build_table.sh" "${!dir}" "$work/$b/bench_table" >"$work/$b/build.log" 2>&1; then
    echo "bench_table does not build against ${!dir} (n/a):" >&2
    tail -n 5 "$work/$b/build.log" >&2
  fi
done

# name args...: one run of bench_table of each build (the order alternating), into NAME.RUN.
run_headless() {
  local name=$1 pin=$2
  shift 2
  for r in $(seq "$runs"); do
    local order="before after"
    [ $((r % 2)) = 0 ] && order="after before"
    for b in $order; do
      [ -x "$work/$b/bench_table" ] || continue
      # Its art and sessions are found from the build's sources.
      taskset -c "$pin" "$work/$b/bench_table" "$@" >"$work/$b/$name.$r" 2>/dev/null || true
    done
  done
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores" >"$work/load"
run_headless 1080 "$cpu" 1920x1080 "$session"
run_headless 1440 "$cpu" 2560x1440 "$session" 200
run_headless 2160 "$cpu" 3840x2160 "$session" 200
run_headless threads "$cpus" 1920x1080 "$session"
for b in before after; do
  dir=BEFORE
  [ $b = after ] && dir=AFTER
  "$here/window_present.py" "${!dir}/snip-and-style" --size 1920x1080 --runs "$runs" --cpu "$cpu" \
    --session "$comb" --shim "$work/shim.so" --json >"$work/$b/window.json" 2>"$work/$b/window.err" ||
    echo '{}' >"$work/$b/window.json"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$work/load"

python3 - "$work" "$runs" "$cpu" "$cpus" "$BEFORE" "$AFTER" <<'EOF'
import glob, json, os, statistics, sys
work, runs, cpu, cpus, before_dir, after_dir = sys.argv[1:]

def figures(build, name):
    """Median over the runs of each figure of bench_table."""
    per = {}
    for path in glob.glob(f"{work}/{build}/{name}.*"):
        for line in open(path):
            k, _, val = line.partition(" ")
            try:
                x = float(val)
            except ValueError:
                continue
            per.setdefault(k, []).append(x)
    return {k: statistics.median(v) for k, v in per.items()}

h = {b: {n: figures(b, n) for n in ("1080", "1440", "2160", "threads")} for b in ("before", "after")}
win = {b: json.load(open(f"{work}/{b}/window.json")) for b in ("before", "after")}

def ms(v):
    return f"{v:.1f} ms" if v is not None else "n/a"

def get(b, size, key):
    return h[b][size].get(key)

def with_floor(b, size, key):
    # The floor is one thread's: the four-core rows are read against the one-core run's.
    v, f = get(b, size, key), get(b, "1080" if size == "threads" else size, "floor_ms")
    if v is None:
        return "n/a"
    return f"{v:.1f} ms ({v / f:.2f} × floor {f:.1f})" if f else ms(v)

rows = []
def row(figure, before, after, goal):
    rows.append(f"| {figure} | {before} | {after} | {goal} |")

row("comb-stroke frame, median (1920 × 1080)", with_floor("before", "1080", "comb_median_ms"),
    with_floor("after", "1080", "comb_median_ms"), "≤ 6 ms")
row("comb-stroke frame, p90", ms(get("before", "1080", "comb_p90_ms")), ms(get("after", "1080", "comb_p90_ms")),
    "≤ 10 ms")
def window(b):
    w = win[b]
    if not w:
        return "n/a"
    return (f"{w['frame_median_ms']:.1f} ms (present {w['present_median_ms']:.1f} ms); "
            f"{100 * w['over_33ms_share']:.0f} % over 33 ms")
row("a frame in a real window without a GPU, comb stroke (Xvfb, SDL's choice)", window("before"), window("after"),
    "≤ 10 ms; no frame over 33 ms")
for key, name in (("fresh_ms", "full redraw, nothing kept (new renderer), 1 core"),
                  ("expose_ms", "expose (the renderer that drew it redraws it whole), 1 core")):
    row(name, with_floor("before", "1080", key), with_floor("after", "1080", key), "≤ 12 ms (≤ 0.35 × floor)")
row(f"full redraw, nothing kept, 4 cores ({cpus})", with_floor("before", "threads", "fresh_ms"),
    with_floor("after", "threads", "fresh_ms"), "≤ 12 ms (≤ 0.35 × the 1-thread floor)")
row(f"comb-stroke frame, median, 4 cores ({cpus})", with_floor("before", "threads", "comb_median_ms"),
    with_floor("after", "threads", "comb_median_ms"), "≤ 6 ms")
row(f"comb-stroke frame, p90, 4 cores", ms(get("before", "threads", "comb_p90_ms")),
    ms(get("after", "threads", "comb_p90_ms")), "≤ 10 ms")
row("entering Play, worst frame", with_floor("before", "1080", "enter_play_max_ms"),
    with_floor("after", "1080", "enter_play_max_ms"), "≤ 12 ms")
row("Next, worst frame", with_floor("before", "1080", "next_max_ms"), with_floor("after", "1080", "next_max_ms"),
    "≤ 12 ms")
row("first frames of the first comb stroke, worst of 3", ms(get("before", "1080", "comb_first3_max_ms")),
    ms(get("after", "1080", "comb_first3_max_ms")), "≤ 12 ms")
row("scissors release frame", ms(get("before", "1080", "scissors_release_max_ms")),
    ms(get("after", "1080", "scissors_release_max_ms")), "≤ 10 ms")
def sparkler(b):
    g = h[b]["1080"]
    if "sparkler_many_median_ms" not in g:
        return "n/a"
    left = f" ({g['sparkler_left_in_layer']:.0f} stamps left to bake)" if g.get("sparkler_left_in_layer") else ""
    return (f"{g['sparkler_few_median_ms']:.1f} ms in its first 50 ticks, {g['sparkler_many_median_ms']:.1f} ms"
            f" in ticks 400–{g['sparkler_stamps']:.0f}{left}")
row("a sparkler stroke's frame", sparkler("before"), sparkler("after"), "≤ 6 ms whatever the number of stamps")
row("sparkler release frame (after 500 ticks of stamps)", ms(get("before", "1080", "sparkler_release_max_ms")),
    ms(get("after", "1080", "sparkler_release_max_ms")), "nothing left to bake")
def cleaner(b):
    g = h[b]["1080"]
    if "cleaner_median_ms" not in g:
        return "n/a"
    return (f"{g['cleaner_median_ms']:.1f} ms; redraws {g['cleaner_redrawn_px_median'] / 1e6:.2f} Mpx for"
            f" {g['cleaner_changed_px_median']:.0f} changed px")
row("cleaner tick (frame)", cleaner("before"), cleaner("after"), "redraw only the changed area")
def cut(b):
    g = h[b]["1080"]
    if "after_cut_frames" not in g:
        return "n/a"
    return (f"{g['after_cut_idle_frames']:.0f} of {g['after_cut_frames']:.0f} redrawing frames change nothing"
            f" (up to {g['after_cut_idle_px_max'] / 1e6:.2f} Mpx)")
row(f"frames after a cut (50 ticks)", cut("before"), cut("after"), "frames that change nothing draw nothing")
def startup(b):
    w = win[b]
    return f"{w['startup_median_ms']:.0f} ms (min {w['startup_min_ms']:.0f})" if w else "n/a"
row("start-up to the first frame shown in a window", startup("before"), startup("after"), "≤ 250 ms")
def peak(b):
    return f"{win[b]['peak_mb']:.0f} MB" if win[b] else "n/a"
row("peak memory, window at 1080p without a GPU (the game's VmHWM)", peak("before"), peak("after"), "≤ 120 MB")
for size, label in (("1440", "2560 × 1440"), ("2160", "3840 × 2160")):
    row(f"comb frame at {label}, median", with_floor("before", size, "comb_median_ms"),
        with_floor("after", size, "comb_median_ms"), "≤ 0.5 × floor")

print(f"Before: {before_dir}  \nAfter: {after_dir}  ")
print(f"Headless: one core (taskset -c {cpu}), medians of {runs} runs alternating the builds; window: the run of "
      f"the median present of {runs}, start-up median of 5.  ")
print(open(f"{work}/load").read().replace("\n", "; "))
for b in ("before", "after"):
    notes = win[b].get("notes") if win[b] else None
    if notes:
        print(f"Window path, {b}: {' / '.join(notes)}  ")
print()
print("| figure | before | after | goal |")
print("|---|---|---|---|")
print("\n".join(rows))
EOF
