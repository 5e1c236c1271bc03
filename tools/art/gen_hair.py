#!/usr/bin/env python3
"""Writes assets/art/hair.svg: the strand pictures HairClip, HairRootClip, HairBaseClip.

The strands are tinted by adding the dye to their colours, so everything here is black
and dark greys: a lock's outline is black and its body and highlights greys above it. The
game (HairObject::tintStrand) lays these greys 1.5 to 3.5 times stronger, most on the
darkest and the palest dyes, and all of it a shade lower but on the darkest, so that the
body comes out about the dye and the outline a darker shade of it. Keep the steps between
the greys as they are: they were set for that gain.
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

# A lock is drawn from its shadow side up: the darkest part (black) shows only as the rim, a
# lighter shade band runs inside it on the side away from the light, the body is lighter
# again, and the lit side carries one soft highlight with a brighter streak in it. Light
# comes from -y in a picture's own space; the "right" shapes are mirrored, so on the head
# the shadow side is always the one towards the scalp.
RIM = "#000000"      # the outline and the shadow side: the dye, or a shade under it
BODY = "#0B0B0B"     # grey 11: the lit body, about the dye
SOFT = "#171717"     # grey 23: the soft highlight
GLINT = "#242424"    # grey 36: a short streak inside it

def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def exact(v):
    return "0" if v == 0 else repr(float(v))


def smooth_path(points, corners=(), closed=True, flat=()):
    """Catmull-Rom through the points as cubic Bezier path data; corner points stay sharp.
    At a point of `flat` the curve runs level (its controls share its y), and that point
    is written exactly: it is where a shape reaches its measured extent."""
    n = len(points)
    corners = set(i % n for i in corners)
    flat = set(i % n for i in flat)
    # with level points, no control may stand outside the points' span either, so the
    # curve (inside its controls' hull) reaches no further than the level points
    y_lo, y_hi = min(p[1] for p in points), max(p[1] for p in points)

    def keep(c):
        # nothing reaches behind the root or past the tip: that span is the unit length
        x = min(LENGTH, max(0.0, c[0]))
        return (x, min(y_hi, max(y_lo, c[1]))) if flat else (x, c[1])
    d = ["M%s,%s" % (fmt(points[0][0]), fmt(points[0][1]))]
    for i in range(n if closed else n - 1):
        j = (i + 1) % n
        p1, p2 = points[i], points[j]
        p0 = p1 if (i in corners or (not closed and i == 0)) else points[(i - 1) % n]
        p3 = p2 if (j in corners or (not closed and j == n - 1)) else points[(j + 1) % n]
        c1 = keep((p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6))
        c2 = keep((p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6))
        f = [fmt] * 6
        if flat:
            # a rounded control must not step past the span either
            f[1] = f[3] = f[5] = lambda v: fmt(v) if y_lo < float(fmt(v)) < y_hi else exact(v)
        if i in flat:
            c1 = (c1[0], p1[1])
            f[1] = exact
        if j in flat:
            c2 = (c2[0], p2[1])
            f[3] = f[5] = exact
        d.append("C%s,%s %s,%s %s,%s" % tuple(fn(v) for fn, v in zip(f, (*c1, *c2, *p2))))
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


def silhouette(lock, reach):
    """The outline of a lock as points, corner indices and level points. Its extent is what
    the engine measures (the unit length, and the bounds of every strand in a state dump),
    so it must not move: `reach` is how far the +y flank has to bulge near the tip to keep
    a lock's measured extent, and the fullest point of the bulge runs level exactly there."""
    upper, lower = lock.outline(0.0, 1.0)
    if reach is None:
        return round_root(upper + lower[1:], {len(upper) - 1}, set())
    ts = [1 - i / (N - 1) for i in range(N)]
    base = [p[1] for p in lower]

    def bulged(k):
        return [y + k * math.exp(-((t - 0.8) / 0.12) ** 2) for y, t in zip(base, ts)]
    lo, hi = 0.0, 5.0
    for _ in range(60):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if max(bulged(mid)) < reach[1] else (lo, mid)
    ys = bulged(lo)
    top = max(range(N), key=lambda i: ys[i])
    ys[top] = reach[1]
    lower = [(p[0], y) for p, y in zip(lower, ys)]
    # and the -y flank reaches its old extent at its own fullest point
    crest = min(range(N), key=lambda i: upper[i][1])
    upper[crest] = (upper[crest][0], reach[0])
    return round_root(upper + lower[1:], {len(upper) - 1}, {crest, len(upper) - 1 + top})


