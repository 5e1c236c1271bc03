"""Pictures of the tools, ribbons and dress-up items, each drawn about its own origin.

A tool icon fits a 44 x 44 box around (0, 0) (it sits on a 50-px candy button and reads at
48 px): a silhouette in two tones plus the warm outline. The cursor reuses the same
pictures at three times the size. Ribbon designs are about 40 px wide.
"""
import math

from draw import (BUTTER, CREAM, GOLD, GREEN, GREEN_DARK, LILAC, MINT_DEEP, OUT, PINK, ROSE,
                  SILVER, SILVER_DARK, SKY, WHITE, circle, ellipse, fmt, g, heart_d, line, path,
                  poly_d, rect, smooth, sparkle_d, star_points)

SW = 2.0


def rot(points, deg, cx=0.0, cy=0.0):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


# --- tools ---------------------------------------------------------------------------------

def scissors():
    """Blades up and to the right, pink finger rings down-left."""
    def blade(side):
        pts = [(-2.6 * side, 3), (-3.6 * side, -6), (-2.2 * side, -15), (0.6 * side, -23),
               (2.6 * side, -12), (2.8 * side, 3)]
        pts = rot(pts, 13 * side)
        return path(smooth(pts, {0, 3, 5}), WHITE, OUT, SW)

    def handle(side):
        cx, cy = 8.5 * side, 13.5
        return [path("M0,1 L%s,%s" % (fmt(cx * 0.55), fmt(cy * 0.55)), "none", OUT, 7.2),
                circle(cx, cy, 6.2, "none", OUT, 7.4),
                path("M0,1 L%s,%s" % (fmt(cx * 0.55), fmt(cy * 0.55)), "none", PINK, 3.4),
                circle(cx, cy, 6.2, "none", PINK, 3.4)]
    body = [handle(-1), blade(1), handle(1), blade(-1),
            path("M-1.6,-13 L-0.6,-20", "none", SILVER_DARK, 1.2),
            circle(0, 0.5, 2.4, BUTTER, OUT, 1.6)]
    return [g(body, transform="rotate(40) translate(0,2)")]


def comb():
    """A comb lying across, teeth down; the body is one outline with the teeth cut in."""
    pts = [(-21, -10), (19, -10), (22, -7), (22, 1)]
    x = 20.0
    teeth = 8
    w, gap, deep = 2.7, 2.2, 11.0
    top = 1.0
    cursor = 19.0
    d = "M-21,-7 Q-21,-10 -18,-10 L18,-10 Q22,-10 22,-6 L22,%s " % fmt(top)
    for i in range(teeth):
        xr = cursor - i * (w + gap)
        xl = xr - w
        d += "L%s,%s L%s,%s Q%s,%s %s,%s L%s,%s " % tuple(fmt(v) for v in (
            xr, top, xr, top + deep, (xr + xl) / 2, top + deep + 2.4, xl, top + deep, xl, top))
    d += "L-21,%s Z" % fmt(top)
    body = [path(d, LILAC, OUT, 1.7),
            path("M-18,-6.5 L18,-6.5", "none", "#E9DDFB", 2.4),
            circle(-16.5, -3.5, 1.4, "#A07CD6")]
    return [g(body, transform="rotate(-24) translate(0,2)")]


def blower():
    body = [
        # handle
        path("M-8,2 L-12,19 Q-12.5,22 -9,22 L-5,22 Q-2,22 -1.5,19 L1,4Z", PINK, OUT, SW),
        path("M-9.5,17 L-3.5,17", "none", "#E86F9E", 1.6),
        # barrel and nozzle
        path("M-8,-16 Q-20,-16 -20,-6 Q-20,5 -8,5 L8,3 L8,-14Z", PINK, OUT, SW),
        path("M8,-13 L17,-11.5 Q19,-11 19,-9 L19,-2 Q19,0 17,0.5 L8,2Z", BUTTER, OUT, SW),
        # the back grille
        circle(-10.5, -5.5, 6.2, WHITE, OUT, 1.6),
        path("M-13.5,-7.5 L-7.5,-7.5 M-14,-4.5 L-7,-4.5 M-13,-1.5 L-8.5,-1.5", "none", SILVER_DARK, 1.2),
        path("M-4,-12.5 Q2,-13.2 6,-12", "none", "#FFC4DA", 2.2),
        # air
        path("M22,-12 Q25,-13 28,-11.5 M23,-5.5 Q26.5,-6.5 29.5,-5 M22,1 Q25,0 28,1.5",
             "none", SKY, 2.4),
    ]
    return [g(body, transform="translate(-4,1)")]


