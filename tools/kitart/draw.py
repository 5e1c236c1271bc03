"""Small drawing helpers for the kit artwork: number formatting, rounded rectangles with a
radius per corner, the cut of a rounded rectangle by a nine-piece cell, and text fields.

Everything is written as plain SVG strings; pieces of a stretchable skin are built from
filled shapes only (no strokes), so a piece's drawn size is exactly its cell and stretching
it never thickens an outline.
"""
import math
from xml.sax.saxutils import escape

BROWN = "#5A3A31"
CREAM = "#FFF6E6"
SAND = "#F2DEC2"
FACE = "#FF7AA8"
LIGHT = "#FFA6C6"
SHADE = "#D9577F"
PINK = "#FF8FB8"
LILAC = "#C9A7F2"
SKY = "#8FD3FF"
BUTTER = "#FFE08A"
MINT = "#CFEFE6"
MINT2 = "#9ED9C8"
WHITE = "#FFFFFF"

# The hover look of a pink button: the same shapes a little lighter.
FACE_OVER = "#FF92B9"
LIGHT_OVER = "#FFC4DA"
SHADE_OVER = "#E2668E"


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(*vals):
    return " ".join(fmt(v) for v in vals)


class RR:
    """Rounded rectangle; radii are (top-left, top-right, bottom-right, bottom-left)."""

    def __init__(self, x, y, w, h, r=0.0):
        self.x, self.y, self.w, self.h = float(x), float(y), float(w), float(h)
        self.r = tuple(float(v) for v in (r if isinstance(r, (tuple, list)) else (r, r, r, r)))

    def path(self, dx=0.0, dy=0.0):
        x, y, w, h = self.x + dx, self.y + dy, self.w, self.h
        tl, tr, br, bl = self.r
        d = ["M%s,%s" % (fmt(x + tl), fmt(y))]
        d.append("H%s" % fmt(x + w - tr))
        if tr:
            d.append("A%s,%s 0 0 1 %s,%s" % (fmt(tr), fmt(tr), fmt(x + w), fmt(y + tr)))
        d.append("V%s" % fmt(y + h - br))
        if br:
            d.append("A%s,%s 0 0 1 %s,%s" % (fmt(br), fmt(br), fmt(x + w - br), fmt(y + h)))
        d.append("H%s" % fmt(x + bl))
        if bl:
            d.append("A%s,%s 0 0 1 %s,%s" % (fmt(bl), fmt(bl), fmt(x), fmt(y + h - bl)))
        d.append("V%s" % fmt(y + tl))
        if tl:
            d.append("A%s,%s 0 0 1 %s,%s" % (fmt(tl), fmt(tl), fmt(x + tl), fmt(y)))
        d.append("Z")
        return "".join(d)

    def cut(self, cx0, cy0, cx1, cy1):
        """The part inside the cell [cx0,cx1]x[cy0,cy1], in cell-local coordinates, or None.

        A corner keeps its rounding only where the cell holds that corner of the shape; the
        skins are laid out so that no cell edge crosses a rounded corner."""
        x0, y0 = max(self.x, cx0), max(self.y, cy0)
        x1, y1 = min(self.x + self.w, cx1), min(self.y + self.h, cy1)
        if x1 - x0 <= 1e-9 or y1 - y0 <= 1e-9:
            return None
        left, right = x0 == self.x, x1 == self.x + self.w
        top, bottom = y0 == self.y, y1 == self.y + self.h
        tl, tr, br, bl = self.r
        radii = (tl if left and top else 0, tr if right and top else 0,
                 br if right and bottom else 0, bl if left and bottom else 0)
        for i, r in enumerate(radii):
            if r > 0 and (r > x1 - x0 + 1e-9 or r > y1 - y0 + 1e-9):
                raise ValueError("a cell edge crosses a rounded corner (%s, corner %d)" % (self.r, i))
        for i, r in enumerate(self.r):
            if r > 0 and radii[i] == 0:
                # The corner lies outside this cell, or the cell cuts it: make sure it is not cut.
                cxs = (self.x, self.x + self.w - r, self.x + self.w - r, self.x)[i]
                cys = (self.y, self.y, self.y + self.h - r, self.y + self.h - r)[i]
                ox = max(0.0, min(cxs + r, x1) - max(cxs, x0))
                oy = max(0.0, min(cys + r, y1) - max(cys, y0))
                if ox > 1e-9 and oy > 1e-9:
                    raise ValueError("a cell cuts a rounded corner of %s" % (self.r,))
        return RR(x0 - cx0, y0 - cy0, x1 - x0, y1 - y0, radii)


def path(d, fill=None, stroke=None, width=None, extra=""):
    a = ['d="%s"' % d]
    a.append('fill="%s"' % (fill or "none"))
    if stroke:
        a.append('stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"'
                 % (stroke, fmt(width or 2)))
    if extra:
        a.append(extra)
    return "<path %s/>" % " ".join(a)


def circle(cx, cy, r, fill=None, stroke=None, width=None, extra=""):
    a = ['cx="%s" cy="%s" r="%s"' % (fmt(cx), fmt(cy), fmt(r)), 'fill="%s"' % (fill or "none")]
    if stroke:
        a.append('stroke="%s" stroke-width="%s"' % (stroke, fmt(width or 2)))
    if extra:
        a.append(extra)
    return "<circle %s/>" % " ".join(a)


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (
        fmt(cx), fmt(cy), fmt(rx), fmt(ry), fill, (" " + extra) if extra else "")


