"""Pieces of the salon backdrop shared by the screens: wall, wainscot, tiled floor, mirrors,
chairs, plants, shelves and small decorations. Every function returns a list of SVG element
strings in stage pixels (chairs and hair in head space, placed by the caller's transform).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from shapes import fmt, smooth  # noqa: E402

BROWN = "#5A3A31"
MINT = "#CFEFE6"
MINT2 = "#9ED9C8"
MINT_STRIPE = "#C5EADF"
CREAM = "#FFF6E6"
SAND = "#F2DEC2"
PINK = "#FF8FB8"
LILAC = "#C9A7F2"
SKY = "#8FD3FF"
BUTTER = "#FFE08A"
FACE = "#FF7AA8"
LIGHT = "#FFA6C6"
SHADE = "#D9577F"
WHITE = "#FFFFFF"
LEAF = "#7CC7A0"
LEAF_DARK = "#5BAA84"
LEAF_LIGHT = "#A6DDBE"

FLOOR_TOP = 335


def path(d, fill="none", stroke=None, sw=2.0, extra=""):
    s = '<path d="%s" fill="%s"' % (d, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (stroke, fmt(sw))
    return s + extra + "/>"


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=2.0, extra=""):
    s = '<rect x="%s" y="%s" width="%s" height="%s"' % (fmt(x), fmt(y), fmt(w), fmt(h))
    if rx:
        s += ' rx="%s"' % fmt(rx)
    s += ' fill="%s"' % fill
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, fmt(sw))
    return s + extra + "/>"


def circle(cx, cy, r, fill, stroke=None, sw=2.0, extra=""):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (fmt(cx), fmt(cy), fmt(r), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    return s + extra + "/>"


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=2.0, extra=""):
    s = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"' % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    return s + extra + "/>"


def poly(points, fill, stroke=None, sw=2.0, extra=""):
    d = "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points) + "Z"
    return path(d, fill, stroke, sw, extra)


def group(children, transform=None, extra=""):
    t = ' transform="%s"' % transform if transform else ""
    return "<g%s%s>%s</g>" % (t, extra, "".join(children))


def rounded_rect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s Z" %
            (fmt(x + r), fmt(y), fmt(x + w - r), fmt(r), fmt(r), fmt(x + w), fmt(y + r), fmt(y + h - r),
             fmt(r), fmt(r), fmt(x + w - r), fmt(y + h), fmt(x + r), fmt(r), fmt(r), fmt(x), fmt(y + h - r),
             fmt(y + r), fmt(r), fmt(r), fmt(x + r), fmt(y)))


# ---------------------------------------------------------------- room

def wall(top=0, bottom=FLOOR_TOP):
    out = [rect(0, top, 720, bottom - top, MINT)]
    stripes = []
    for x in range(12, 720, 48):
        stripes.append("M%s,%sH%sV%sH%sZ" % (fmt(x), fmt(top), fmt(x + 22), fmt(bottom), fmt(x)))
    out.append(path("".join(stripes), MINT_STRIPE))
    return out


def wainscot(top=284, bottom=FLOOR_TOP):
    out = [rect(0, top, 720, bottom - top, MINT2)]
    panels = []
    for x in range(10, 720, 90):
        panels.append(rounded_rect_d(x, top + 12, 70, bottom - top - 22, 5))
    out.append(path("".join(panels), "none", "#8ACBB9", 2))
    out.append(rect(0, top - 5, 720, 9, CREAM))
    out.append(path("M0.75,%s H719.25 M0.75,%s H719.25" % (fmt(top - 5), fmt(top + 4)), "none", BROWN, 1.5))
    out.append(rect(0, bottom - 6, 720, 7, "#8ACBB9"))
    return out


def clip_polygon(points, x0, y0, x1, y1):
    """The part of a convex polygon inside a rectangle (Sutherland-Hodgman), so nothing is
    drawn off the stage."""
    def clip(pts, inside, cut):
        out = []
        for i, p in enumerate(pts):
            q = pts[i - 1]
            if inside(p):
                if not inside(q):
                    out.append(cut(q, p))
                out.append(p)
            elif inside(q):
                out.append(cut(q, p))
        return out

    def at_x(x):
        return lambda a, b: (x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]))

    def at_y(y):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y)
    for inside, cut in ((lambda p: p[0] >= x0, at_x(x0)), (lambda p: p[0] <= x1, at_x(x1)),
                        (lambda p: p[1] >= y0, at_y(y0)), (lambda p: p[1] <= y1, at_y(y1))):
        points = clip(points, inside, cut)
        if not points:
            break
    return points


def floor(top=FLOOR_TOP, bottom=480, vx=360.0, vy=140.0):
    """A checker of cream and sand tiles in perspective towards (vx, vy)."""
    out = [rect(0, top, 720, bottom - top, CREAM)]
    rows = [top, 350, 369, 394, 426, 466, 520]
    cols = [vx + 46 * k for k in range(-14, 15)]

    def at(xk, y):
        return vx + (xk - vx) * (y - vy) / (top - vy)
    tiles = []
    for j in range(len(rows) - 1):
        y0, y1 = rows[j], rows[j + 1]
        for i in range(len(cols) - 1):
            if (i + j) % 2:
                continue
            a, b = cols[i], cols[i + 1]
            quad = clip_polygon([(at(a, y0), y0), (at(b, y0), y0), (at(b, y1), y1), (at(a, y1), y1)],
                                0, top, 720, bottom)
            if len(quad) >= 3:
                tiles.append("M" + "L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in quad) + "Z")
    out.append(path("".join(tiles), SAND))
    out.append(rect(0, top, 720, 4, "#E6CDAE"))
    return out


def soft_shadow(cx, cy, rx, ry):
    return ellipse(cx, cy, rx, ry, BROWN, extra=' fill-opacity="0.13"')


def mirror(cx, top, bottom, w, bulbs=True):
    """An arched mirror on the wall with a cream frame, a glass gradient and two shine strips."""
    r = w / 2
    x0, x1 = cx - r, cx + r

    def arch(inset):
        rr = r - inset
        return "M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z" % (
            fmt(x0 + inset), fmt(bottom - inset), fmt(top + r), fmt(rr), fmt(rr), fmt(x1 - inset),
            fmt(top + r), fmt(bottom - inset))
    out = [path(arch(-4), BROWN, extra=' fill-opacity="0.12" transform="translate(4,5)"'),
           path(arch(0), CREAM, BROWN, 2.2),
           path(arch(6), SAND),
           path(arch(11), "url(#scr_glass)", "#E2C8A6", 1.5)]
    # shine: two slanted strips kept inside the glass's straight part
    gx0, gx1 = x0 + 11, x1 - 11
    gt = top + r
    gb = bottom - 11
    strip = [(gx0 + 0.18 * w, gt + 0.05 * w), (gx0 + 0.30 * w, gt - 0.02 * w),
             (gx0 + 0.02 * w, gb - 0.30 * (gb - gt)), (gx0 + 0.0, gb - 0.24 * (gb - gt))]
    out.append(poly([(max(gx0, x), y) for x, y in strip], WHITE, extra=' fill-opacity="0.45"'))
    strip2 = [(gx0 + 0.40 * w, gt - 0.02 * w), (gx0 + 0.46 * w, gt - 0.05 * w),
              (gx0 + 0.08 * w, gb - 0.08 * (gb - gt)), (gx0 + 0.02 * w, gb - 0.02 * (gb - gt))]
    out.append(poly(strip2, WHITE, extra=' fill-opacity="0.3"'))
    if bulbs:
        for k in range(7):
            a = math.radians(180 + 180 * (k + 0.5) / 7)
            bx, by = cx + (r - 3) * math.cos(a), top + r + (r - 3) * math.sin(a)
            out.append(circle(bx, by, 5.2, BUTTER, BROWN, 1.4))
            out.append(circle(bx - 1.3, by - 1.3, 1.7, WHITE))
    return out


# ---------------------------------------------------------------- furniture

def chair_back(c=PINK):
    """A salon chair's back in head space, drawn behind the client."""
    return [path(rounded_rect_d(-205, 20, 410, 330, 70), c, BROWN, 2.6),
            path(rounded_rect_d(-180, 42, 360, 290, 54), "none", "#FF7AA8", 5)]


