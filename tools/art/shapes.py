"""Small geometry for generated artwork: smooth paths and vertically convex shapes.

Shapes of faces (eyes under lids, an iris inside an eye, a tongue inside a mouth) are
described as a span of x with a top and a bottom curve, so two of them intersect by
taking the lower top and the higher bottom at each x. No clip paths are needed, which
keeps the artwork to plain filled paths.
"""
import math


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def smooth(points, corners=(), closed=True):
    """Catmull-Rom through the points as cubic path data; corner points stay sharp."""
    n = len(points)
    if n < 2:
        return ""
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


def quad_through(p0, p1, p2):
    """y(x) of the parabola through three points (x ascending), for lid and mouth lines."""
    (x0, y0), (x1, y1), (x2, y2) = p0, p1, p2

    def y(x):
        l0 = (x - x1) * (x - x2) / ((x0 - x1) * (x0 - x2))
        l1 = (x - x0) * (x - x2) / ((x1 - x0) * (x1 - x2))
        l2 = (x - x0) * (x - x1) / ((x2 - x0) * (x2 - x1))
        return y0 * l0 + y1 * l1 + y2 * l2
    return y


class VShape:
    """Region {x0 <= x <= x1, top(x) <= y <= bottom(x)}."""

    def __init__(self, x0, x1, top, bottom):
        self.x0, self.x1, self.top, self.bottom = x0, x1, top, bottom

    @staticmethod
    def ellipse(cx, cy, rx, ry):
        def h(x):
            u = (x - cx) / rx
            return ry * math.sqrt(max(0.0, 1 - u * u))
        return VShape(cx - rx, cx + rx, lambda x: cy - h(x), lambda x: cy + h(x))

    @staticmethod
    def below(fn, x0=-1e4, x1=1e4):
        return VShape(x0, x1, fn, lambda x: 1e6)

    @staticmethod
    def above(fn, x0=-1e4, x1=1e4):
        return VShape(x0, x1, lambda x: -1e6, fn)

    def __and__(self, other):
        a, b = self, other
        return VShape(max(a.x0, b.x0), min(a.x1, b.x1),
                      lambda x: max(a.top(x), b.top(x)),
                      lambda x: min(a.bottom(x), b.bottom(x)))

    def samples(self, n=48):
        if self.x1 <= self.x0:
            return []
        xs = [self.x0 + (self.x1 - self.x0) * (1 - math.cos(math.pi * i / (n - 1))) / 2
              for i in range(n)]
        return [(x, self.top(x), self.bottom(x)) for x in xs if self.top(x) < self.bottom(x) - 1e-6]

    def path(self, n=48):
        s = self.samples(n)
        if len(s) < 2:
            return ""
        top = [(x, t) for x, t, _ in s]
        bot = [(x, b) for x, _, b in reversed(s)]
        corners = set()
        if s[0][2] - s[0][1] > 0.8:
            corners |= {0, len(top) * 2 - 1}
        if s[-1][2] - s[-1][1] > 0.8:
            corners |= {len(top) - 1, len(top)}
        pts = top + bot
        # drop doubled points where the span closes to nothing at either end
        return smooth(pts, corners)

    def top_line(self, n=32):
        s = self.samples(n)
        return smooth([(x, t) for x, t, _ in s], closed=False)

    def bottom_line(self, n=32):
        s = self.samples(n)
        return smooth([(x, b) for x, _, b in s], closed=False)


def ellipse_arc(cx, cy, rx, ry, a0, a1, n=16):
    """Points of an ellipse arc, angles in degrees (clockwise on screen from +x)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / (n - 1))),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / (n - 1)))) for i in range(n)]


def mirror_x(points):
    return [(-x, y) for x, y in points]
