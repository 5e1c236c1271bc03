#!/usr/bin/env python3
"""Renders frames of kit symbols side by side into one PNG, for looking at the artwork.

  tools/kitart/preview.py ITEM [ITEM ...] [-o out.png] [--cols N] [--scale S] [--bg COLOUR]

ITEM is SYMBOL[:FRAME][;name=frame;...][@X,Y,W,H]: a symbol at a frame (number or label),
nested instances sent to frames by instance name ("-" hides one), and the box of the symbol's space to show
(default -20,-20,200,80). Text fields are placed as the game places them: x/y is the box's
top-left, data-width and data-align give the anchor (a line per "\\n"; no wrapping).
Needs rsvg-convert and tools/art/svgflat.py.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
import svgflat  # noqa: E402

SVG = "{%s}" % svgflat.SVG_NS
GUTTER = 2
ASCENT = 1.0     # Quicksand's ascender, in em
LINE = 1.25      # its line height, in em


class KitLibrary(svgflat.Library):
    def _emit(self, el, overrides, out):
        name = el.get("data-name")
        if name and overrides.get(name) == "-":
            return None
        if name and str(overrides.get(name, "")).startswith("+"):
            # the game's additive tint on one instance
            ov = dict(overrides)
            dye = ov.pop(name)[1:]
            tmp = ET.Element(SVG + "g")
            self._emit(el, ov, tmp)
            svgflat.apply_tint(tmp, dye)
            out.extend(list(tmp))
            return None
        tag = svgflat.local(el.tag)
        if tag == "g" and name and any(c.get("data-layer") for c in el):
            # an anonymous clip whose timeline is all layers
            grp = ET.SubElement(out, SVG + "g")
            for k, v in el.attrib.items():
                if not k.startswith("data-") and k != "id":
                    grp.set(k, v)
            self._timeline(el, self.resolve_frame(el, overrides.get(name)), overrides, grp)
            return None
        if tag != "text" or el.get("data-width") is None:
            return super()._emit(el, overrides, out)
        size = float(el.get("font-size", "16"))
        x, y = float(el.get("x", "0")), float(el.get("y", "0"))
        w = float(el.get("data-width"))
        align = el.get("data-align", "left")
        anchor, ax = {"center": ("middle", x + w / 2), "right": ("end", x + w - GUTTER)}.get(
            align, ("start", x + GUTTER))
        t = ET.SubElement(out, SVG + "text")
        for k, v in el.attrib.items():
            if not k.startswith("data-") and k not in ("x", "y"):
                t.set(k, v)
        t.set("text-anchor", anchor)
        for i, line in enumerate((el.text or "").split("\n")):
            span = ET.SubElement(t, SVG + "tspan")
            span.set("x", "%g" % ax)
            span.set("y", "%g" % (y + GUTTER + ASCENT * size + i * LINE * size))
            span.text = line
        if el.get("data-height"):
            box = ET.SubElement(out, SVG + "rect")
            box.set("x", "%g" % x)
            box.set("y", "%g" % y)
            box.set("width", "%g" % w)
            box.set("height", el.get("data-height"))
            box.set("fill", "none")
            box.set("stroke", "#00A0FF" if el.get("data-field") else "none")
            box.set("stroke-width", "0.5")
            box.set("stroke-dasharray", "2 2")


def parse_item(item):
    box = (-20, -20, 200, 80)
    if "@" in item:
        item, b = item.split("@", 1)
        box = tuple(float(v) for v in b.split(","))
    parts = item.split(";")
    sym, _, frame = parts[0].partition(":")
    overrides = dict(p.split("=", 1) for p in parts[1:] if p)
    return sym, frame or None, overrides, box


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("items", nargs="+")
    ap.add_argument("-o", "--out", default="/tmp/kit_preview.png")
    ap.add_argument("--cols", type=int, default=3)
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--bg", default="#CFEFE6")
    ap.add_argument("--boxes", action="store_true", help="outline text field boxes")
    a = ap.parse_args()

    lib = KitLibrary(os.path.join(ROOT, "assets", "art"))
    items = [parse_item(i) for i in a.items]
    pad = 10
    cw = max(b[2] for *_, b in items) + pad
    ch = max(b[3] for *_, b in items) + pad
    cols = min(a.cols, len(items))
    rows = (len(items) + cols - 1) // cols
    W, H = cols * cw + pad, rows * ch + pad
    frags = []
    for i, (sym, frame, ov, (bx, by, bw, bh)) in enumerate(items):
        cx, cy = pad + (i % cols) * cw, pad + (i // cols) * ch
        cell = ET.Element(SVG + "g", {"transform": "translate(%g,%g)" % (cx, cy)})
        ET.SubElement(cell, SVG + "rect", {"x": "0", "y": "0", "width": "%g" % bw, "height": "%g" % bh,
                                           "fill": a.bg})
        inner = ET.SubElement(cell, SVG + "g", {"transform": "translate(%g,%g)" % (-bx, -by)})
        inner.append(lib.flatten(sym, frame, ov))
        frags.append(cell)
    doc = svgflat.document(lib, frags, (0, 0, W, H), "#888888", (int(W * a.scale), int(H * a.scale)))
    if not a.boxes:
        doc = doc.replace('stroke="#00A0FF"', 'stroke="none"')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(doc)
        tmp = f.name
    subprocess.run(["rsvg-convert", "-o", a.out, tmp], check=True)
    os.unlink(tmp)
    print(a.out)


if __name__ == "__main__":
    main()
