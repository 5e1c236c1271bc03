#!/usr/bin/env python3
"""Checks that the client and strand artwork offers what the hair engine asks of it:
the frame labels, the named children and the picture's unit width. Exit status 1 on a
miss, with one line per problem.

  tools/art/check.py
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svgflat  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MOODS = ["happy", "smile", "neutral", "sad", "surprised", "blower"]
SHAPES = ["A_left", "A_right", "B_left", "B_right",
          "curlyA_left", "curlyA_right", "curlyB_left", "curlyB_right"]


# The extents of the strand pictures as the engine measures them (anchors and the turning
# points of each curve, as the runtime's bounds do). A strand is scaled by its length over
# the picture's width, and every strand's bounds go into the state dumps of the recorded
# sessions, so redrawn strands must keep these to the last digit.
EXTENTS = {
    "A_left": (0, -9.545980762113533, 100, 13.391522793142887),
    "B_left": (0, -9.4, 100, 12.06),
    "curlyA_left": (0, -14.405936113243294, 100, 13.995838080188827),
    "curlyB_left": (0, -14.239385818857716, 100, 14.223839368403114),
    "HairRootClip": (-3, -5.5, 11, 5.5),
    "HairBaseClip": (-26, -16.5, 19, 16.5),
}
for _k in ("A", "B", "curlyA", "curlyB"):
    _x0, _y0, _x1, _y1 = EXTENTS[_k + "_left"]
    EXTENTS[_k + "_right"] = (_x0, -_y1, _x1, -_y0)
KAPPA = 0.5522847498307936


def cubic_points(p0, c1, c2, p1):
    """The end points of a cubic and its turning points in x and in y."""
    out = [p0, p1]
    for k in (0, 1):
        v0, v1, v2, v3 = p0[k], c1[k], c2[k], p1[k]
        a, b, c = -v0 + 3 * v1 - 3 * v2 + v3, 2 * (v0 - 2 * v1 + v2), v1 - v0
        if abs(a) < 1e-12:
            roots = [-c / b] if abs(b) > 1e-12 else []
        else:
            disc = b * b - 4 * a * c
            roots = [] if disc < 0 else [(-b + math.sqrt(disc)) / (2 * a), (-b - math.sqrt(disc)) / (2 * a)]
        for t in roots:
            if 0 < t < 1:
                mt = 1 - t
                w = (mt * mt * mt, 3 * mt * mt * t, 3 * mt * t * t, t * t * t)
                out.append(tuple(w[0] * p0[i] + w[1] * c1[i] + w[2] * c2[i] + w[3] * p1[i] for i in (0, 1)))
    return out


def shape_points(el):
    """Points spanning one shape element, for its bounds: paths of M, C and Z, ellipses."""
    tag = svgflat.local(el.tag)
    if tag == "ellipse":
        cx, cy, rx, ry = (float(el.get(k)) for k in ("cx", "cy", "rx", "ry"))
        kx, ky = rx * KAPPA, ry * KAPPA
        segs = [((cx + rx, cy), (cx + rx, cy + ky), (cx + kx, cy + ry), (cx, cy + ry)),
                ((cx, cy + ry), (cx - kx, cy + ry), (cx - rx, cy + ky), (cx - rx, cy)),
                ((cx - rx, cy), (cx - rx, cy - ky), (cx - kx, cy - ry), (cx, cy - ry)),
                ((cx, cy - ry), (cx + kx, cy - ry), (cx + rx, cy - ky), (cx + rx, cy))]
        return [p for s in segs for p in cubic_points(*s)]
    if tag != "path":
        return []
    tokens = re.findall(r"[A-Za-z]|-?\d*\.?\d+(?:e-?\d+)?", el.get("d"))
    out, pen, i = [], (0.0, 0.0), 0
    while i < len(tokens):
        op = tokens[i]
        i += 1
        if op == "M":
            pen = (float(tokens[i]), float(tokens[i + 1]))
            i += 2
        elif op == "C":
            while i < len(tokens) and not tokens[i].isalpha():
                v = [float(x) for x in tokens[i:i + 6]]
                i += 6
                out += cubic_points(pen, (v[0], v[1]), (v[2], v[3]), (v[4], v[5]))
                pen = (v[4], v[5])
        elif op != "Z":
            raise ValueError("strand paths are written with M, C and Z only, not " + op)
    return out


def extent(elements):
    pts = [p for el in elements for p in shape_points(el)]
    return (min(x for x, _ in pts), min(y for _, y in pts), max(x for x, _ in pts), max(y for _, y in pts))


def named(lib, sym_id):
    """Instance names of a symbol's children on any frame, with the symbol they place."""
    out = {}
    for el in lib.symbols[sym_id].iter():
        if el.get("data-name"):
            href = el.get("href") or el.get("{%s}href" % svgflat.XLINK_NS) or ""
            out[el.get("data-name")] = href.lstrip("#")
    return out


def main():
    lib = svgflat.Library(os.path.join(ROOT, "assets", "art"))
    problems = []

    def need_labels(sym, labels):
        have = lib.labels(lib.symbols[sym])
        for label in labels:
            if label not in have:
                problems.append("%s: no frame labelled %s" % (sym, label))

    for fig, body in (("Client1Figure", "Client1Body"), ("Client2Figure", "Client2Body")):
        for sym in (fig, body):
            if sym not in lib.symbols:
                problems.append("missing symbol " + sym)
        if problems:
            continue
        need_labels(fig, MOODS)
        need_labels(body, ["state1", "state2"])
        kids = named(lib, fig)
        if kids.get("_body") != body:
            problems.append("%s: _body should place %s" % (fig, body))
        if "_hitArea" not in kids:
            problems.append("%s: no _hitArea" % fig)
    for sym in ("HairClip", "HairRootClip", "HairBaseClip"):
        if sym not in lib.symbols:
            problems.append("missing symbol " + sym)
    if "HairClip" in lib.symbols:
        need_labels("HairClip", ["default", "push", "blower", "ribbon"])
        inside = named(lib, "HairClip").get("_inside")
        if not inside:
            problems.append("HairClip: no _inside")
        else:
            need_labels(inside, SHAPES)
            for fg in lib.frame_groups(lib.symbols[inside]):
                label = fg.get("data-label")
                have = extent(list(fg))
                if label in EXTENTS and have != EXTENTS[label]:
                    problems.append("%s %s: measures %r, the engine expects %r" % (
                        inside, label, have, EXTENTS[label]))
    for sym in ("HairRootClip", "HairBaseClip"):
        if sym in lib.symbols:
            have = extent(list(lib.symbols[sym]))
            if have != EXTENTS[sym]:
                problems.append("%s: measures %r, the engine expects %r" % (sym, have, EXTENTS[sym]))
    for p in problems:
        print(p)
    if not problems:
        print("artwork ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
