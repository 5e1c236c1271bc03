#!/usr/bin/env python3
"""Checks that the client and strand artwork offers what the hair engine asks of it:
the frame labels, the named children and the picture's unit width. Exit status 1 on a
miss, with one line per problem.

  tools/art/check.py
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svgflat  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MOODS = ["happy", "smile", "neutral", "sad", "surprised", "blower"]
SHAPES = ["A_left", "A_right", "B_left", "B_right",
          "curlyA_left", "curlyA_right", "curlyB_left", "curlyB_right"]


def named(lib, sym_id):
    """Instance names of a symbol's children on any frame, with the symbol they place."""
    out = {}
    for el in lib.symbols[sym_id].iter():
        if el.get("data-name"):
            href = el.get("href") or el.get("{%s}href" % svgflat.XLINK_NS) or ""
            out[el.get("data-name")] = href.lstrip("#")
    return out


def main():
    lib = svgflat.Library(os.path.join(ROOT, "assets", "art"))
    problems = []

    def need_labels(sym, labels):
        have = lib.labels(lib.symbols[sym])
        for label in labels:
            if label not in have:
                problems.append("%s: no frame labelled %s" % (sym, label))

    for fig, body in (("Client1Figure", "Client1Body"), ("Client2Figure", "Client2Body")):
        for sym in (fig, body):
            if sym not in lib.symbols:
                problems.append("missing symbol " + sym)
        if problems:
            continue
        need_labels(fig, MOODS)
        need_labels(body, ["state1", "state2"])
        kids = named(lib, fig)
        if kids.get("_body") != body:
            problems.append("%s: _body should place %s" % (fig, body))
        if "_hitArea" not in kids:
            problems.append("%s: no _hitArea" % fig)
    for sym in ("HairClip", "HairRootClip", "HairBaseClip"):
        if sym not in lib.symbols:
            problems.append("missing symbol " + sym)
    if "HairClip" in lib.symbols:
        need_labels("HairClip", ["default", "push", "blower", "ribbon"])
        inside = named(lib, "HairClip").get("_inside")
        if not inside:
            problems.append("HairClip: no _inside")
        else:
            need_labels(inside, SHAPES)
            for fg in lib.frame_groups(lib.symbols[inside]):
                xs = []
                for p in fg.iter():
                    if p.get("d"):
                        xs += [float(v) for v in re.findall(r"-?\d+\.?\d*", p.get("d"))][0::2]
                if xs and (min(xs) != 0 or max(xs) != 100):
                    problems.append("%s %s: spans x %g..%g, not 0..100" % (
                        inside, fg.get("data-label"), min(xs), max(xs)))
    for p in problems:
        print(p)
    if not problems:
        print("artwork ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
