#!/usr/bin/env python3
"""Mock of the play screen's head: a client figure with a made-up hairstyle of tinted
strands, roots and bases placed the way the game places them, on the 720 x 480 stage.
Only for judging the artwork; the real starting hairstyles live in the tuning data.

  tools/art/mock_head.py [--client 1|2] [--mood LABEL] [--body state1|state2]
                         [--dye RRGGBB] [--curly] [--length K] [-o out.png]
"""
import argparse
import math
import os
import random
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svgflat  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NS = svgflat.SVG_NS


def table_rows(client):
    """The starting hairstyle of the tuning data, when it has been generated."""
    path = os.path.join(ROOT, "src", "game", "TuningTables.inc")
    if not os.path.exists(path):
        return None
    want = "SOPHIE" if client == 1 else "PUG"
    rows, on = [], False
    for line in open(path):
        if line.startswith("inline const") and "HAIR_STYLE" in line:
            on = want in line
        elif on and line.strip().startswith("{"):
            f = [v.strip().strip('"') for v in line.strip().strip("{},").split(",")]
            dye = int(f[6]) if len(f) > 6 and f[6].lstrip("-").isdigit() else 24
            rows.append((float(f[0]), float(f[1]), float(f[2]), float(f[3]), dye, f[5]))
    return rows or None


def sophie_style(rng):
    rows = [(-81, 31, -135.72, 304.58, 22), (80.25, 31, 103.96, 309.99, 22),
            (-31.2, -28.1, -153.87, 222.49, 1), (-6, -73.1, 144.99, -48.87, 22)]
    while len(rows) < 98:
        a = rng.uniform(0, 2 * math.pi)
        r = 130 * math.sqrt(rng.random())
        x, y = r * math.cos(a), -70 + r * math.sin(a)
        if y > -30 + 0.0093 * x * x:
            continue  # below the hairline: that is face
        side = -1 if x < -8 else 1
        gx, gy = side * rng.uniform(132, 158), rng.uniform(50, 110)
        d = math.hypot(gx - x, gy - y)
        length = rng.uniform(200, 280)
        tx, ty = x + (gx - x) / d * length, y + (gy - y) / d * length
        dye = 23 if rng.random() < 0.03 else 22
        rows.append((x, y, tx, ty, dye))
    return rows


def pug_style(rng):
    rows = [(10.4, 115, 19.99, 168.03, 24), (4, -74.7, 108.45, -116.48, 24)]
    while len(rows) < 84:
        a = rng.uniform(0, 2 * math.pi)
        r = 186 * math.sqrt(rng.random())
        x, y = r * math.cos(a), -70 + r * math.sin(a)
        # the mask (eyes, muzzle) has no fur roots
        if abs(x) < 150 and -60 < y < 140:
            continue
        ang = math.atan2(y - (-20), x) + rng.uniform(-0.3, 0.3)
        length = 112.5 if rng.random() < 0.8 else rng.uniform(54, 112)
        rows.append((x, y, x + length * math.cos(ang), y + length * math.sin(ang), 24))
    return rows


PALETTE1 = {22: "F2DA91", 23: "FFE362", 1: "de60d6"}
PALETTE2 = {24: "754c1a"}


def exit_distance(x, y, ang, cx, cy, r):
    dx, dy = math.cos(ang), math.sin(ang)
    fx, fy = x - cx, y - cy
    b = fx * dx + fy * dy
    c = fx * fx + fy * fy - r * r
    disc = b * b - c
    return -b + math.sqrt(max(0, disc))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--client", type=int, default=1)
    ap.add_argument("--mood")
    ap.add_argument("--body", default="state1")
    ap.add_argument("--dye")
    ap.add_argument("--curly", action="store_true")
    ap.add_argument("--length", type=float, default=1.0)
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("-o", "--out", default="/tmp/mock.png")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    lib = svgflat.Library(os.path.join(ROOT, "assets", "art"))
    one = a.client == 1
    rows = table_rows(a.client) or (sophie_style(rng) if one else pug_style(rng))
    palette = PALETTE1 if one else PALETTE2
    radius = 160 if one else 200
    variations = ["A", "A", "B"] if one else ["B"]
    mood = a.mood or ("happy" if one else "neutral")

    head = ET.Element("{%s}g" % NS, {"transform": "translate(360,195) scale(0.78)"})
    figure = lib.flatten("Client%dFigure" % a.client, mood, {"_body": a.body})
    head.append(figure)
    roots = ET.SubElement(head, "{%s}g" % NS)
    bases = ET.SubElement(head, "{%s}g" % NS)
    hairs = []
    cache = {}
    for row in rows:
        x, y, tx, ty, dye = row[:5]
        dye = a.dye or palette[dye]
        ang = math.atan2(ty - y, tx - x)
        length = min(math.hypot(tx - x, ty - y) * a.length, 280 if one else 150)
        rot = math.degrees(ang)
        to_centre = math.degrees(math.atan2(-y, -x))
        for parent, sym in ((roots, "HairRootClip"), (bases, "HairBaseClip")):
            g = ET.SubElement(parent, "{%s}g" % NS, {
                "transform": "translate(%.2f,%.2f) rotate(%.2f)" % (x, y, to_centre)})
            g.append(lib.flatten(sym, None, {}, dye))
        direction = row[5] if len(row) > 5 else ("left" if -90 < rot < 90 else "right")
        label = ("curly" if a.curly else "") + rng.choice(variations) + "_" + direction
        key = (label, dye)
        if key not in cache:
            cache[key] = lib.flatten("HairClip", None, {"_inside": label}, dye)
        g = ET.Element("{%s}g" % NS, {
            "transform": "translate(%.2f,%.2f) rotate(%.2f) scale(%.4f,1)" % (
                x, y, rot, length / 100.0)})
        g.append(cache[key])
        hairs.append((round(exit_distance(x, y, ang, 0, -70, radius)), g))
    hairs.sort(key=lambda h: h[0])
    hc = ET.SubElement(head, "{%s}g" % NS)
    for _, g in hairs:
        hc.append(g)
    # the stage's furniture, roughly: the tool column and the swatch grid areas
    deco = [ET.Element("{%s}rect" % NS, {"x": "20", "y": "80", "width": "60", "height": "360",
                                          "rx": "14", "fill": "#FFF6E6", "fill-opacity": "0.7"}),
            ET.Element("{%s}rect" % NS, {"x": "565", "y": "85", "width": "145", "height": "325",
                                          "rx": "14", "fill": "#FFF6E6", "fill-opacity": "0.7"})]
    doc = svgflat.document(lib, deco + [head], (0, 0, 720, 480), "#CFEFE6",
                           (int(720 * a.scale), int(480 * a.scale)))
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(doc)
        tmp = f.name
    subprocess.run(["rsvg-convert", "-o", a.out, tmp], check=True)
    os.unlink(tmp)
    print(a.out)


if __name__ == "__main__":
    main()