def tousled(lock, reach, notch_at=0.8, second_at=0.93):
    """The outline of a lock whose tip parts in two, as a tuft of fur does: the main point on
    the lit flank runs on to the tip at the unit length, a shorter second one stands off the
    shadow flank, with a notch between them reaching in to `notch_at`. Drawn long on Sophie
    it is a lock with a tousled end; short on Pug, a tuft. The measured extent is kept as in
    `silhouette`, the +y flank bulging to its old reach before the notch."""
    h = lock.half
    ts = [i / (N - 1) for i in range(N)]
    upper = [lock.edge(t, -1) for t in ts]

    def at(t, off):
        x, y, nx, ny = lock.frame(t)
        return (max(0.0, x + nx * off), y + ny * off)
    # back from the main tip along its inner edge to the bottom of the notch, which keeps
    # clear of the lit body (out to 0.15 of the half thickness)
    inner = [at(t, 0.32 * h(notch_at) * (1 - (t - notch_at) / (1 - notch_at)) ** 0.8)
             for t in (0.97, 0.93, 0.89)]
    notch = at(notch_at, 0.3 * h(notch_at))
    # the second point stands as far off the shadow flank as the measured extent allows
    _, cy, _, ny = lock.frame(second_at)
    second = at(second_at, min(0.8 * h(notch_at - 0.04), (reach[1] - 0.6 - cy) / ny))
    flank_ts = [t for t in reversed(ts) if t < notch_at - 0.05]
    base = [lock.edge(t, 1) for t in flank_ts]

    def bulged(k):
        return [p[1] + k * math.exp(-((t - 0.66) / 0.12) ** 2) for p, t in zip(base, flank_ts)]
    lo, hi = 0.0, 5.0
    for _ in range(60):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if max(bulged(mid)) < reach[1] else (lo, mid)
    ys = bulged(lo)
    top = max(range(len(ys)), key=lambda i: ys[i])
    ys[top] = reach[1]
    lower = [(p[0], y) for p, y in zip(base, ys)]
    crest = min(range(N), key=lambda i: upper[i][1])
    upper[crest] = (upper[crest][0], reach[0])
    pts = upper + inner + [notch, second] + lower
    tip, bottom = N - 1, N - 1 + len(inner) + 1
    return round_root(pts, {tip, bottom, bottom + 1}, {crest, bottom + 2 + top})


def round_root(pts, corners, flat):
    """The root end of a lock is rounded, through one point on the centre line at x = 0,
    so a lock starting at the hairline does not show a square cut."""
    first, last = pts[0], pts[-1]
    mid, half = (first[1] + last[1]) / 2, (last[1] - first[1]) / 2
    cap = [(0.0, mid), (0.9, mid - 0.8 * half)]
    # one point more at the start shifts every index by one
    return (cap + pts[1:-1] + [(0.9, mid + 0.8 * half)], {i + 1 for i in corners},
            {i + 1 for i in flat})


def band(lock, t0, t1, lo, hi, n):
    """The region between offsets lo(t) and hi(t) along a lock's normal, from t0 to t1: the
    far end closes in a point, the near end is rounded through its middle."""
    ts = [t0 + (t1 - t0) * i / (n - 1) for i in range(n)]

    def at(t, off):
        x, y, nx, ny = lock.frame(t)
        return (max(0.0, x + nx * off), y + ny * off)
    upper = [at(t, lo(t)) for t in ts]
    lower = [at(t, hi(t)) for t in reversed(ts)]
    near = at(t0, (lo(t0) + hi(t0)) / 2)
    return [near] + upper[1:] + lower[1:-1], {len(upper) - 1}


def window(t0, t1, p=0.8):
    return lambda t: max(0.0, math.sin(math.pi * (t - t0) / (t1 - t0))) ** p