def trimmer():
    body = [
        # body
        path("M-8,-8 L8,-8 Q10,6 8,17 Q7,22 0,22 Q-7,22 -8,17 Q-10,6 -8,-8Z", SKY, OUT, SW),
        path("M-4.5,-4 Q-6,6 -4.5,14", "none", "#C5E9FF", 2.4),
        circle(0, 3, 2.6, WHITE, OUT, 1.4),
        # head with blades
        path("M-11,-9 L11,-9 L11,-14 Q11,-16 9,-16 L-9,-16 Q-11,-16 -11,-14Z", SILVER, OUT, SW),
        # the comb guard in front of the blades
        path("".join("M%s,-16 L%s,-22 " % (fmt(x), fmt(x + 0.6)) for x in (-9, -5.4, -1.8, 1.8, 5.4, 9)),
             "none", OUT, 4.2),
        path("".join("M%s,-16 L%s,-22 " % (fmt(x), fmt(x + 0.6)) for x in (-9, -5.4, -1.8, 1.8, 5.4, 9)),
             "none", LILAC, 2.0),
        path("M-11,-12 L11,-12", "none", SILVER_DARK, 1.2),
    ]
    return [g(body, transform="rotate(32) translate(0,0)")]


def grower():
    body = [
        # sprout
        path("M0,-12 Q-1,-18 1,-24", "none", GREEN_DARK, 2.6),
        path("M0.5,-19 Q-8,-27 -13,-21 Q-7,-14 0.5,-19Z", GREEN, OUT, 1.8),
        path("M1,-22 Q8,-30 14,-24 Q8,-17 1,-22Z", GREEN, OUT, 1.8),
        # bottle
        path("M-5,-13 L5,-13 L5,-8 Q13,-5 13,3 L13,16 Q13,21 8,21 L-8,21 Q-13,21 -13,16"
             " L-13,3 Q-13,-5 -5,-8Z", MINT_DEEP, OUT, SW),
        rect(-6.5, -15.5, 13, 4.5, 1.6, PINK, OUT, 1.6),
        rect(-10, 3, 20, 11, 2.5, WHITE, OUT, 1.4),
        path(heart_d(0, 8.6, 3.6), PINK),
        path("M-9.5,-1 Q-10,8 -9.5,15", "none", "#C9EDE2", 2.2),
    ]
    return [g(body, transform="translate(0,2)")]


def curler():
    barrel = [
        path("M-5,-24 Q0,-27 5,-24 L5,5 L-5,5Z", SILVER, OUT, SW),
        # a lock of hair wound round the barrel
        path("M-5,-17 L5,-21 L5,-16 L-5,-12Z M-5,-8 L5,-12 L5,-7 L-5,-3Z", BUTTER, OUT, 1.5),
        path("M-2.8,-22 L-2.8,2", "none", WHITE, 1.6, opacity=0.7),
        # the clamp lever along its side
        path("M-5,-20 L-9.5,-18 Q-11,-17 -11,-15 L-11,4 L-5,4", "none", OUT, 4.6),
        path("M-5,-20 L-9.5,-18 Q-11,-17 -11,-15 L-11,4 L-5,4", "none", PINK, 2.0),
        # handle
        path("M-6.5,5 L6.5,5 L5.5,22 Q5,24 3,24 L-3,24 Q-5,24 -5.5,22Z", PINK, OUT, SW),
        path("M-6,9 L6,9", "none", "#E86F9E", 1.6),
        circle(0, 15, 1.9, WHITE),
    ]
    return [g(barrel, transform="rotate(38) translate(1,0)")]


