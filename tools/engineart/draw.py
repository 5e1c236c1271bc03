"""Small writers of the artwork format for the play screen's generators: shapes, groups,
instances, keyframes and layers as SVG text, in the palette of the art sheet.

Everything returns strings (or lists of strings) so the generators stay plain lists of
drawing calls; `flat` joins nested lists.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from shapes import fmt, smooth  # noqa: E402,F401

OUT = "#5A3A31"      # warm dark outline
OW = 2.0             # outline width at stage scale
WHITE = "#FFFFFF"
MINT = "#CFEFE6"
MINT_DEEP = "#9ED9C8"
CREAM = "#FFF6E6"
SAND = "#F2DEC2"
PINK = "#FF8FB8"
LILAC = "#C9A7F2"
SKY = "#8FD3FF"
BUTTER = "#FFE08A"
BTN_FACE = "#FF7AA8"
BTN_EDGE = "#FFA6C6"
BTN_SHADE = "#D9577F"
GREEN = "#6CC48A"
GREEN_DARK = "#3E8E5A"
SILVER = "#E4E7EF"
SILVER_DARK = "#B9BECC"
ROSE = "#E4607A"
GOLD = "#F2C14E"


def flat(items):
    out = []
    for i in items:
        if isinstance(i, (list, tuple)):
            out += flat(i)
        elif i:
            out.append(i)
    return out


def _stroke(stroke, sw, cap=True):
    if not stroke:
        return ""
    s = ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    if cap:
        s += ' stroke-linecap="round" stroke-linejoin="round"'
    return s


def _extra(opacity=None, fill_opacity=None):
    s = ""
    if opacity is not None:
        s += ' opacity="%s"' % fmt(opacity)
    if fill_opacity is not None:
        s += ' fill-opacity="%s"' % fmt(fill_opacity)
    return s


def path(d, fill="none", stroke=None, sw=OW, opacity=None, fill_opacity=None, rule=None):
    r = ' fill-rule="%s"' % rule if rule else ""
    return '<path d="%s" fill="%s"%s%s%s/>' % (d, fill, r, _stroke(stroke, sw),
                                               _extra(opacity, fill_opacity))


def circle(cx, cy, r, fill="none", stroke=None, sw=OW, opacity=None, fill_opacity=None):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>' % (
        fmt(cx), fmt(cy), fmt(r), fill, _stroke(stroke, sw, False), _extra(opacity, fill_opacity))


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=OW, opacity=None, fill_opacity=None):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>' % (
        fmt(cx), fmt(cy), fmt(rx), fmt(ry), fill, _stroke(stroke, sw, False),
        _extra(opacity, fill_opacity))


def rect(x, y, w, h, rx=0, fill="none", stroke=None, sw=OW, opacity=None, fill_opacity=None):
    r = ' rx="%s"' % fmt(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s%s/>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), r, fill, _stroke(stroke, sw, True),
        _extra(opacity, fill_opacity))


def line(x1, y1, x2, y2, stroke=OUT, sw=OW, opacity=None):
    return path("M%s,%sL%s,%s" % (fmt(x1), fmt(y1), fmt(x2), fmt(y2)), "none", stroke, sw, opacity)


def poly_d(points, closed=True):
    d = "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
    return d + ("Z" if closed else "")


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r1, r2, fill, stroke=OUT, sw=OW, n=5, rot=-90):
    return path(smooth_star(cx, cy, r1, r2, n, rot), fill, stroke, sw)


def smooth_star(cx, cy, r1, r2, n=5, rot=-90):
    """A star with slightly rounded points: lines with quadratic corners."""
    pts = star_points(cx, cy, r1, r2, n, rot)
    return poly_d(pts)


def sparkle_d(cx, cy, r, w=0.22):
    """A four-pointed twinkle: curved sides pulled in towards the centre."""
    k = r * w
    return ("M%s,%sQ%s,%s %s,%sQ%s,%s %s,%sQ%s,%s %s,%sQ%s,%s %s,%sZ" % tuple(fmt(v) for v in (
        cx, cy - r, cx + k, cy - k, cx + r, cy, cx + k, cy + k, cx, cy + r,
        cx - k, cy + k, cx - r, cy, cx - k, cy - k, cx, cy - r)))


def heart_d(cx, cy, s):
    """A heart about its centre, s its half width."""
    return ("M%s,%sC%s,%s %s,%s %s,%sC%s,%s %s,%s %s,%sC%s,%s %s,%s %s,%sC%s,%s %s,%s %s,%sZ" % tuple(
        fmt(v) for v in (
            cx, cy + s * 0.95,
            cx - s * 0.4, cy + s * 0.6, cx - s, cy + s * 0.15, cx - s, cy - s * 0.3,
            cx - s, cy - s * 0.85, cx - s * 0.25, cy - s, cx, cy - s * 0.45,
            cx + s * 0.25, cy - s, cx + s, cy - s * 0.85, cx + s, cy - s * 0.3,
            cx + s, cy + s * 0.15, cx + s * 0.4, cy + s * 0.6, cx, cy + s * 0.95)))


def attrs(name=None, transform=None, opacity=None, **data):
    s = ""
    if name:
        s += ' data-name="%s"' % name
    for k, v in data.items():
        if v is not None:
            s += ' data-%s="%s"' % (k.replace("_", "-"), v)
    if transform:
        s += ' transform="%s"' % transform
    if opacity is not None and opacity != 1:
        s += ' opacity="%s"' % fmt(opacity)
    return s


def g(children, name=None, transform=None, opacity=None, comment=None):
    body = "".join(flat(children))
    c = "<!-- %s -->" % comment if comment else ""
    return "%s<g%s>%s</g>" % (c, attrs(name, transform, opacity), body)


def use(href, name=None, transform=None, start=None, opacity=None):
    s = '<use href="#%s"' % href
    if name:
        s += ' data-name="%s"' % name
    if start is not None:
        s += ' data-start="%s"' % start
    if transform:
        s += ' transform="%s"' % transform
    if opacity is not None and opacity != 1:
        s += ' opacity="%s"' % fmt(opacity)
    return s + "/>"


def frame(n, children=(), label=None, stop=False, tween=False, duration=None):
    a = ' data-frame="%d"' % n
    if label:
        a += ' data-label="%s"' % label
    if tween:
        a += ' data-tween="motion"'
    if stop:
        a += ' data-action="stop"'
    if duration:
        a += ' data-duration="%d"' % duration
    return "<g%s>%s</g>" % (a, "".join(flat(children)))


def layer(name, frames):
    return '<g data-layer="%s">%s</g>' % (name, "".join(flat(frames)))


def symbol(sym_id, children, comment=None):
    c = "    <!-- %s -->\n" % comment if comment else ""
    return '%s    <g id="%s">%s</g>' % (c, sym_id, "".join(flat(children)))


def text(x, y, w, h, content, name=None, field=None, size=16, weight="bold", fill=OUT,
         align="left", autosize=None, family="Quicksand"):
    a = ""
    if name:
        a += ' data-name="%s"' % name
    if field:
        a += ' data-field="%s"' % field
    a += ' data-width="%s" data-height="%s" data-align="%s"' % (fmt(w), fmt(h), align)
    if autosize:
        a += ' data-autosize="%s"' % autosize
    return '<text%s x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" fill="%s">%s</text>' % (
        a, fmt(x), fmt(y), family, fmt(size), weight, fill, content)


def tr(x=0, y=0, s=1, r=0, sy=None):
    """translate, rotate, scale as one transform text."""
    parts = []
    if x or y:
        parts.append("translate(%s,%s)" % (fmt(x), fmt(y)))
    if r:
        parts.append("rotate(%s)" % fmt(r))
    if s != 1 or (sy is not None and sy != s):
        parts.append("scale(%s)" % fmt(s) if sy is None or sy == s
                     else "scale(%s,%s)" % (fmt(s), fmt(sy)))
    return " ".join(parts) or None


def ease_out(t):
    return 1 - (1 - t) ** 3


def document(out_path, comment, symbols, view_box="0 0 720 480", body=()):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- %s -->" % comment,
             '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
             ' version="1.1" width="%s" height="%s" viewBox="%s">' % (
                 view_box.split()[2], view_box.split()[3], view_box),
             "  <defs>"]
    lines += symbols
    lines.append("  </defs>")
    lines += ["  " + b for b in body]
    lines.append("</svg>")
    with open(out_path, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(out_path)
