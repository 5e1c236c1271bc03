#!/usr/bin/env python3
"""Renders one symbol of assets/art at one frame to a PNG, for looking at artwork.

  tools/art/preview.py SYMBOL[:FRAME] [-o out.png] [--set NAME=FRAME ...]
                       [--tint RRGGBB] [--box X,Y,W,H] [--scale S] [--bg COLOUR]

FRAME is a number or a label; --set sends a nested instance (by instance name) to a
frame, e.g. --set _inside=curlyA_left or --set _body=state2. Needs rsvg-convert.
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svgflat  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("symbol")
    ap.add_argument("-o", "--out", default="/tmp/preview.png")
    ap.add_argument("--set", action="append", default=[])
    ap.add_argument("--tint")
    ap.add_argument("--box", default="-300,-300,600,700")
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--bg", default="#CFEFE6")
    ap.add_argument("--art", default=os.path.join(ROOT, "assets", "art"))
    a = ap.parse_args()

    sym, _, frame = a.symbol.partition(":")
    overrides = dict(s.split("=", 1) for s in a.set)
    lib = svgflat.Library(a.art)
    frag = lib.flatten(sym, frame or None, overrides, a.tint)
    box = [float(v) for v in a.box.split(",")]
    size = (int(box[2] * a.scale), int(box[3] * a.scale))
    doc = svgflat.document(lib, [frag], box, a.bg, size)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(doc)
        tmp = f.name
    subprocess.run(["rsvg-convert", "-o", a.out, tmp], check=True)
    os.unlink(tmp)
    print(a.out)


if __name__ == "__main__":
    main()