def straightener():
    def arm(side):
        a = [path("M-3.6,-23 Q0,-25 3.6,-23 L3.6,13 L-3.6,13Z", SILVER, OUT, SW),
             path("M-4.2,-4 L4.2,-4 L4.2,19 Q4.2,22 0,22 Q-4.2,22 -4.2,19Z", LILAC, OUT, SW),
             path("M-1.5,0 L-1.5,18", "none", "#E2D3F8", 1.6),
             path("M-3.6,-19 L3.6,-19 M-3.6,-15 L3.6,-15 M-3.6,-11 L3.6,-11", "none", SILVER_DARK, 1.1)]
        return g(a, transform="translate(%s,0) rotate(%s,0,21)" % (fmt(4.6 * side), fmt(7 * side)))
    body = [arm(-1), arm(1), circle(0, 19.5, 3, PINK, OUT, 1.6)]
    return [g(body, transform="rotate(30) translate(0,-1)")]


def cleaner():
    body = [
        path("M-17,-6 Q-17,-11 -12,-11 L12,-11 Q17,-11 17,-6 L17,11 Q17,16 12,16 L-12,16"
             " Q-17,16 -17,11Z", BUTTER, OUT, SW),
        path("M-17,5 L17,5 L17,11 Q17,16 12,16 L-12,16 Q-17,16 -17,11Z", "#7FD1A8", OUT, SW),
        ellipse(-9, -4, 2.6, 2, GOLD), ellipse(2, -6, 2, 1.5, GOLD), ellipse(10, -2, 2.4, 2, GOLD),
        ellipse(-2, 0.5, 1.8, 1.4, GOLD), ellipse(-13, 1.5, 1.4, 1.1, GOLD),
        # soap bubbles
        circle(10, -17, 5, WHITE, SKY, 1.6), circle(-1, -19, 3.2, WHITE, SKY, 1.4),
        circle(17, -23, 2.4, WHITE, SKY, 1.2),
        path("M8,-19 Q9,-20.5 11,-20.5", "none", SKY, 1.1),
    ]
    return [g(body, transform="rotate(-12) translate(0,3)")]


def sparkler():
    star = poly_d(star_points(7, -8, 13, 5.6, 5, -90))
    body = [
        path("M-15,19 L4,-3", "none", OUT, 6.2),
        path("M-15,19 L4,-3", "none", WHITE, 3.2),
        path("M-12,15.5 L-9.6,12.6 M-6.6,9.2 L-4.2,6.4 M-1.2,3 L1,0.4", "none", PINK, 3.4),
        path(star, BUTTER, OUT, SW),
        path(poly_d(star_points(7, -8, 6, 2.6, 5, -90)), "#FFF3C4"),
        path(sparkle_d(-10, -14, 5.5), WHITE, OUT, 1.4),
        path(sparkle_d(19, 9, 4.2), WHITE, OUT, 1.3),
        path(sparkle_d(17, -21, 3), PINK),
    ]
    return [g(body, transform="translate(0,1)")]


TOOL_ICONS = {
    "straightener": straightener, "curler": curler, "grower": grower, "trimmer": trimmer,
    "scissors": scissors, "blower": blower, "comb": comb, "cleaner": cleaner,
    "sparkler": sparkler,
}

# How the cursor shows each picture: turned (and mirrored) so its working end points up
# and to the left, then moved so the picture starts just right of and below its origin.
# (turn in degrees, mirrored, offset after turning at cursor size)
CURSOR = {
    "straightener": (-45, False, (66, 91)),
    "curler": (-70, False, (64, 81)),
    "grower": (-30, False, (72, 90)),
    "trimmer": (-75, False, (77, 82)),
    "scissors": (-95, False, (69, 57)),
    "blower": (30, True, (77, 74)),
    "comb": (40, False, (73, 45)),
    "cleaner": (0, False, (61, 86)),
    "sparkler": (0, True, (79, 76)),
}


# --- ribbons -------------------------------------------------------------------------------