def chair_front(c=PINK):
    """Armrests and the chrome pedestal in head space, drawn in front of the client."""
    out = []
    for s in (-1, 1):
        out.append(path(rounded_rect_d(s * 300 - 34, 318, 68, 44, 20), c, BROWN, 2.6))
        out.append(path("M%s,%s V%s" % (fmt(s * 300), fmt(362), fmt(430)), "none", "#9AA5B1", 14))
        out.append(path("M%s,%s V%s" % (fmt(s * 300), fmt(362), fmt(430)), "none", "#D7DEE5", 6))
    out.append(rect(-34, 416, 68, 74, "url(#scr_chrome)", 6, BROWN, 2.6))
    out.append(path("M-160,430 H160", "none", BROWN, 2.6))
    out.append(path(rounded_rect_d(-168, 414, 336, 22, 11), "url(#scr_chrome)", BROWN, 2.6))
    out.append(ellipse(0, 505, 150, 26, "url(#scr_chrome)", BROWN, 2.6))
    out.append(path("M60,470 L118,486", "none", BROWN, 7))
    out.append(path("M60,470 L118,486", "none", "#D7DEE5", 3))
    return out


def plant(x, y, s=1.0, pot=PINK):
    """A potted plant standing on (x, y): a round pot and soft pointed leaves."""
    out = []
    leaves = [(-60, 1.0, LEAF_DARK), (-25, 1.15, LEAF), (10, 1.2, LEAF_DARK), (42, 1.05, LEAF), (-42, 0.85, LEAF_LIGHT),
              (28, 0.9, LEAF_LIGHT)]
    for ang, ln, col in leaves:
        a = math.radians(ang - 90)
        L = 62 * ln * s
        tip = (x + L * math.cos(a), y - 40 * s + L * math.sin(a))
        base = (x, y - 38 * s)
        n = (-math.sin(a), math.cos(a))
        wdt = 13 * s
        mid = ((base[0] + tip[0]) / 2, (base[1] + tip[1]) / 2)
        d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            fmt(base[0]), fmt(base[1]), fmt(mid[0] + n[0] * wdt * 1.6), fmt(mid[1] + n[1] * wdt * 1.6),
            fmt(tip[0]), fmt(tip[1]), fmt(mid[0] - n[0] * wdt * 1.6), fmt(mid[1] - n[1] * wdt * 1.6),
            fmt(base[0]), fmt(base[1]))
        out.append(path(d, col, BROWN, 1.8))
        out.append(path("M%s,%s Q%s,%s %s,%s" % (fmt(base[0]), fmt(base[1]), fmt(mid[0] + n[0] * 2), fmt(mid[1] + n[1] * 2),
                                                 fmt(tip[0] - (tip[0] - base[0]) * 0.15), fmt(tip[1] - (tip[1] - base[1]) * 0.15)),
                        "none", "#4E9A76", 1.4))
    pw, ph = 34 * s, 44 * s
    out.append(path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
        fmt(x - pw), fmt(y - ph), fmt(x + pw), fmt(y - ph), fmt(x + pw * 0.9), fmt(y - ph * 0.2), fmt(x + pw * 0.7),
        fmt(y), fmt(x - pw * 0.7), fmt(y), fmt(x - pw * 0.9), fmt(y - ph * 0.2), fmt(x - pw), fmt(y - ph)), pot, BROWN, 2))
    out.append(path(rounded_rect_d(x - pw - 5 * s, y - ph - 8 * s, 2 * pw + 10 * s, 13 * s, 6 * s), pot, BROWN, 2))
    out.append(path("M%s,%s Q%s,%s %s,%s" % (fmt(x - pw * 0.55), fmt(y - ph * 0.7), fmt(x - pw * 0.6), fmt(y - ph * 0.3),
                                             fmt(x - pw * 0.4), fmt(y - ph * 0.12)), "none", WHITE, 3, ' stroke-opacity="0.5"'))
    return out


