#!/usr/bin/env python3
"""Writes assets/art/hair.svg: the strand pictures HairClip, HairRootClip, HairBaseClip.

The strands are tinted by adding the dye to their colours, so everything here is black
(the body of a lock shows the exact dye) and dark greys (sheen that comes out lighter).
A picture runs from the root at (0, 0) along +x to its tip at x = 100: the game scales x
by length / width, so 100 is the unit length. Shapes are sampled from a centre line and a
thickness profile and written as smooth cubic paths.

  tools/art/gen_hair.py [out.svg]
"""
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LENGTH = 100.0
N = 28  # samples along a lock

BODY = "#000000"
SHEEN = "#181818"   # grey 24: the lighter inner band
GLINT = "#2A2A2A"   # grey 42: the brightest streak
SHADE = "#0E0E0E"   # grey 14: faint texture


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def smooth_path(points, corners=(), closed=True):
    """Catmull-Rom through the points as cubic Bezier path data; corner points stay sharp."""
    n = len(points)
    corners = set(i % n for i in corners)
    d = ["M%s,%s" % (fmt(points[0][0]), fmt(points[0][1]))]
    for i in range(n if closed else n - 1):
        j = (i + 1) % n
        p1, p2 = points[i], points[j]
        p0 = p1 if (i in corners or (not closed and i == 0)) else points[(i - 1) % n]
        p3 = p2 if (j in corners or (not closed and j == n - 1)) else points[(j + 1) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append("C%s,%s %s,%s %s,%s" % tuple(fmt(v) for v in (*c1, *c2, *p2)))
    if closed:
        d.append("Z")
    return "".join(d)


class Lock:
    """A lock: centre line y = centre(t), half thickness half(t), t = x / LENGTH."""

    def __init__(self, centre, half):
        self.centre = centre
        self.half = half

    def frame(self, t):
        x = t * LENGTH
        y = self.centre(t)
        e = 1e-3
        dy = (self.centre(min(1, t + e)) - self.centre(max(0, t - e))) / (
            (min(1, t + e) - max(0, t - e)) * LENGTH)
        ln = math.hypot(1, dy)
        return x, y, -dy / ln, 1 / ln  # point and unit normal (towards +y)

    def edge(self, t, side, scale=1.0, shift=0.0):
        x, y, nx, ny = self.frame(t)
        h = self.half(t) * scale * side + shift
        return (max(0.0, x + nx * h), y + ny * h)

    def outline(self, t0=0.0, t1=1.0, scale=1.0, shift=0.0, n=N):
        ts = [t0 + (t1 - t0) * i / (n - 1) for i in range(n)]
        upper = [self.edge(t, -1, scale, shift) for t in ts]
        lower = [self.edge(t, 1, scale, shift) for t in reversed(ts)]
        return upper, lower


def taper(root, peak, peak_at, power=0.85):
    def half(t):
        if t <= peak_at:
            return root + (peak - root) * math.sin(t / peak_at * math.pi / 2)
        u = (1 - t) / (1 - peak_at)
        return peak * (u ** power)
    return half


def straight(sign, bend):
    return lambda t: sign * bend * (t ** 2.2)


def curly(sign, amp, periods, bend):
    def c(t):
        ramp = min(1.0, t / 0.18)
        ramp = ramp * ramp * (3 - 2 * ramp)
        fade = 1 - 0.35 * t
        return sign * (amp * ramp * fade * math.sin(2 * math.pi * periods * t) + bend * t * t)
    return c


def lock_paths(lock, split_tip):
    """Body, texture, sheen band and glint of one lock, as lists of points with corners."""
    upper, lower = lock.outline(0.0, 1.0)
    if split_tip:
        # a fork near the tip: the tuft ends in two points, the second one on the +y flank
        notch = lock.edge(0.76, 1, 0.0, 0.8)
        tip_b = lock.edge(0.9, 1, 0.0, 5.0)
        keep = [p for p in lower if p[0] < lock.frame(0.72)[0]]
        pts = upper + [notch, tip_b] + keep
        n_up = len(upper)
        corners = {0, n_up - 1, n_up, n_up + 1, len(pts) - 1}
    else:
        pts = upper + lower[1:]
        corners = {0, len(upper) - 1, len(pts) - 1}
    out = [(BODY, pts, corners)]
    for fill, t0, t1, scale, shift, n in ((SHADE, 0.25, 0.88, 0.12, 4.0, 12),
                                          (SHEEN, 0.04, 0.8, 0.4, -2.0, 18),
                                          (GLINT, 0.1, 0.5, 0.14, -3.2, 12)):
        u, l = lock.outline(t0, t1, scale=scale, shift=shift, n=n)
        out.append((fill, u + l, {len(u) - 1}))
    return out


def paths(parts, mirror):
    s = -1 if mirror else 1
    return [(fill, smooth_path([(x, s * y) for x, y in pts], corners))
            for fill, pts, corners in parts]


def shapes():
    a = lock_paths(Lock(straight(1, 12.0), taper(7.0, 10.5, 0.36, 0.62)), False)
    b = lock_paths(Lock(straight(1, 9.0), taper(7.0, 10.5, 0.45, 0.45)), True)
    ca = lock_paths(Lock(curly(1, 6.0, 3.0, 3.0), taper(6.8, 9.4, 0.3, 0.6)), False)
    cb = lock_paths(Lock(curly(1, 6.5, 3.5, 2.0), taper(6.6, 9.0, 0.34, 0.55)), False)
    out = {}
    for direction, mirror in (("left", False), ("right", True)):
        out["A_" + direction] = paths(a, mirror)
        out["B_" + direction] = paths(b, mirror)
        out["curlyA_" + direction] = paths(ca, mirror)
        out["curlyB_" + direction] = paths(cb, mirror)
    return out


LABELS = ["A_left", "A_right", "B_left", "B_right",
          "curlyA_left", "curlyA_right", "curlyB_left", "curlyB_right"]


def shape_symbol():
    sh = shapes()
    lines = ['    <g id="HairShapeClip">']
    for i, label in enumerate(LABELS, 1):
        lines.append('      <g data-frame="%d" data-label="%s" data-action="stop">' % (i, label))
        for fill, d in sh[label]:
            lines.append('        <path fill="%s" d="%s"/>' % (fill, d))
        lines.append("      </g>")
    lines.append("    </g>")
    return lines


def strand_timeline():
    """HairClip's own timeline: rest, push wiggle, ribbon bounce, looping blower flutter."""
    keys = [(1, "default", 0, True, False)]
    # push: a 6-tick wiggle of a few degrees, ending at rest
    keys += [(2, "push", 0, False, True), (3, None, 4, False, True),
             (5, None, -3, False, True), (7, None, 1.5, False, True), (8, None, 0, True, False)]
    # ribbon: a small bounce as the ribbon lands
    keys += [(9, "ribbon", 0, False, True), (10, None, -3, False, True),
             (12, None, 2, False, True), (14, None, -0.8, False, True),
             (16, None, 0, True, False)]
    # blower: a flutter that keeps going while the blower is held; the timeline has no
    # go-to actions, so the cycle is laid out for ten seconds before it runs into rest
    cycle = [(0, 3.5), (2, -1.5), (4, 4.5), (7, -2.5), (9, 2), (11, -3.5), (13, 1)]
    period = 15
    start = 17
    f = start
    first = True
    while f + period <= start + 300:
        for off, rot in cycle:
            keys.append((f + off, "blower" if first else None, rot, False, True))
            first = False
        f += period
    keys.append((f, None, 0, False, False))
    lines = ['    <g id="HairClip">']
    for frame, label, rot, stop, tween in keys:
        attrs = 'data-frame="%d"' % frame
        if label:
            attrs += ' data-label="%s"' % label
        if tween:
            attrs += ' data-tween="motion"'
        if stop:
            attrs += ' data-action="stop"'
        tr = ' transform="rotate(%s)"' % fmt(rot) if rot else ""
        lines.append('      <g %s><use href="#HairShapeClip" data-name="_inside"%s/></g>'
                     % (attrs, tr))
    lines.append("    </g>")
    return lines


def root_symbol():
    # where the strand leaves the scalp: a soft dark dot, stubble once the strand is shaved
    return [
        '    <g id="HairRootClip">',
        '      <ellipse cx="4" cy="0" rx="7" ry="5.5" fill="%s"/>' % BODY,
        '      <ellipse cx="5" cy="-1.2" rx="3" ry="1.8" fill="%s"/>' % SHEEN,
        "    </g>",
    ]


def base_symbol():
    # the hair lying flat on the scalp around the root: a soft leaf along +x, which the
    # game turns towards the middle of the head; it reaches further back (outwards, over
    # the rim of the scalp) than forwards, so a hairline root does not spill onto the face
    return [
        '    <g id="HairBaseClip">',
        '      <path fill="%s" d="M-26,0C-26,-10 -14,-16.5 -2,-16.5C9,-16.5 17,-9 19,0'
        'C17,9 9,16.5 -2,16.5C-14,16.5 -26,10 -26,0Z"/>' % BODY,
        '      <path fill="%s" d="M-18,-6C-10,-9.5 2,-10 12,-5C2,-7 -10,-6.5 -18,-6Z"/>' % SHEEN,
        "    </g>",
    ]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "art", "hair.svg")
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- Strand pictures. Made by tools/art/gen_hair.py: edit the script, not this file."
        " Black and dark greys only: the game adds the dye to these colours. -->",
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
        ' version="1.1" width="240" height="200" viewBox="-10 -100 240 200">',
        "  <defs>",
    ]
    lines += shape_symbol() + strand_timeline() + root_symbol() + base_symbol()
    lines.append("  </defs>")
    lines.append("</svg>")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(out)


if __name__ == "__main__":
    main()
