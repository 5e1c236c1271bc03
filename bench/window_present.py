#!/usr/bin/python3
"""The real window under an Xvfb of our own, without a GPU: start-up to the first frame shown,
the frames of a recorded comb stroke (tick, draw and present times, the share over 33 ms) and
the game's own peak memory (its VmHWM, read by the game itself, so nothing of this script's
is counted). The game writes its timings to the file named by SNIP_FRAME_LOG.

    bench/window_present.py build/snip-and-style [--size 1920x1080] [--runs 3] [--cpu 3]

SDL_RENDER_DRIVER and SDL_AUDIODRIVER pass through (the audio driver is "dummy" unless set,
so the sounds are decoded as with a real device). --shim SO times a build without a frame log
of its own from outside, through bench/window_frames_shim.c preloaded into it (its frames have
no separate draw time); --json prints the figures as one JSON object instead."""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUDGET_MS = 1000 / 30


def start_xvfb(width, height, work):
    # Xvfb takes a free display number itself and writes it once it accepts connections.
    log = open(os.path.join(work, "xvfb.log"), "w")
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                               "-nolisten", "tcp"], stdout=log, stderr=log, pass_fds=(write,))
    os.close(write)
    with os.fdopen(read) as numbers:
        number = numbers.readline().strip()
    if not number:
        server.kill()
        server.wait()
        sys.exit("window_present: could not start Xvfb")
    return server, f":{number}"


def last_tick(session):
    ticks = [json.loads(line).get("tick", 0) for line in open(session) if line.strip()]
    return max(ticks)


def stroke_ticks(session):
    """The ticks from the last press to its release: the comb stroke."""
    events = [json.loads(line) for line in open(session) if line.strip()]
    down = [e["tick"] for e in events if e.get("type") == "down"][-1]
    up = [e["tick"] for e in events if e.get("type") == "up"][-1]
    return down, up


def run_game(args, display, ticks, log, replay=None):
    env = dict(os.environ, DISPLAY=display)
    if args.shim:
        # A build with a frame log of its own still notes there how it reaches the screen.
        env.update(LD_PRELOAD=args.shim, SNIP_SHIM_LOG=log, SNIP_FRAME_LOG=log + ".own")
    else:
        env["SNIP_FRAME_LOG"] = log
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    cmd = ([] if args.cpu is None else ["taskset", "-c", str(args.cpu)]) + [args.bin, "--seed", "11", "--ticks",
                                                                           str(ticks), "--size", args.size]
    if replay:
        cmd += ["--replay", replay]
    launched = time.time() * 1000
    done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"window_present: the game failed ({done.returncode}): {done.stderr[-2000:]}")
    frames, notes, first, peak = [], [], None, None
    for line in open(log):
        word = line.split()
        if not word:
            continue
        if word[0] == "frame":
            frames.append(dict(tick=int(word[1]), tick_ms=float(word[2]), render_ms=float(word[3]),
                               present_ms=float(word[4]), pixels=float(word[5])))
        elif word[0] == "first_frame_unix_ms":
            first = float(word[1]) - launched
        elif word[0] == "peak_kb":
            peak = int(word[1])
        elif word[0] == "#":
            notes.append(line[2:].strip())
    if args.shim and os.path.exists(log + ".own"):
        notes += [line[2:].strip() for line in open(log + ".own") if line.startswith("# ")]
    return frames, notes, first, peak


def pct(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100 * len(values)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin")
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--runs", type=int, default=3, help="comb-stroke runs (each figure: the run of the median)")
    parser.add_argument("--startup-runs", type=int, default=5)
    parser.add_argument("--cpu", type=int, help="pin the game to this core")
    parser.add_argument("--session", default=os.path.join(HERE, "sessions", "comb_stroke.jsonl"))
    parser.add_argument("--shim", help="time the game from outside through this preloaded library")
    parser.add_argument("--json", action="store_true", help="print the figures as one JSON object")
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    if args.shim:
        args.shim = os.path.abspath(args.shim)
    width, height = (int(v) for v in args.size.split("x"))
    work = tempfile.mkdtemp(prefix="window_present.")
    server, display = start_xvfb(width, height, work)
    try:
        log = os.path.join(work, "frames.log")
        starts = []
        for _ in range(args.startup_runs):
            _, notes, first, _ = run_game(args, display, 1, log)
            starts.append(first)
        down, up = stroke_ticks(args.session)
        runs = []
        for _ in range(args.runs):
            frames, notes, _, peak = run_game(args, display, last_tick(args.session) + 10, log, args.session)
            stroke = [f for f in frames if down < f["tick"] <= up + 1]
            runs.append((statistics.median(f["present_ms"] for f in stroke), stroke, peak))
        runs.sort(key=lambda r: r[0])
        _, stroke, _ = runs[len(runs) // 2]
        peaks = [r[2] for r in runs]
        total = [f["tick_ms"] + f["render_ms"] + f["present_ms"] for f in stroke]
        present = [f["present_ms"] for f in stroke]
        over = sum(1 for t in total if t > BUDGET_MS)
        if args.json:
            print(json.dumps(dict(
                notes=notes, startup_min_ms=min(starts), startup_median_ms=statistics.median(starts),
                frames=len(stroke), present_median_ms=statistics.median(present), frame_median_ms=statistics.median(total),
                frame_p90_ms=pct(total, 90), frame_max_ms=max(total), over_33ms_share=over / len(stroke),
                redrawn_median_px=statistics.median(f["pixels"] for f in stroke), peak_mb=max(peaks) / 1024)))
            return
        print(f"window {args.size}, {' / '.join(notes) or 'no present path noted'}")
        print(f"start-up to the first frame shown: min {min(starts):.0f} ms, median {statistics.median(starts):.0f} ms"
              f" ({args.startup_runs} runs)")
        print(f"comb stroke, {len(stroke)} frames (the run of the median present of {args.runs}):")
        print(f"  present   median {statistics.median(present):.2f} ms, p90 {pct(present, 90):.2f} ms,"
              f" max {max(present):.2f} ms")
        print(f"  render    median {statistics.median(f['render_ms'] for f in stroke):.2f} ms")
        print(f"  frame     median {statistics.median(total):.2f} ms, p90 {pct(total, 90):.2f} ms,"
              f" max {max(total):.2f} ms (tick + draw + present)")
        print(f"  over 33 ms: {over} of {len(stroke)} frames ({100 * over / len(stroke):.1f} %)")
        print(f"  redrawn   median {statistics.median(f['pixels'] for f in stroke) / 1e6:.3f} Mpx a frame")
        print(f"peak memory (the game's own VmHWM): {max(peaks) / 1024:.0f} MB (max of {args.runs} runs;"
              f" min {min(peaks) / 1024:.0f} MB)")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