def _bow(main, shade, light, pattern=None, knot=None, tails=True, scale=1.0):
    """A bow about (0, 0): two loops, two tails, a knot. About 40 px across."""
    left_loop = "M-2,-1 C-8,-13 -21,-15 -21,-4 C-21,7 -9,7 -2,2Z"
    right_loop = "M2,-1 C8,-13 21,-15 21,-4 C21,7 9,7 2,2Z"
    out = []
    if tails:
        out += [path("M-2,2 L-11,17 L-7,15.5 L-5.5,19.5 L3,4Z", shade, OUT, SW),
                path("M2,2 L10,16.5 L6.5,15 L4,19 L-2,4Z", shade, OUT, SW)]
    out += [path(left_loop, main, OUT, SW), path(right_loop, main, OUT, SW)]
    out += [path("M-4,-2 C-9,-9 -15,-11 -17,-6", "none", light, 2.2),
            path("M4,-2 C9,-9 15,-11 17,-6", "none", light, 2.2)]
    if pattern == "dots":
        for x, y, r in ((-14, -4, 1.9), (-9, 1, 1.4), (13, -5, 1.9), (9, 1, 1.4), (-16, 2, 1.2),
                        (16, 1.5, 1.2)):
            out.append(circle(x, y, r, WHITE))
    elif pattern == "stripes":
        out.append(path("M-17,-9 L-11,3 M-11,-11 L-6,0 M17,-9 L11,3 M11,-11 L6,0",
                        "none", WHITE, 1.8, opacity=0.85))
    if knot == "heart":
        out.append(path(heart_d(0, 0, 6), shade, OUT, SW))
        out.append(ellipse(-2, -2, 1.6, 1.1, WHITE))
    elif knot == "star":
        out.append(path(poly_d(star_points(0, 0.5, 7.5, 3.3)), BUTTER, OUT, 1.8))
    elif knot == "pearl":
        out.append(circle(0, 0, 5.2, WHITE, OUT, SW))
        out.append(circle(-1.6, -1.6, 1.6, "#F3EEF7"))
    else:
        out.append(rect(-4.6, -5.5, 9.2, 10.5, 3.5, shade, OUT, SW))
        out.append(path("M-2.4,-3 L-2.4,2.5", "none", light, 1.6))
    return out


def _rosette(main, ring, light):
    out = [path("M-4,6 L-10,20 L-6,18 L-4,22 L1,8Z", ring, OUT, SW),
           path("M4,6 L10,20 L6,18 L4,22 L-1,8Z", ring, OUT, SW)]
    petals = []
    n = 12
    for i in range(2 * n):
        a = math.radians(360.0 * i / (2 * n))
        r = 15 if i % 2 == 0 else 12
        petals.append((r * math.cos(a), r * math.sin(a) - 2))
    out.append(path(smooth(petals), main, OUT, SW))
    out.append(circle(0, -2, 8.5, ring, OUT, 1.6))
    out.append(path(heart_d(0, -2, 4.2), light))
    return out


def _clip(main, shade):
    """A heart hair clip."""
    return [path(heart_d(0, 0, 14), main, OUT, SW),
            path(heart_d(0, -0.5, 8.5), shade),
            ellipse(-6, -6, 3, 2, WHITE, opacity=0.9),
            circle(7.5, -7, 1.3, WHITE)]


RIBBON_DESIGNS = [
    lambda: _bow(PINK, "#F06A9C", "#FFC4DA"),
    lambda: _bow(LILAC, "#A886DA", "#E6D9FA", "dots"),
    lambda: _bow(SKY, "#5DB8EE", "#D4F0FF", "stripes", "pearl"),
    lambda: _bow(BUTTER, GOLD, "#FFF3C4", None, "heart"),
    lambda: _bow(ROSE, "#C2415F", "#F49AAD", "dots", "pearl"),
    lambda: _bow("#7FD1A8", "#4FAE80", "#CDEFDD", None, "star"),
    lambda: _rosette(PINK, LILAC, WHITE),
    lambda: _clip(SKY, "#5DB8EE"),
]