def lock_paths(lock, reach=None, glint=False, parted=False):
    """Rim and shadow side, body, soft highlight and (on the broad locks) a short streak."""
    h = lock.half
    out = [(RIM,) + (tousled(lock, reach) if parted else silhouette(lock, reach))]
    # the body covers the lit half and a little more, inside a thin rim of the dye on the
    # lit flank; the rest, towards the scalp, is the dye itself: the shadow side
    def far(t):
        return 0.15 * h(t)

    def near(t):
        return -h(t) + 1.1
    end = 0.5
    while end < 1 and far(end) - near(end) > 0.6:
        end += 0.002
    out.append((BODY,) + band(lock, 0.012, end, near, far, 30))
    # one soft highlight, few and quiet: many strands lie side by side on the head
    strokes = [(SOFT, 0.07, 0.62, -0.45, 0.2)]
    if glint:
        strokes.append((GLINT, 0.16, 0.36, -0.5, 0.07))
    for fill, t0, t1, at, width in strokes:
        w = window(t0, t1)
        out.append((fill,) + band(lock, t0, t1, lambda t, a=at, k=width, w=w: h(t) * (a - k * w(t)),
                                  lambda t, a=at, k=width, w=w: h(t) * (a + k * w(t)), 16))
    return out


def paths(parts, mirror):
    s = -1 if mirror else 1
    return [(p[0], smooth_path([(x, s * y) for x, y in p[1]], p[2], flat=p[3] if len(p) > 3 else ()))
            for p in parts]


def shapes():
    a = lock_paths(Lock(straight(1, 12.0), taper(7.0, 10.5, 0.36, 0.62)), A_REACH, glint=True)
    # B is Pug's every tuft and a third of Sophie's locks: its tip parts in two short points
    b = lock_paths(Lock(straight(1, 9.0), taper(7.0, 10.5, 0.46, 0.6)), B_REACH, parted=True)
    ca = lock_paths(Lock(curly(1, 6.0, 3.0, 3.0), taper(6.8, 9.4, 0.3, 0.6)))
    cb = lock_paths(Lock(curly(1, 6.5, 3.5, 2.0), taper(6.6, 9.0, 0.34, 0.55)))
    out = {}
    for direction, mirror in (("left", False), ("right", True)):
        out["A_" + direction] = paths(a, mirror)
        out["B_" + direction] = paths(b, mirror)
        out["curlyA_" + direction] = paths(ca, mirror)
        out["curlyB_" + direction] = paths(cb, mirror)
    return out


# The extent of lock A across its length, kept from the first drawing so the strands
# measure as they always have.
A_REACH = (-9.545980762113533, 13.391522793142887)
B_REACH = (-9.4, 12.06)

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
    # where the strand leaves the scalp, seen once the strand is shaved: a little dome of
    # stubble, dark on its rim and lit on the same side as the locks
    return [
        '    <g id="HairRootClip">',
        '      <ellipse cx="4" cy="0" rx="7" ry="5.5" fill="%s"/>' % RIM,
        '      <ellipse cx="4.2" cy="-0.8" rx="5.4" ry="4.2" fill="%s"/>' % BODY,
        '      <ellipse cx="5" cy="-2" rx="2.8" ry="1.4" fill="%s"/>' % SOFT,
        "    </g>",
    ]


def base_symbol():
    # the hair lying flat on the scalp around the root, along +x, which the game turns
    # towards the middle of the head. The back end (outwards, over the rim of the scalp)
    # is broad and nearly flat, so the bases of neighbouring roots close into one smooth
    # crown; the front end comes to a soft point, so along the forehead the hairline ends
    # in tips of hair rather than bumps. One flat colour: bases overlap in any order, and
    # an edge drawn on each would show through the crown as scallops. That colour is the
    # locks' lit body, not their rim, so that on the crown too the locks lying over the
    # scalp show their outlines (the game's cap under the bases takes the same colour).
    return [
        '    <g id="HairBaseClip">',
        '      <path fill="%s" d="M-26,0C-26,-5.21 -24.77,-10.34 -22.4,-14.98C-21.67,-16.41 -19.2,-16.5'
        ' -17,-16.5C-8,-16.5 10,-8 19,0C10,8 -8,16.5 -17,16.5C-19.2,16.5 -21.67,16.41 -22.4,14.98'
        'C-24.77,10.34 -26,5.21 -26,0Z"/>' % BODY,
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
