"""Flattens one symbol of the artwork library at one frame into plain SVG.

Reads every assets/art/*.svg, finds symbols (ids of top-level groups or of groups in a
top-level <defs>), and resolves a symbol's timeline the way the game does for a still
frame: the keyframe in force at that frame on each layer, static content, nested <use>
instances at their starting frame (or a frame chosen by instance name). The result is a
fragment of shapes only, so any SVG viewer (rsvg-convert) shows exactly one frame.
"""
import glob
import os
import re
import xml.etree.ElementTree as ET

SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", XLINK_NS)

COLOUR_ATTRS = ("fill", "stroke", "stop-color")


def local(tag):
    return tag.split("}", 1)[-1] if "}" in tag else tag


class Library:
    def __init__(self, art_dir):
        self.symbols = {}
        self.defs = []  # non-symbol defs (gradients), copied into previews
        for path in sorted(glob.glob(os.path.join(art_dir, "*.svg"))):
            root = ET.parse(path).getroot()
            for child in root:
                name = local(child.tag)
                if name == "defs":
                    for d in child:
                        if local(d.tag) in ("g", "symbol") and d.get("id"):
                            self.symbols[d.get("id")] = d
                        else:
                            self.defs.append(d)
                elif name in ("g", "symbol") and child.get("id"):
                    self.symbols[child.get("id")] = child

    # --- timeline -------------------------------------------------------------------
    @staticmethod
    def frame_groups(container):
        return [c for c in container if local(c.tag) == "g" and c.get("data-frame")]

    def labels(self, sym):
        out = {}
        for fg in self.frame_groups(sym):
            if fg.get("data-label"):
                out[fg.get("data-label")] = int(fg.get("data-frame"))
        for layer in sym:
            if local(layer.tag) == "g" and layer.get("data-layer"):
                for fg in self.frame_groups(layer):
                    if fg.get("data-label"):
                        out[fg.get("data-label")] = int(fg.get("data-frame"))
        return out

    def resolve_frame(self, sym, frame):
        if frame is None:
            return 1
        if isinstance(frame, int) or str(frame).isdigit():
            return int(frame)
        labels = self.labels(sym)
        if frame not in labels:
            raise KeyError("symbol %s has no label %r (labels: %s)" % (
                sym.get("id") or sym.get("data-name"), frame, ", ".join(labels)))
        return labels[frame]

    @staticmethod
    def active(groups, frame):
        best = None
        for g in groups:
            n = int(g.get("data-frame"))
            if n <= frame and (best is None or n > int(best.get("data-frame"))):
                best = g
        return best

    # --- flattening -----------------------------------------------------------------
    def flatten(self, sym_id, frame=None, overrides=None, tint=None):
        """Returns an ET element <g> holding the symbol's shapes at `frame`.

        overrides: {instance name: frame or label} applied at any depth.
        tint: "RRGGBB" added to every colour (the game's additive dye).
        """
        sym = self.symbols[sym_id]
        out = ET.Element("{%s}g" % SVG_NS)
        self._timeline(sym, self.resolve_frame(sym, frame), overrides or {}, out)
        if tint:
            apply_tint(out, tint)
        return out

    def _timeline(self, sym, frame, overrides, out):
        top = self.frame_groups(sym)
        act = self.active(top, frame)
        for child in sym:
            tag = local(child.tag)
            if tag == "g" and child.get("data-frame"):
                if child is act:
                    for c in child:
                        self._emit(c, overrides, out)
            elif tag == "g" and child.get("data-layer"):
                la = self.active(self.frame_groups(child), frame)
                if la is not None:
                    for c in la:
                        self._emit(c, overrides, out)
            else:
                self._emit(child, overrides, out)

    def _emit(self, el, overrides, out):
        tag = local(el.tag)
        if el.get("display") == "none" or el.get("visibility") == "hidden":
            return
        if tag in ("title", "desc", "metadata"):
            return
        if tag == "use":
            href = el.get("href") or el.get("{%s}href" % XLINK_NS)
            sid = href.lstrip("#")
            if sid not in self.symbols:
                raise KeyError("use of unknown symbol " + sid)
            sym = self.symbols[sid]
            name = el.get("data-name")
            fr = overrides.get(name) if name else None
            if fr is None:
                fr = el.get("data-start")
            g = ET.SubElement(out, "{%s}g" % SVG_NS)
            tr = ""
            if el.get("x") or el.get("y"):
                tr = "translate(%s,%s) " % (el.get("x", "0"), el.get("y", "0"))
            tr += el.get("transform", "")
            if tr.strip():
                g.set("transform", tr.strip())
            if el.get("opacity"):
                g.set("opacity", el.get("opacity"))
            self._timeline(sym, self.resolve_frame(sym, fr), overrides, g)
            return
        if tag == "g":
            g = ET.SubElement(out, "{%s}g" % SVG_NS)
            for k, v in el.attrib.items():
                if not k.startswith("data-") and k != "id":
                    g.set(k, v)
            if el.get("data-name") and self.frame_groups(el):
                fr = overrides.get(el.get("data-name"))
                self._timeline(el, self.resolve_frame(el, fr), overrides, g)
            else:
                for c in el:
                    self._emit(c, overrides, g)
            return
        copy = ET.SubElement(out, el.tag)
        for k, v in el.attrib.items():
            if not k.startswith("data-"):
                copy.set(k, v)
        copy.text = el.text
        for c in el:
            copy.append(c)


HEX = re.compile(r"^#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$")


def add_colour(value, dye):
    m = HEX.match(value.strip())
    if not m:
        return value
    h = m.group(1)
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    d = [int(dye[i:i + 2], 16) for i in (0, 2, 4)]
    return "#%02X%02X%02X" % tuple(min(255, a + b) for a, b in zip(rgb, d))


def apply_tint(el, dye):
    for node in el.iter():
        for a in COLOUR_ATTRS:
            if node.get(a):
                node.set(a, add_colour(node.get(a), dye))
        st = node.get("style")
        if st:
            parts = []
            for decl in st.split(";"):
                if ":" in decl:
                    k, v = decl.split(":", 1)
                    if k.strip() in COLOUR_ATTRS:
                        v = add_colour(v, dye)
                    parts.append(k + ":" + v)
            node.set("style", ";".join(parts))


def document(lib, body, view_box, background=None, size=None):
    """Wraps flattened fragments into a standalone SVG document (a string)."""
    x, y, w, h = view_box
    svg = ET.Element("{%s}svg" % SVG_NS, {
        "viewBox": "%g %g %g %g" % (x, y, w, h),
        "width": str(size[0] if size else w), "height": str(size[1] if size else h)})
    defs = ET.SubElement(svg, "{%s}defs" % SVG_NS)
    for d in lib.defs:
        defs.append(d)
    if background:
        ET.SubElement(svg, "{%s}rect" % SVG_NS, {
            "x": str(x), "y": str(y), "width": str(w), "height": str(h), "fill": background})
    for b in body:
        svg.append(b)
    return ET.tostring(svg, encoding="unicode")