def bottle(x, y, w, h, body, cap, label=WHITE):
    """A product bottle standing on (x, y), x its centre."""
    out = [path(rounded_rect_d(x - w / 2, y - h, w, h, w * 0.3), body, BROWN, 1.8),
           path(rounded_rect_d(x - w * 0.22, y - h - h * 0.22, w * 0.44, h * 0.26, 3), cap, BROWN, 1.8),
           path(rounded_rect_d(x - w * 0.34, y - h * 0.62, w * 0.68, h * 0.3, 3), label),
           path("M%s,%s V%s" % (fmt(x - w * 0.28), fmt(y - h * 0.85), fmt(y - h * 0.7)), "none", WHITE, 2.2,
                ' stroke-opacity="0.7"')]
    return out


def jar(x, y, w, h, body, lid):
    return [path(rounded_rect_d(x - w / 2, y - h, w, h, 6), body, BROWN, 1.8),
            path(rounded_rect_d(x - w / 2 - 2, y - h - 7, w + 4, 9, 3), lid, BROWN, 1.8),
            circle(x, y - h * 0.45, w * 0.2, WHITE, extra=' fill-opacity="0.8"')]


def shelf(x0, x1, y):
    return [path("M%s,%s L%s,%s L%s,%s" % (fmt(x0 + 14), fmt(y + 6), fmt(x0 + 14), fmt(y + 22), fmt(x0 + 34), fmt(y + 6)),
                 "none", BROWN, 2.4),
            path("M%s,%s L%s,%s L%s,%s" % (fmt(x1 - 14), fmt(y + 6), fmt(x1 - 14), fmt(y + 22), fmt(x1 - 34), fmt(y + 6)),
                 "none", BROWN, 2.4),
            rect(x0, y - 2, x1 - x0, 10, CREAM, 4, BROWN, 2)]


