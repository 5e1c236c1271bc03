"""Lettering as outlines: a line of text in Quicksand turned into SVG path data, so titles can
carry a thick outline and a gradient that a text field cannot. Needs fontTools
(Debian: python3-fonttools); only the generator needs it, the SVG it writes is committed.
"""
import os

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONT_DIRS = ["/usr/share/fonts/truetype/quicksand", "/usr/share/fonts/truetype"]
_cache = {}


def _font(weight):
    if weight not in _cache:
        name = "Quicksand-%s.ttf" % weight
        for d in FONT_DIRS:
            p = os.path.join(d, name)
            if os.path.exists(p):
                _cache[weight] = TTFont(p)
                break
        else:
            raise SystemExit("glyphs: %s not found (install fonts-quicksand)" % name)
    return _cache[weight]


def _fmt(v):
    s = "%.1f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class _RoundPen(SVGPathPen):
    """SVGPathPen writing one decimal, which keeps the file small."""

    def __init__(self, glyphSet):
        super().__init__(glyphSet, ntos=_fmt)


def text_width(text, size, weight="Bold", tracking=0.0):
    f = _font(weight)
    cmap, hmtx = f.getBestCmap(), f["hmtx"]
    scale = size / f["head"].unitsPerEm
    w = 0.0
    for ch in text:
        w += hmtx[cmap.get(ord(ch), cmap[ord(" ")])][0] * scale + tracking
    return w - tracking if text else 0.0


def glyph_paths(text, x, baseline, size, weight="Bold", tracking=0.0, anchor="start"):
    """One (char, path data, x of the glyph, advance) per visible character of the line;
    anchor "middle" centres the line on x."""
    f = _font(weight)
    gs, cmap, hmtx = f.getGlyphSet(), f.getBestCmap(), f["hmtx"]
    scale = size / f["head"].unitsPerEm
    if anchor == "middle":
        x -= text_width(text, size, weight, tracking) / 2
    elif anchor == "end":
        x -= text_width(text, size, weight, tracking)
    out = []
    for ch in text:
        gname = cmap.get(ord(ch), cmap[ord(" ")])
        adv = hmtx[gname][0] * scale
        pen = _RoundPen(gs)
        gs[gname].draw(TransformPen(pen, (scale, 0, 0, -scale, x, baseline)))
        d = pen.getCommands()
        if d:
            out.append((ch, d, x, adv))
        x += adv + tracking
    return out