def rect(x, y, w, h, fill, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"%s/>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), fill, (" " + extra) if extra else "")


def text(content, x, y, w, h, size, fill, name=None, field=None, align="center", bold=True,
         family="Quicksand", wrap=False, multiline=False, autosize=None):
    """A text field whose box top-left is (x, y)."""
    a = []
    if name:
        a.append('data-name="%s"' % name)
    if field:
        a.append('data-field="%s"' % field)
    a.append('data-width="%s" data-height="%s" data-align="%s"' % (fmt(w), fmt(h), align))
    if autosize:
        a.append('data-autosize="%s"' % autosize)
    if wrap:
        a.append('data-wrap="true"')
    if multiline:
        a.append('data-multiline="true"')
    a.append('x="%s" y="%s" font-family="%s" font-size="%s"' % (fmt(x), fmt(y), family, fmt(size)))
    if bold:
        a.append('font-weight="bold"')
    a.append('fill="%s"' % fill)
    return "<text %s>%s</text>" % (" ".join(a), escape(content))


def g(content, transform=None, name=None, extra=""):
    a = []
    if name:
        a.append('data-name="%s"' % name)
    if transform:
        a.append('transform="%s"' % transform)
    if extra:
        a.append(extra)
    body = "".join(content) if isinstance(content, (list, tuple)) else content
    return "<g%s>%s</g>" % ((" " + " ".join(a)) if a else "", body)


def frame(n, content, label=None, stop=False, tween=False, duration=None):
    a = ['data-frame="%d"' % n]
    if label:
        a.append('data-label="%s"' % label)
    if tween:
        a.append('data-tween="motion"')
    if stop:
        a.append('data-action="stop"')
    if duration:
        a.append('data-duration="%d"' % duration)
    body = "".join(content) if isinstance(content, (list, tuple)) else content
    return "<g %s>%s</g>" % (" ".join(a), body)


def heart(cx, cy, s):
    """Heart path of about 2s wide, centred on (cx, cy)."""
    segs = [(-0.45, 0.6, -1.05, 0.15, -1.0, -0.4), (-0.95, -0.95, -0.25, -1.1, 0, -0.55),
            (0.25, -1.1, 0.95, -0.95, 1.0, -0.4), (1.05, 0.15, 0.45, 0.6, 0, 0.95)]
    d = ["M%s,%s" % (fmt(cx), fmt(cy + 0.95 * s))]
    for seg in segs:
        d.append("C" + " ".join("%s,%s" % (fmt(cx + seg[k] * s), fmt(cy + seg[k + 1] * s)) for k in (0, 2, 4)))
    return "".join(d) + "Z"


def star(cx, cy, r_out, r_in, n=5, rot=-90.0):
    d = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        d.append("%s%s,%s" % ("M" if i == 0 else "L", fmt(cx + r * math.cos(a)), fmt(cy + r * math.sin(a))))
    return "".join(d) + "Z"


def sparkle(cx, cy, r):
    """Four-pointed twinkle."""
    k = r * 0.22
    return ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        fmt(cx), fmt(cy - r), fmt(cx + k), fmt(cy - k), fmt(cx + r), fmt(cy),
        fmt(cx + k), fmt(cy + k), fmt(cx), fmt(cy + r), fmt(cx - k), fmt(cy + k), fmt(cx - r), fmt(cy),
        fmt(cx - k), fmt(cy - k), fmt(cx), fmt(cy - r)))


def scissors_half(blade="#FFFFFF", handle=FACE, outline=BROWN, flip=False):
    """One half of a pair of scissors, pivot at (0, 0), blade along +x, ring handle along -x.
    flip mirrors it across the x axis (the other half)."""
    s = -1 if flip else 1
    blade_d = "M-1,%s C8,%s 19,%s 29,%s C19,%s 8,%s -1,%s Z" % (
        fmt(-2.8 * s), fmt(-3.6 * s), fmt(-2.6 * s), fmt(0.2 * s), fmt(1.4 * s), fmt(1.9 * s), fmt(2.4 * s))
    shank = "M0,0 L-9,%s" % fmt(3 * s)
    ring = (-15.5, 5.5 * s)
    return "".join([
        path(shank, stroke=outline, width=6.5),
        circle(ring[0], ring[1], 6.2, stroke=outline, width=6.6),
        path(shank, stroke=handle, width=3),
        circle(ring[0], ring[1], 6.2, stroke=handle, width=3.2),
        path(blade_d, fill=blade, stroke=outline, width=2),
    ])


def scissors(blade="#FFFFFF", handle=FACE, outline=BROWN, open_deg=18, pivot="#FFE08A"):
    """A whole pair, pivot at (0, 0), pointing right."""
    return "".join([
        g(scissors_half(blade, handle, outline, False), "rotate(%s)" % fmt(-open_deg)),
        g(scissors_half(blade, handle, outline, True), "rotate(%s)" % fmt(open_deg)),
        circle(0, 0, 2.6, fill=pivot, stroke=outline, width=1.6),
    ])
