#!/usr/bin/env python3
"""Checks that the play screen's artwork offers what the hair engine looks up: frame labels,
instance names, the palette clips of each scene in dealing order, the stacking of the
layers in `_clients`, and the dress-up frame counts. One line per problem, exit status 1
on any.

  tools/engineart/check.py
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art"))
import svgflat  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
TOOLS = ["straightener", "curler", "grower", "trimmer", "scissors", "blower", "comb",
         "cleaner", "sparkler", "ribbons"]
CLIENT_LAYERS = ["_client", "_hairRootsContainer", "_hairBaseContainer", "_hairsContainer",
                 "_ribbonsContainer", "dressupPlace1", "dressupPlace2", "_drawContainer",
                 "_drawContainerTemp", "_effectsContainer"]
HEAD_SPACE = ["_client", "_hairRootsContainer", "_hairBaseContainer", "_hairsContainer",
              "_ribbonsContainer", "_effectsContainer", "dressupPlace1", "dressupPlace2"]
local = svgflat.local


def href(el):
    return (el.get("href") or el.get("{%s}href" % svgflat.XLINK_NS) or "").lstrip("#")


def load_library(art_dir):
    """svgflat's library, passing over files that do not parse (another artist's file
    half-written), which this check does not need."""
    import glob
    import shutil
    import tempfile
    import xml.etree.ElementTree as ET
    tmp = tempfile.mkdtemp()
    try:
        for path in glob.glob(os.path.join(art_dir, "*.svg")):
            try:
                ET.parse(path)
            except ET.ParseError as e:
                print("note: skipping %s (%s)" % (os.path.basename(path), e))
                continue
            shutil.copy(path, tmp)
        return svgflat.Library(tmp)
    finally:
        shutil.rmtree(tmp)


class Checker:
    def __init__(self):
        self.lib = load_library(os.path.join(ROOT, "assets", "art"))
        self.problems = []

    def fail(self, msg):
        self.problems.append(msg)

    def sym(self, sid):
        s = self.lib.symbols.get(sid)
        if s is None:
            self.fail("missing symbol " + sid)
        return s

    def labels(self, sid):
        s = self.sym(sid)
        return self.lib.labels(s) if s is not None else {}

    def need_labels(self, sid, labels):
        have = self.labels(sid)
        for label in labels:
            if label not in have:
                self.fail("%s: no frame labelled %s" % (sid, label))

    def frames(self, el):
        """(start, end) of every keyframe of a symbol or clip, and its total frames."""
        groups = [self.lib.frame_groups(el)] + [
            self.lib.frame_groups(c) for c in el if local(c.tag) == "g" and c.get("data-layer")]
        total = 1
        for gs in groups:
            for fg in gs:
                total = max(total, int(fg.get("data-frame")) + int(fg.get("data-duration", "1")) - 1)
        return total

    def stops(self, el):
        out = set()
        for fg in el.iter():
            if local(fg.tag) == "g" and fg.get("data-frame") and fg.get("data-action") == "stop":
                out.add(int(fg.get("data-frame")))
        return out

    def children_at(self, el, frame):
        """Direct children (element, instance name, symbol placed) at a frame, bottom first;
        unnamed plain groups are looked through, as the loader does."""
        out = []

        def emit(c):
            tag = local(c.tag)
            if tag == "g" and not c.get("data-name") and not self.lib.frame_groups(c) \
                    and float(c.get("opacity", "1")) >= 1:
                for k in c:
                    emit(k)
                return
            if tag in ("g", "use", "text"):
                out.append((c, c.get("data-name") or "", href(c) if tag == "use" else ""))
        top = self.lib.active(self.lib.frame_groups(el), frame)
        for c in el:
            if local(c.tag) == "g" and c.get("data-frame"):
                if c is top:
                    for k in c:
                        emit(k)
            elif local(c.tag) == "g" and c.get("data-layer"):
                act = self.lib.active(self.lib.frame_groups(c), frame)
                if act is not None:
                    for k in act:
                        emit(k)
            else:
                emit(c)
        return out

    def named(self, el, frame, name):
        for c, n, _ in self.children_at(el, frame):
            if n == name:
                return c
        return None

    # --- the checks ------------------------------------------------------------------------

    def engine(self):
        eng = self.sym("HairEngine")
        if eng is None:
            return
        labels = self.labels("HairEngine")
        self.need_labels("HairEngine", ["scene1", "scene2", "scene3", "preview"])
        if labels.get("scene1") != 1:
            self.fail("HairEngine: scene1 must be frame 1")
        if 1 not in self.stops(eng):
            self.fail("HairEngine: frame 1 does not stop")
        want = {
            "scene1": ({"Tool": 7, "ToolColor": 24}, ["_undoBtn", "_nextBtn"], ["_backBtn", "_exitBtn"]),
            "scene2": ({"Tool": 3, "DressupTool": 2}, ["_nextBtn", "_backBtn"], ["_undoBtn", "_exitBtn"]),
            "scene3": ({}, ["_backBtn", "_exitBtn"], ["_undoBtn", "_nextBtn"]),
            "preview": ({}, [], ["_undoBtn", "_nextBtn", "_backBtn", "_exitBtn"]),
        }
        for label, (palette, present, absent) in want.items():
            if label not in labels:
                continue
            kids = self.children_at(eng, labels[label])
            names = [n for _, n, _ in kids]
            counts = {}
            for _, _, h in kids:
                if h in ("Tool", "ToolColor", "DressupTool"):
                    counts[h] = counts.get(h, 0) + 1
            for cls in ("Tool", "ToolColor", "DressupTool"):
                if counts.get(cls, 0) != palette.get(cls, 0):
                    self.fail("HairEngine %s: %d %s clips, want %d" % (label, counts.get(cls, 0), cls, palette.get(cls, 0)))
            for n in present + ["_clients", "_hitArea"]:
                if n not in names:
                    self.fail("HairEngine %s: no %s" % (label, n))
            for n in absent:
                if n in names:
                    self.fail("HairEngine %s: %s should not be there" % (label, n))
            if label != "preview":
                for n in ("_scissorsTracings", "_editorConsole", "logoQV") + (("_btnContainer",) if label == "scene3" else ()):
                    if n not in names:
                        self.fail("HairEngine %s: no %s" % (label, n))
            # presses over the head must reach _hitArea; palettes and buttons sit above it
            if "_hitArea" in names and "_clients" in names:
                hit = names.index("_hitArea")
                if hit < names.index("_clients"):
                    self.fail("HairEngine %s: _hitArea is under _clients" % label)
                if "_scissorsTracings" in names and hit < names.index("_scissorsTracings"):
                    self.fail("HairEngine %s: _hitArea is under _scissorsTracings" % label)
                for i, (_, n, h) in enumerate(kids):
                    if (h in ("Tool", "ToolColor", "DressupTool") or n.endswith("Btn") or n == "logoQV") and i < hit:
                        self.fail("HairEngine %s: %s under _hitArea" % (label, n or h))
        # _scissorsTracings shares head space with _clients' layers
        clients_use = self.named(eng, 1, "_clients")
        tracings = self.named(eng, 1, "_scissorsTracings")
        if clients_use is not None and tracings is not None:
            if (clients_use.get("transform") or "") not in ("", "translate(0,0)"):
                self.fail("HairEngine: _clients must stay at the engine's origin and scale")
            cl = self.sym(href(clients_use))
            if cl is not None:
                for f in (1, 2):
                    el = self.named(cl, f, "_hairsContainer")
                    if el is not None and el.get("transform") != tracings.get("transform"):
                        self.fail("HairEngine: _scissorsTracings is not in head space")
                self.clients(href(clients_use))
        hit = self.named(eng, 1, "_hitArea")
        if hit is not None and not any(local(c.tag) in ("rect", "path", "circle", "ellipse", "polygon") for c in hit.iter()):
            self.fail("HairEngine: _hitArea has no shape to hit")
        undo = self.named(eng, 1, "_undoBtn")
        if undo is not None:
            self.need_children(href(undo), ["_ico", "_undoStates"])
            st = [c for c in self.sym(href(undo)).iter() if c.get("data-name") == "_undoStates"]
            if st and st[0].get("data-field") != "dynamic":
                self.fail("_undoStates is not a dynamic text field")
        for label, btn in (("scene1", "_nextBtn"), ("scene2", "_backBtn"), ("scene3", "_exitBtn")):
            el = self.named(eng, labels.get(label, 1), btn)
            if el is not None:
                self.need_children(href(el), ["_ico"])
        console = self.named(eng, 1, "_editorConsole")
        if console is not None:
            names = {c.get("data-name"): c for c in console.iter() if c.get("data-name")}
            if "_traceBtn" not in names or names.get("_traceOutput") is None or \
                    names["_traceOutput"].get("data-field") != "dynamic":
                self.fail("_editorConsole: needs _traceBtn and a dynamic text field _traceOutput")
        logo = self.named(eng, 1, "logoQV")
        if logo is not None and self.frames(self.sym(href(logo))) < 2:
            self.fail("logoQV: needs frames 1 and 2")

    def need_children(self, sid, names):
        s = self.sym(sid)
        if s is None:
            return
        have = {c.get("data-name") for c in s.iter()}
        for n in names:
            if n not in have:
                self.fail("%s: no child %s" % (sid, n))

    def clients(self, sid):
        cl = self.sym(sid)
        self.need_labels(sid, ["client1", "client2"])
        lab = self.labels(sid)
        static = [c.get("data-name") for c in cl if local(c.tag) == "g" and not c.get("data-layer")
                  and not c.get("data-frame")]
        for n in ("_hairsContainer", "_effectsContainer"):
            if n not in static:
                self.fail("%s: %s must be one instance on both client frames" % (sid, n))
        head = None
        for client in (1, 2):
            f = lab.get("client%d" % client, client)
            kids = self.children_at(cl, f)
            names = [n for _, n, _ in kids]
            order = [n for n in names if n in CLIENT_LAYERS]
            if order != CLIENT_LAYERS:
                self.fail("%s client%d: layers stack as %s" % (sid, client, ", ".join(order)))
            for el, n, h in kids:
                if n in HEAD_SPACE:
                    head = head or el.get("transform")
                    if el.get("transform") != head:
                        self.fail("%s client%d: %s is not in head space" % (sid, client, n))
                if n == "_client" and h != "Client%dFigure" % client:
                    self.fail("%s client%d: _client places %s" % (sid, client, h))
                if n in ("dressupPlace1", "dressupPlace2"):
                    self.dressup(h, n)
                if n == "_drawContainer" and not any(c.get("data-name") == "_inside" for c in el):
                    self.fail("_drawContainer: no _inside")

    def dressup(self, place_sym, place):
        icons_sym = "DressupIcons" + place[-1]
        p, i = self.sym(place_sym), self.sym(icons_sym)
        if p is None or i is None:
            return
        if self.frames(p) != self.frames(i) + 1:
            self.fail("%s has %d frames; %s has %d, so it needs %d" % (
                place_sym, self.frames(p), icons_sym, self.frames(i), self.frames(i) + 1))
        if 1 not in self.stops(p):
            self.fail("%s: frame 1 does not stop" % place_sym)

    def palette(self):
        for sid in ("Tool", "ToolColor"):
            self.need_labels(sid, ["activate", "inactivate"])
            if self.sym(sid) is not None and 1 not in self.stops(self.sym(sid)):
                self.fail("%s: frame 1 does not stop" % sid)
        tool = self.sym("Tool")
        if tool is not None:
            insides = [c for c in tool.iter() if c.get("data-name") == "_inside"]
            if not insides or len({href(c) for c in insides}) != 1:
                self.fail("Tool: _inside must be one instance on every frame")
            else:
                sid = href(insides[0])
                self.need_labels(sid, TOOLS)
                self.first_child_ribbons(sid)
        self.need_children("ToolColor", ["_inside", "_color"])
        colour = [c for c in self.sym("ToolColor").iter() if c.get("data-name") == "_color"] if self.sym("ToolColor") is not None else []
        for c in colour[:1]:
            self.greys("ToolColor _color", c)
        self.need_labels("DressupTool", ["dressupPlace1", "dressupPlace2"])
        self.need_labels("ToolCursor", ["none", "color"] + TOOLS)
        self.first_child_ribbons("ToolCursor")
        cur = self.sym("ToolCursor")
        if cur is not None:
            kids = self.children_at(cur, self.labels("ToolCursor").get("color", 1))
            inside = [el for el, n, _ in kids if n == "_inside"]
            col = [c for c in inside[0].iter() if c.get("data-name") == "_color"] if inside else []
            if not col:
                self.fail("ToolCursor color: no _inside._color")
            else:
                self.greys("ToolCursor _inside._color", col[0])
        if self.frames(self.sym("RibbonsClip")) < 6:
            self.fail("RibbonsClip: fewer than six designs")
        self.need_labels("HintClip", ["pickTools", "clickDrag", "showSavePrint"])
        drag = self.sym("DragHintClip")
        if drag is not None:
            if self.frames(drag) != 120 or 120 not in self.stops(drag):
                self.fail("DragHintClip: must have 120 frames and stop at 120")
            mice = {href(c) for c in drag.iter() if c.get("data-name") == "_mouse"}
            if len(mice) != 1:
                self.fail("DragHintClip: _mouse must be one instance")
            else:
                self.need_labels(mice.pop(), ["default", "click"])

    def first_child_ribbons(self, sid):
        lab = self.labels(sid).get("ribbons")
        if lab is None:
            return
        kids = self.children_at(self.sym(sid), lab)
        if not kids or kids[0][2] != "RibbonsClip":
            self.fail("%s ribbons: the first child is not a RibbonsClip" % sid)

    def greys(self, what, el):
        for c in el.iter():
            for a in ("fill", "stroke"):
                v = c.get(a)
                if v and v.startswith("#"):
                    m = re.match(r"#(..)(..)(..)$", v)
                    if not m or len({m.group(1), m.group(2), m.group(3)}) != 1 or int(m.group(1), 16) > 80:
                        self.fail("%s: %s is not a dark grey (tinted art must be black and greys)" % (what, v))


def main():
    c = Checker()
    c.engine()
    c.palette()
    for p in c.problems:
        print(p)
    if not c.problems:
        print("engine artwork ok")
    return 1 if c.problems else 0


if __name__ == "__main__":
    sys.exit(main())