def sparkle(x, y, r, fill=WHITE, opacity=1.0):
    k = r * 0.28
    d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        fmt(x), fmt(y - r), fmt(x + k), fmt(y - k), fmt(x + r), fmt(y), fmt(x + k), fmt(y + k), fmt(x), fmt(y + r),
        fmt(x - k), fmt(y + k), fmt(x - r), fmt(y), fmt(x - k), fmt(y - k), fmt(x), fmt(y - r))
    extra = ' fill-opacity="%s"' % fmt(opacity) if opacity < 1 else ""
    return path(d, fill, extra=extra)


def pendant_lamp(x, length, shade=BUTTER):
    y = length
    return [path("M%s,1 V%s" % (fmt(x), fmt(y - 14)), "none", BROWN, 2),
            path("M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
                fmt(x - 10), fmt(y - 14), fmt(x), fmt(y - 22), fmt(x + 10), fmt(y - 14), fmt(x + 28), fmt(y + 8),
                fmt(x), fmt(y + 14), fmt(x - 28), fmt(y + 8)), shade, BROWN, 2),
            ellipse(x, y + 10, 9, 5, "#FFFBE8", BROWN, 1.5),
            path("M%s,%s Q%s,%s %s,%s" % (fmt(x - 18), fmt(y + 1), fmt(x - 12), fmt(y - 10), fmt(x - 4), fmt(y - 13)),
                 "none", WHITE, 2.5, ' stroke-opacity="0.7"')]


def scissors(x, y, s=1.0, rot=0.0, handle=PINK, blade="#E9EEF3"):
    """Open scissors, blades pointing up-right before the turn; about 48 * s across."""
    t = "translate(%s,%s) rotate(%s) scale(%s)" % (fmt(x), fmt(y), fmt(rot), fmt(s))
    parts = [
        path("M-2,2 L20,-22 Q23,-24 22,-20 L4,4 Z", blade, BROWN, 2),
        path("M2,-2 L-14,-24 Q-16,-27 -12,-25 L6,2 Z", blade, BROWN, 2),
        path("M-2,4 Q-8,12 -14,16", "none", BROWN, 4.6),
        path("M4,2 Q10,10 12,18", "none", BROWN, 4.6),
        path("M-2,4 Q-8,12 -14,16", "none", handle, 2.2),
        path("M4,2 Q10,10 12,18", "none", handle, 2.2),
        circle(-17, 20, 6.5, "none", BROWN, 5.4), circle(-17, 20, 6.5, "none", handle, 3),
        circle(14, 23, 6.5, "none", BROWN, 5.4), circle(14, 23, 6.5, "none", handle, 3),
        circle(1, 1, 2.2, BUTTER, BROWN, 1.2)]
    return group(parts, t)


def comb(x, y, s=1.0, rot=0.0, fill=LILAC):
    t = "translate(%s,%s) rotate(%s) scale(%s)" % (fmt(x), fmt(y), fmt(rot), fmt(s))
    teeth = "".join("M%s,-2 V12" % fmt(-20 + 5 * k) for k in range(9))
    return group([path(teeth, "none", BROWN, 4.2), path(teeth, "none", fill, 2),
                  path(rounded_rect_d(-24, -12, 48, 12, 5), fill, BROWN, 2)], t)