# --- dress-up items (drawn in head space about their own origin) ---------------------------

def flower(cx, cy, r, petal, centre=BUTTER, turn=0):
    pts = []
    n = 5
    for i in range(2 * n):
        a = math.radians(turn + 360.0 * i / (2 * n))
        rr = r if i % 2 == 0 else r * 0.62
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    # petals: round lobes through the outer points, pinched at the inner ones
    lobes = []
    for i in range(n):
        a0 = math.radians(turn + 360.0 * (i - 0.5) / n)
        a1 = math.radians(turn + 360.0 * i / n)
        a2 = math.radians(turn + 360.0 * (i + 0.5) / n)
        ri = r * 0.45
        lobes.append("%s%s,%s C%s,%s %s,%s %s,%s" % (
            "M" if i == 0 else "L",
            fmt(cx + ri * math.cos(a0)), fmt(cy + ri * math.sin(a0)),
            fmt(cx + r * 1.25 * math.cos(a0 + 0.12)), fmt(cy + r * 1.25 * math.sin(a0 + 0.12)),
            fmt(cx + r * 1.25 * math.cos(a2 - 0.12)), fmt(cy + r * 1.25 * math.sin(a2 - 0.12)),
            fmt(cx + ri * math.cos(a2)), fmt(cy + ri * math.sin(a2))))
    del a1
    return [path(" ".join(lobes) + "Z", petal, OUT, 2.2), circle(cx, cy, r * 0.36, centre, OUT, 1.8)]


def flower_crown(w=230, bend=14, r=15):
    """A garland across the top of the head, `w` wide, its middle at the origin."""
    h = w / 2

    def y(x):
        return bend * (x / h) ** 2 - 2
    vine = [(x, y(x)) for x in [-h + i * w / 12 for i in range(13)]]
    out = [path(smooth(vine, closed=False), "none", OUT, 9), path(smooth(vine, closed=False), "none", GREEN, 5)]
    colours = [PINK, BUTTER, LILAC, "#FFFFFF", SKY, PINK, BUTTER, LILAC, WHITE]
    k = len(colours)
    for i, col in enumerate(colours):
        x = -h * 0.92 + i * (1.84 * h) / (k - 1)
        if i % 2:
            lx = x + 10
            out.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%sZ" % tuple(fmt(v) for v in (
                lx - 8, y(lx), lx, y(lx) - 12, lx + 10, y(lx) - 4, lx + 2, y(lx) + 6, lx - 8, y(lx))),
                GREEN, OUT, 1.8))
        rr = r if i % 2 == 0 else r * 0.8
        out += flower(x, y(x) - 4, rr, col, BUTTER if col != BUTTER else ROSE, turn=i * 17)
    return out


def party_hat(h=120):
    w = h * 0.72
    cone = "M0,%s L%s,0 Q0,%s %s,0Z" % (fmt(-h), fmt(w / 2), fmt(h * 0.12), fmt(-w / 2))
    out = [path(cone, SKY, OUT, 2.6)]
    # stripes: bands across the cone, clipped by hand to its sides
    for t0, t1, col in ((0.18, 0.3, PINK), (0.48, 0.6, BUTTER), (0.76, 0.86, PINK)):
        y0, y1 = -h * (1 - t0), -h * (1 - t1)
        x0, x1 = w / 2 * t0, w / 2 * t1
        out.append(path("M%s,%s L%s,%s L%s,%s L%s,%sZ" % tuple(fmt(v) for v in (
            -x0, y0, x0, y0, x1, y1, -x1, y1)), col, OUT, 1.8))
    out += [path("M%s,0 Q0,%s %s,0" % (fmt(-w / 2), fmt(h * 0.12), fmt(w / 2)), "none", OUT, 2.6)]
    # pompom
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 14 if i % 2 == 0 else 10.5
        pts.append((r * math.cos(a), -h + r * math.sin(a)))
    out += [path(smooth(pts), PINK, OUT, 2.4), circle(-4, -h - 4, 3.5, "#FFC4DA")]
    out += [path(sparkle_d(-w * 0.12, -h * 0.4, 6), WHITE), path(sparkle_d(w * 0.14, -h * 0.7, 4.5), WHITE)]
    return out


