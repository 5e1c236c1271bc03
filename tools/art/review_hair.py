#!/usr/bin/env python3
"""Plays the hair through every tool and every dye, for both clients, and lays the results
out as contact sheets, for judging the strand artwork in the game itself.

Each state is a replay of its own (written into OUT/replays as JSON lines): the client is
picked on the menu, one tool or swatch is picked from the palette and stroked over the whole
head. Each replay is shot at 1920 x 1080 and at four times the stage, from which crops of the
crown and of the tips are cut. ImageMagick's montage lays them out:

  OUT/<client>-tools.png        start, combed, blown, curled, straightened, cut, trimmed, grown
  OUT/<client>-dyes.png         the 24 swatches
  OUT/<client>-dyes-zoom.png    the crown at 4x in each of the 24 swatches
  OUT/<client>-tools-zoom.png   the tips at 4x in each tool state

  tools/art/review_hair.py [--bin build/snip-and-style] [--out DIR] [--client sophie|pug]
                              [--group tools|dyes|curled-dyes]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Stage places of the menu and the play screen's palette (from a tree dump of scene 1).
CLIENTS = {"sophie": (160, 300), "pug": (400, 280)}
PLAY = (610, 340)
TOOLS = {"straightener": 98, "curler": 154, "grower": 210, "trimmer": 265,
         "scissors": 321, "blower": 377, "comb": 433}
SWATCH_X = (580, 618, 656, 694)
SWATCH_Y = (103, 161, 219, 277, 335, 393)
# The swatches' dyes, row by row, as the tuning data gives them.
DYES = {
    "sophie": ["FFD2FB", "de60d6", "7408c0", "500187", "A0DCF5", "1eb5f4", "0051f7", "001c55",
               "A1FF97", "21c111", "1f7616", "16520f", "FFCBCB", "ff7c7c", "cd2727", "561414",
               "edeaea", "bbbbbb", "8C8C8C", "000000", "F2E7C7", "F2E1AE", "F2DA91", "FFE362"],
    "pug": ["ffffff", "de60d6", "7408c0", "500187", "ffffff", "1eb5f4", "0051f7", "001c55",
            "ffffff", "21c111", "1f7616", "16520f", "ffffff", "ebce8a", "af7836", "e86d00",
            "ffffff", "ff7c7c", "cd2727", "761f1f", "ffffff", "ececec", "968e86", "000000"],
}
# The hair's stage area: where a sweep passes to reach every strand.
HAIR = {"sophie": (200, 10, 520, 380), "pug": (160, 0, 560, 280)}
# Crops of a 4x shot (2880 x 1920): the crown and hairline, and the tips.
CROWN = {"sophie": "1000x640+940+40", "pug": "1200x640+840+0"}
TIPS = {"sophie": "760x640+760+640", "pug": "760x640+640+160"}


class Replay:
    def __init__(self, seed=1):
        self.events = [{"seed": seed}]
        self.t = 2

    def at(self, kind, x, y):
        self.events.append({"tick": self.t, "type": kind, "x": round(x, 1), "y": round(y, 1)})

    def click(self, x, y, wait=15):
        self.at("move", x, y)
        self.at("down", x, y)
        self.t += 1
        self.at("up", x, y)
        self.t += wait

    def stroke(self, points, step=6.0, hold=0):
        """Down at the first point, along the others `step` px a tick, up at the last."""
        x, y = points[0]
        self.at("move", x, y)
        self.at("down", x, y)
        for nx, ny in points[1:]:
            d = max(1, int(((nx - x) ** 2 + (ny - y) ** 2) ** 0.5 / step))
            for i in range(1, d + 1):
                self.t += 1
                self.at("move", x + (nx - x) * i / d, y + (ny - y) * i / d)
            x, y = nx, ny
        self.t += 1 + hold
        self.at("up", x, y)
        self.t += 20

    def write(self, path):
        with open(path, "w") as f:
            for e in self.events:
                f.write(json.dumps(e, separators=(",", ":")) + "\n")


def start(client):
    r = Replay()
    if client != "sophie":
        r.click(*CLIENTS[client], wait=8)
    r.click(*PLAY, wait=25)
    return r


def sweep(client, rows=18):
    """A zigzag over the whole hair, row by row."""
    x0, y0, x1, y1 = HAIR[client]
    pts = []
    for i in range(rows):
        y = y0 + (y1 - y0) * i / (rows - 1)
        pts += [(x0, y), (x1, y)] if i % 2 == 0 else [(x1, y), (x0, y)]
    return pts


def states(client):
    """(name, replay) for each tool state."""
    x0, y0, x1, y1 = HAIR[client]
    cx = (x0 + x1) / 2
    out = [("start", start(client))]

    r = start(client)
    r.click(50, TOOLS["comb"])
    # combed over to the right, then the left side down
    r.stroke([(x0, y0 + 40), (x1, y0 + 120)], step=7)
    r.stroke([(x0, y0 + 90), (x1, y0 + 170)], step=7)
    r.stroke([(cx - 60, y0 + 20), (cx - 80, y1)], step=7)
    out.append(("combed", r))

    r = start(client)
    r.click(50, TOOLS["blower"])
    r.stroke([(cx, y1 - 40), (cx + 20, y1 - 30), (cx - 20, y1 - 40)], step=1, hold=60)
    out.append(("blown", r))

    r = start(client)
    r.click(50, TOOLS["curler"])
    r.stroke(sweep(client, 12), step=12)
    out.append(("curled", r))

    r = start(client)
    r.click(50, TOOLS["curler"])
    r.stroke(sweep(client, 12), step=12)
    r.click(50, TOOLS["straightener"])
    r.stroke(sweep(client, 12)[: 12], step=12)
    out.append(("curled-half-straight", r))

    r = start(client)
    r.click(50, TOOLS["scissors"])
    y = (y0 + y1) / 2 if client == "sophie" else y0 + 100
    r.stroke([(x0 - 30, y), (x1 + 30, y)], step=8)
    out.append(("cut", r))

    r = start(client)
    r.click(50, TOOLS["trimmer"])
    r.stroke(sweep(client, 14), step=10)
    out.append(("trimmed", r))

    r = start(client)
    r.click(50, TOOLS["trimmer"])
    r.stroke(sweep(client, 14), step=10)
    r.click(50, TOOLS["curler"])
    r.stroke(sweep(client, 12), step=12)
    out.append(("trimmed-curled", r))

    r = start(client)
    r.click(50, TOOLS["grower"])
    for _ in range(3):
        r.stroke(sweep(client, 10), step=8)
    out.append(("grown", r))

    r = start(client)
    r.click(50, TOOLS["grower"])
    for _ in range(3):
        r.stroke(sweep(client, 10), step=8)
    r.click(50, TOOLS["curler"])
    r.stroke(sweep(client, 12), step=12)
    out.append(("grown-curled", r))
    return out


def dyes(client, then_curl=False):
    out = []
    for row, y in enumerate(SWATCH_Y):
        for col, x in enumerate(SWATCH_X):
            r = start(client)
            if then_curl:
                r.click(50, TOOLS["curler"])
                r.stroke(sweep(client, 12), step=12)
            r.click(x, y)
            for _ in range(2):
                r.stroke(sweep(client, 22), step=5)
            i = row * 4 + col
            out.append(("%02d %s" % (i + 1, DYES[client][i]), r))
    return out


def shoot(binary, replay, out_png, size):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home)
        subprocess.run([binary, "--headless", "--replay", replay, "--size", size,
                        "--screenshot", out_png], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def montage(files, labels, out, tile, geometry):
    args = ["montage"]
    for f, label in zip(files, labels):
        args += ["-label", label, f]
    args += ["-tile", tile, "-geometry", geometry, "-pointsize", "20", "-background", "#333",
             "-fill", "white", out]
    subprocess.run(args, check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "snip-and-style"))
    ap.add_argument("--out", default="hair-review")
    ap.add_argument("--client", choices=sorted(CLIENTS), action="append")
    ap.add_argument("--group", choices=["tools", "dyes", "curled-dyes"], action="append")
    args = ap.parse_args()
    os.makedirs(os.path.join(args.out, "replays"), exist_ok=True)
    os.makedirs(os.path.join(args.out, "shots"), exist_ok=True)
    for client in args.client or ["sophie", "pug"]:
        groups = {"tools": lambda: states(client), "dyes": lambda: dyes(client),
                  "curled-dyes": lambda: dyes(client, then_curl=True)}
        for group in args.group or list(groups):
            items = groups[group]()
            full, zoom, names = [], [], []
            for name, r in items:
                base = os.path.join(args.out, "%s-%s-%s" % (client, group, name.split()[0]))
                replay = os.path.join(args.out, "replays", os.path.basename(base) + ".jsonl")
                r.write(replay)
                shot = os.path.join(args.out, "shots", os.path.basename(base))
                shoot(args.bin, replay, shot + ".png", "1920x1080")
                shoot(args.bin, replay, shot + "-4x.png", "2880x1920")
                crop = CROWN[client] if group != "tools" else TIPS[client]
                subprocess.run(["convert", shot + "-4x.png", "-crop", crop, "+repage",
                                shot + "-zoom.png"], check=True)
                full.append(shot + ".png")
                zoom.append(shot + "-zoom.png")
                names.append(name)
            sheet = os.path.join(args.out, "%s-%s" % (client, group))
            tile = "4x" if group != "tools" else "5x"
            montage(full, names, sheet + ".png", tile, "640x360+4+4")
            montage(zoom, names, sheet + "-zoom.png", tile, "500x320+4+4")
            print(sheet + ".png", sheet + "-zoom.png")


if __name__ == "__main__":
    sys.exit(main())
