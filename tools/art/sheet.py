#!/usr/bin/env python3
"""Lays several frames of symbols side by side in one PNG, to compare moods or shapes.

  tools/art/sheet.py -o out.png --cell W,H --origin X,Y [--cols N] [--scale S]
                     [--tint RRGGBB] ITEM...

An ITEM is SYMBOL[:FRAME][@NAME=FRAME,NAME=FRAME][#TRANSFORM], e.g.
  Client1Figure:sad@_body=state2   or   HairClip@_inside=curlyA_left#scale(2.5,1)
Each cell shows the item with its origin at (X, Y) of the cell.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svgflat  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def parse_item(item):
    tr = ""
    if "#" in item:
        item, tr = item.split("#", 1)
    over = {}
    if "@" in item:
        item, sets = item.split("@", 1)
        over = dict(s.split("=", 1) for s in sets.split(","))
    sym, _, frame = item.partition(":")
    return sym, frame or None, over, tr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("items", nargs="+")
    ap.add_argument("-o", "--out", default="/tmp/sheet.png")
    ap.add_argument("--cell", default="300,300")
    ap.add_argument("--origin", default="150,150")
    ap.add_argument("--cols", type=int, default=4)
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--tint")
    ap.add_argument("--bg", default="#CFEFE6")
    ap.add_argument("--art", default=os.path.join(ROOT, "assets", "art"))
    a = ap.parse_args()
    cw, ch = (float(v) for v in a.cell.split(","))
    ox, oy = (float(v) for v in a.origin.split(","))
    lib = svgflat.Library(a.art)
    body = []
    for i, item in enumerate(a.items):
        sym, frame, over, tr = parse_item(item)
        frag = lib.flatten(sym, frame, over, a.tint)
        col, row = i % a.cols, i // a.cols
        clip = ET.Element("{%s}clipPath" % svgflat.SVG_NS, {"id": "cell%d" % i})
        ET.SubElement(clip, "{%s}rect" % svgflat.SVG_NS, {
            "x": str(col * cw), "y": str(row * ch), "width": str(cw), "height": str(ch)})
        body.append(clip)
        cell = ET.Element("{%s}g" % svgflat.SVG_NS, {"clip-path": "url(#cell%d)" % i})
        g = ET.SubElement(cell, "{%s}g" % svgflat.SVG_NS,
                          {"transform": "translate(%g,%g) %s" % (col * cw + ox, row * ch + oy, tr)})
        g.append(frag)
        body.append(cell)
        label = ET.Element("{%s}text" % svgflat.SVG_NS, {
            "x": str(col * cw + 6), "y": str(row * ch + 16), "font-size": "13",
            "font-family": "sans-serif", "fill": "#5A3A31"})
        label.text = item.split("#")[0]
        body.append(label)
    cols = min(a.cols, len(a.items))
    rows = (len(a.items) + a.cols - 1) // a.cols
    box = (0, 0, cols * cw, rows * ch)
    doc = svgflat.document(lib, body, box, a.bg,
                           (int(box[2] * a.scale), int(box[3] * a.scale)))
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(doc)
        tmp = f.name
    subprocess.run(["rsvg-convert", "-o", a.out, tmp], check=True)
    os.unlink(tmp)
    print(a.out)


if __name__ == "__main__":
    main()