def beanie(w=300, h=130, pompom=True):
    hw = w / 2
    dome = "M%s,0 C%s,%s %s,%s 0,%s C%s,%s %s,%s %s,0Z" % tuple(fmt(v) for v in (
        -hw, -hw, -h * 0.7, -hw * 0.55, -h, -h, hw * 0.55, -h, hw, -h * 0.7, hw))
    out = [path(dome, LILAC, OUT, 2.6)]
    # knit ribs
    for i in range(-4, 5):
        x = i * hw / 5.2
        out.append(path("M%s,-4 Q%s,%s %s,%s" % (fmt(x), fmt(x * 0.9), fmt(-h * 0.5), fmt(x * 0.55),
                                                  fmt(-h * 0.9 + abs(i) * 6)), "none", "#A886DA", 2.2))
    band = "M%s,-28 Q0,-40 %s,-28 L%s,6 Q0,-6 %s,6Z" % tuple(fmt(v) for v in (-hw - 4, hw + 4, hw + 6, -hw - 6))
    out.append(path(band, PINK, OUT, 2.6))
    for i in range(-7, 8):
        x = i * hw / 7.5
        out.append(path("M%s,%s L%s,%s" % (fmt(x), fmt(-30 + abs(i) * 0.3 + 2), fmt(x * 1.02), fmt(0 + abs(i) * 0.5)),
                        "none", "#F06A9C", 2))
    if pompom:
        pts = []
        for i in range(18):
            a = math.radians(i * 20)
            r = 22 if i % 2 == 0 else 17
            pts.append((r * math.cos(a), -h - 6 + r * math.sin(a)))
        out += [path(smooth(pts), WHITE, OUT, 2.4), circle(-6, -h - 12, 5, "#F3EEF7")]
    return out


def tiara(w=150):
    hw = w / 2
    pts = [(-hw, 0)]
    peaks = [(-hw * 0.75, -18), (-hw * 0.45, -10), (-hw * 0.22, -30), (0, -16), (hw * 0.22, -30),
             (hw * 0.45, -10), (hw * 0.75, -18)]
    body = "M%s,0 " % fmt(-hw)
    prev = (-hw, 0)
    for i, (x, yy) in enumerate(peaks):
        body += "Q%s,%s %s,%s " % (fmt((prev[0] + x) / 2), fmt(yy * 0.2), fmt(x), fmt(yy))
        prev = (x, yy)
    body += "Q%s,%s %s,0 Q0,12 %s,0Z" % (fmt((prev[0] + hw) / 2), fmt(-4), fmt(hw), fmt(-hw))
    out = [path(body, "#FFE7A3", OUT, 2.4)]
    out.append(path("M%s,-2 Q0,8 %s,-2" % (fmt(-hw + 6), fmt(hw - 6)), "none", GOLD, 2.2))
    out.append(path(poly_d([(0, -48), (8, -34), (0, -22), (-8, -34)]), PINK, OUT, 2.2))
    out.append(path(poly_d([(0, -44), (3.5, -36), (0, -30)]), "#FFC4DA"))
    for x, yy, col in ((-hw * 0.22, -36, SKY), (hw * 0.22, -36, SKY), (-hw * 0.75, -24, LILAC), (hw * 0.75, -24, LILAC)):
        out.append(circle(x, yy, 5, col, OUT, 1.8))
    out.append(path(sparkle_d(hw * 0.55, -40, 7), WHITE, OUT, 1.4))
    return out


def big_bow():
    return [g(restroke(_bow(PINK, "#F06A9C", "#FFC4DA", "dots"), 1.2 / 2.6), transform="scale(2.6)")]


def sunglasses(dx=50, r=30):
    out = []
    bridge = "M%s,-4 Q0,-14 %s,-4" % (fmt(-dx + r * 0.85), fmt(dx - r * 0.85))
    out.append(path(bridge, "none", OUT, 8))
    out.append(path(bridge, "none", PINK, 4))
    for side in (-1, 1):
        cx = side * dx
        out.append(path("M%s,-8 L%s,-14" % (fmt(cx + side * r * 0.95), fmt(cx + side * (r + 26))), "none", OUT, 8))
        out.append(path("M%s,-8 L%s,-14" % (fmt(cx + side * r * 0.95), fmt(cx + side * (r + 26))), "none", PINK, 4))
        out.append(path(heart_d(cx, 2, r * 1.1), PINK, OUT, 2.6))
        out.append(path(heart_d(cx, 2, r * 0.86), "#3B2A3F"))
        out.append(path("M%s,%s Q%s,%s %s,%s" % tuple(fmt(v) for v in (
            cx - r * 0.55, -r * 0.2, cx - r * 0.35, -r * 0.55, cx - r * 0.05, -r * 0.42)), "none", WHITE, 4.5, opacity=0.8))
        out.append(circle(cx + r * 0.4, r * 0.3, 3, WHITE, opacity=0.6))
    return out


def bow_tie(w=90):
    s = w / 40.0
    shape = [path("M-4,-3 L-18,-13 Q-21,-14 -21,-10 L-21,10 Q-21,14 -18,13 L-4,3Z", ROSE, OUT, 2.2 / s),
             path("M4,-3 L18,-13 Q21,-14 21,-10 L21,10 Q21,14 18,13 L4,3Z", ROSE, OUT, 2.2 / s),
             path("M-17,-7 L-17,7 M17,-7 L17,7", "none", "#F49AAD", 2.2 / s),
             circle(-12, -2, 1.6, WHITE), circle(-14, 5, 1.4, WHITE), circle(12, -3, 1.6, WHITE),
             circle(14, 5, 1.4, WHITE),
             rect(-5, -6, 10, 12, 3, "#C2415F", OUT, 2.2 / s)]
    return [g(shape, transform="scale(%s)" % fmt(s))]


def necklace(w=110, sag=26, n=13):
    out = []
    hw = w / 2
    for i in range(n):
        t = i / (n - 1)
        x = -hw + w * t
        y = sag * (1 - (2 * t - 1) ** 2)
        out.append(circle(x, y, 6.2, WHITE, OUT, 1.8))
        out.append(circle(x - 1.8, y - 2, 1.8, "#F3EEF7"))
    out.append(path(heart_d(0, sag + 16, 10), PINK, OUT, 2.2))
    out.append(ellipse(-3.5, sag + 12, 2.5, 1.8, WHITE, opacity=0.9))
    return out


DRESSUP_ITEMS = {
    1: [("flower crown", flower_crown), ("party hat", party_hat), ("beanie", beanie), ("tiara", tiara)],
    2: [("big bow", big_bow), ("sunglasses", sunglasses), ("bow tie", bow_tie), ("necklace", necklace)],
}


def dressup_icon(place, index):
    """The little picture of an item for the dress-up button, about 40 px, its outline
    kept about 1.7 px thick whatever the scale."""
    fn = DRESSUP_ITEMS[place][index][1]
    sizes = {
        (1, 0): (0, 3, 0.34, {"w": 96, "bend": 24, "r": 24}),
        (1, 1): (0, 17, 0.3, {}),
        (1, 2): (0, 13, 0.13, {}),
        (1, 3): (0, 12, 0.34, {"w": 110}),
        (2, 0): (0, 0, 0.4, {}),
        (2, 1): (0, 2, 0.22, {}),
        (2, 2): (0, 0, 0.44, {}),
        (2, 3): (0, -9, 0.32, {}),
    }
    x, y, s, kw = sizes[(place, index)]
    return [g(restroke(fn(**kw), 0.72 / s), transform="translate(%s,%s) scale(%s)" % (fmt(x), fmt(y), fmt(s)))]


def restroke(items, factor):
    import re

    def sub(m):
        return 'stroke-width="%s"' % fmt(float(m.group(1)) * factor)
    out = []
    for s in items:
        out.append(re.sub(r'stroke-width="([0-9.]+)"', sub, s) if isinstance(s, str) else s)
    return out


