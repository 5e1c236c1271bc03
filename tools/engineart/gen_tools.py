#!/usr/bin/env python3
"""Writes assets/art/tools.svg: the palette clips of the play screen and what the engine
makes from the library while styling.

  Tool         a round candy button; `_inside` shows one tool picture per frame (labelled
               by tool name); its own timeline rests, lifts on "activate", settles on
               "inactivate".
  ToolColor    a paint drop; `_inside._color` is drawn in black and greys so the engine's
               additive tint turns it into the exact dye.
  DressupTool  frames "dressupPlace1" and "dressupPlace2", each with an `_inside` whose
               frame k pictures the item the next press puts on.
  ToolCursor   the picked tool at three times the size (the engine scales it to 0.3), hot
               spot at the origin; "none" is empty, "color" a spray bottle.
  HintClip     "pickTools", "clickDrag" (an animated pointer, DragHintClip), "showSavePrint".
  RibbonsClip  one ribbon design per frame.

  tools/engineart/gen_tools.py [out.svg]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import icons  # noqa: E402
from draw import (BTN_SHADE, BUTTER, CREAM, LILAC, OUT, PINK, SAND, SKY, WHITE, circle,  # noqa: E402
                  document, ease_out, ellipse, flat, fmt, frame, g, layer, path, rect,
                  sparkle_d, symbol, tr, use)

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))

TOOLS = ["straightener", "curler", "grower", "trimmer", "scissors", "blower", "comb",
         "cleaner", "sparkler", "ribbons"]
TOOL_R = 25          # the candy button's radius
CURSOR_SCALE = 3.3   # cursor pictures against the icons (the engine shows them at 0.3)

GREY_BODY = "#000000"
GREY_SHEEN = "#2E2E2E"
GREY_GLINT = "#4A4A4A"


def restroke(items, factor):
    """Scales every stroke width in the given SVG text by `factor` (pictures drawn large and
    shown small keep a readable outline)."""
    def sub(m):
        return 'stroke-width="%s"' % fmt(float(m.group(1)) * factor)
    return [re.sub(r'stroke-width="([0-9.]+)"', sub, s) for s in flat(items)]


# --- the lift of a picked palette clip ---------------------------------------------------

def lift_keys(activate=6, inactivate=5):
    """(frame, t) pairs: t = 0 at rest, 1 lifted; ease-out both ways."""
    keys = [(1, 0.0)]
    for i in range(1, activate + 1):
        keys.append((1 + i, ease_out(i / activate)))
    start = 2 + activate
    for i in range(1, inactivate + 1):
        keys.append((start + i - 1, 1 - ease_out(i / inactivate)))
    return keys, 1 + activate, start, start + inactivate - 1


def lifted_layers(parts, lift=5.0, grow=0.12):
    """Layers of a palette clip whose named parts follow the lift. `parts` is a list of
    (layer name, function(t) -> element text) in stacking order."""
    keys, act_end, inact_start, inact_end = lift_keys()
    actions = [frame(1, stop=True), frame(2, label="activate"), frame(act_end, stop=True),
               frame(inact_start, label="inactivate"), frame(inact_end, stop=True)]
    out = [layer("actions", actions)]
    for name, fn in parts:
        frames = []
        for n, (f, t) in enumerate(keys):
            tween = n + 1 < len(keys)
            frames.append(frame(f, fn(t, lift, grow), tween=tween))
        out.append(layer(name, frames))
    return out


def soft_shadow(rx, ry, dy=5):
    return [ellipse(0, dy + 1, rx + 3, ry + 2, "#000000", fill_opacity=0.06),
            ellipse(0, dy, rx, ry, "#000000", fill_opacity=0.12)]


# --- Tool ----------------------------------------------------------------------------------

def tool_face():
    r = TOOL_R
    return [circle(0, 0, r, PINK, OUT, 2),
            path("M%s,0 A%s,%s 0 0 1 0,%s" % (fmt(-r + 2.5), fmt(r - 2.5), fmt(r - 2.5), fmt(-r + 2.5)),
                 "none", "#FFC4DA", 2.4),
            circle(0, 0, r - 5, CREAM, "#E86F9E", 1.4),
            ellipse(-6, -12, 9, 4.2, WHITE, opacity=0.75)]


def tool_symbol():
    def shadow(t, lift, grow):
        s = 1 - 0.12 * t
        return g(soft_shadow(TOOL_R - 2, TOOL_R * 0.55, TOOL_R * 0.62), name="_shadow",
                 transform=tr(0, 0, s), opacity=1 - 0.35 * t)

    def glow(t, lift, grow):
        return g([circle(0, 0, TOOL_R + 4, "none", BUTTER, 5), circle(0, 0, TOOL_R + 6.5, "none", WHITE, 1.6)],
                 name="_glow", transform=tr(0, -lift * t, 0.8 + (0.2 + grow) * t), opacity=max(t, 0.0))

    def face(t, lift, grow):
        return g(tool_face(), name="_face", transform=tr(0, -lift * t, 1 + grow * t))

    def inside(t, lift, grow):
        return use("ToolIcons", "_inside", tr(0, -lift * t, 1 + grow * t))

    return symbol("Tool", lifted_layers([("shadow", shadow), ("glow", glow), ("face", face),
                                         ("inside", inside)]),
                  "A palette button, 50 px. _inside: one picture per tool name.")


def tool_icons_symbol():
    frames = []
    for i, name in enumerate(TOOLS, 1):
        if name == "ribbons":
            content = [use("RibbonsClip", "_design", "scale(0.8)")]
        else:
            content = [g(icons.TOOL_ICONS[name](), transform="scale(0.84)")]
        frames.append(frame(i, content, label=name, stop=True))
    return symbol("ToolIcons", frames, "Tool pictures, about 44 px, one frame per tool name.")


# --- ToolColor -----------------------------------------------------------------------------

DROP = "M0,-19 C5,-12 14,-3 14,6 C14,14 8,19 0,19 C-8,19 -14,14 -14,6 C-14,-3 -5,-12 0,-19Z"


def swatch_inside():
    colour = g([path(DROP, GREY_BODY),
                path("M8.5,0 C10.5,4 10.8,9 8.5,12.5 C7,14.8 4,16 1.5,16.2 C6,13 8.8,7 8.5,0Z", GREY_SHEEN),
                path("M-3,-9 C-7,-4 -10,1 -10,6 C-8,2 -5,-3 -3,-9Z", GREY_GLINT)],
               name="_color")
    return g([colour,
              path(DROP, "none", OUT, 2),
              ellipse(-5.5, 3, 2.6, 5.2, WHITE, opacity=0.9),
              circle(-4.2, 11, 1.5, WHITE, opacity=0.9)], name="_inside")


def tool_color_symbol():
    def shadow(t, lift, grow):
        return g(soft_shadow(12, 5.5, 18), name="_shadow", transform=tr(0, 0, 1 - 0.15 * t),
                 opacity=1 - 0.4 * t)

    def glow(t, lift, grow):
        return g([path(DROP, "none", BUTTER, 7), path(DROP, "none", WHITE, 2.5)], name="_glow",
                 transform=tr(0, -lift * t, 0.8 + (0.2 + grow) * t), opacity=max(t, 0.0))

    def inside(t, lift, grow):
        s = swatch_inside()
        return s.replace('<g data-name="_inside">', '<g data-name="_inside" transform="%s">' %
                         (tr(0, -lift * t, 1 + grow * t) or "translate(0,0)"), 1)

    return symbol("ToolColor", lifted_layers([("shadow", shadow), ("glow", glow), ("inside", inside)],
                                             lift=4, grow=0.16),
                  "A dye swatch, 28 x 38 px. _inside._color is black and greys: the tint makes it the dye.")


# --- DressupTool -----------------------------------------------------------------------------

def dressup_face():
    s = 24
    sq = "M%s,%s H%s A10,10 0 0 1 %s,%s V%s A10,10 0 0 1 %s,%s H%s A10,10 0 0 1 %s,%s V%s A10,10 0 0 1 %s,%sZ" % tuple(
        fmt(v) for v in (-s + 10, -s, s - 10, s, -s + 10, s - 10, s - 10, s, -s + 10, -s, s - 10, -s + 10, -s + 10, -s))
    return [g(soft_shadow(s - 2, s * 0.5, s * 0.62)),
            path(sq, LILAC, OUT, 2),
            g([path(sq, CREAM, "#A886DA", 1.6)], transform="scale(0.8)"),
            ellipse(-7, -13, 9, 3.6, WHITE, opacity=0.75)]


def cycle_badge():
    """Two little arrows round a circle: this button goes through items."""
    return g([circle(0, 0, 8.5, BUTTER, OUT, 1.8),
              path("M-4.2,-1.5 A4.6,4.6 0 0 1 3.6,-2.8", "none", OUT, 1.8),
              path("M4.2,1.5 A4.6,4.6 0 0 1 -3.6,2.8", "none", OUT, 1.8),
              path("M2,-5.6 L4.4,-2.4 L0.6,-1.4Z M-2,5.6 L-4.4,2.4 L-0.6,1.4Z", OUT, OUT, 1.0)],
             transform="translate(18,18)")


def dressup_tool_symbol():
    return symbol("DressupTool", [
        layer("face", [frame(1, dressup_face())]),
        layer("inside", [frame(1, use("DressupIcons1", "_inside"), label="dressupPlace1", stop=True),
                         frame(2, use("DressupIcons2", "_inside"), label="dressupPlace2", stop=True)]),
        layer("badge", [frame(1, cycle_badge())]),
    ], "A dress-up button, 48 px; _inside frame k shows the item the next press puts on.")


def dressup_icons_symbols():
    out = []
    for place in (1, 2):
        frames = []
        for k in range(len(icons.DRESSUP_ITEMS[place])):
            frames.append(frame(k + 1, icons.dressup_icon(place, k), stop=True))
        out.append(symbol("DressupIcons%d" % place, frames,
                          "Items of dress-up place %d as button pictures, in the order they are put on." % place))
    return out


# --- ToolCursor ------------------------------------------------------------------------------

def cursor_picture(name):
    turn, mirrored, (ox, oy) = icons.CURSOR[name]
    body = icons.TOOL_ICONS[name]()
    return g(body, transform="translate(%s,%s) rotate(%s) scale(%s,%s)" % (
        fmt(ox), fmt(oy), fmt(turn), fmt(-CURSOR_SCALE if mirrored else CURSOR_SCALE), fmt(CURSOR_SCALE)))


def spray_bottle():
    """The colour cursor: a spray bottle whose liquid and mist are tinted with the dye."""
    glass = ("M14,34 L40,34 L44,46 Q60,52 60,74 L60,140 Q60,156 44,156 L10,156 Q-6,156 -6,140"
             " L-6,74 Q-6,52 10,46Z")
    liquid = ("M-2,88 Q14,82 27,88 Q40,94 56,88 L56,140 Q56,152 44,152 L10,152 Q-2,152 -2,140Z")
    colour = g([path(liquid, GREY_BODY),
                path("M40,96 Q50,94 52,100 L52,138 Q52,146 44,147 Q48,130 40,96Z", GREY_SHEEN),
                circle(4, -2, 5, GREY_BODY), circle(-10, 8, 4, GREY_BODY), circle(-4, -16, 3.6, GREY_BODY),
                circle(-18, -6, 3, GREY_BODY), circle(-20, 14, 2.4, GREY_BODY), circle(8, -18, 2.6, GREY_BODY)],
               name="_color")
    head = [path("M20,10 L34,10 L38,34 L16,34Z", WHITE, OUT, 5),
            path("M18,10 L18,-2 Q18,-6 22,-6 L40,-6 Q44,-6 44,-2 L44,10Z", PINK, OUT, 5),
            path("M18,2 L8,2 Q4,2 4,6 Q4,10 8,10 L18,10Z", PINK, OUT, 5),
            path("M44,2 L64,18 Q68,22 64,26 L58,28 Q55,29 53,26 L44,12Z", PINK, OUT, 5),
            path("M24,-1 L38,-1", "none", "#FFC4DA", 4)]
    return g([path(glass, WHITE, None),
              colour,
              path(glass, "none", OUT, 6),
              rect(6, 104, 42, 28, 8, WHITE, OUT, 4, opacity=0.95),
              path(icons.heart_d(27, 118, 8), PINK),
              path("M4,70 Q4,60 12,56", "none", WHITE, 7, opacity=0.85),
              path("M3,84 L3,120", "none", WHITE, 6, opacity=0.6),
              head], name="_inside", transform="translate(10,22) scale(0.95)")


def tool_cursor_symbol():
    frames = [frame(1, [], label="none", stop=True)]
    n = 2
    for name in TOOLS:
        if name == "ribbons":
            content = [use("RibbonsClip", "_design", "translate(66,37) scale(3)")]
        else:
            content = [cursor_picture(name)]
        frames.append(frame(n, content, label=name, stop=True))
        n += 1
    frames.append(frame(n, [spray_bottle()], label="color", stop=True))
    return symbol("ToolCursor", frames,
                  "The picked tool beside the pointer, drawn at 3x (shown at 0.3); hot spot at the origin.")


# --- RibbonsClip -----------------------------------------------------------------------------

def ribbons_symbol():
    frames = [frame(i, d(), stop=True) for i, d in enumerate(icons.RIBBON_DESIGNS, 1)]
    return symbol("RibbonsClip", frames, "Ribbon designs about their centre, one per frame, about 40 px.")


# --- hints -----------------------------------------------------------------------------------

def hand(pressed=False):
    """A pointing glove, fingertip at the origin, pointing up."""
    s = 0.94 if pressed else 1.0
    finger = "M-5,2 Q-5,-3 0,-3 Q5,-3 5,2 L5,24 L-5,24Z"
    palm = ("M-5,20 L-5,16 Q-12,15 -13,22 L-12,32 Q-10,44 2,46 L14,46 Q24,44 24,34 L24,24"
            " Q24,19 19,19 Q18,15 13,16 Q11,12 6,14 L5,20Z")
    knuckles = "M5,22 Q6,17 11,18 M12,22 Q13,18 18,20 M19,24 Q20,21 23,23"
    body = [path(palm, WHITE, OUT, 2.2), path(finger, WHITE, OUT, 2.2),
            path("M-5,22 L5,22", "none", WHITE, 3), path(knuckles, "none", OUT, 1.6),
            path("M-1.5,2 L-1.5,14", "none", "#E8EEF5", 2),
            rect(-4, 42, 26, 10, 4, PINK, OUT, 2)]
    out = []
    if pressed:
        out += [circle(0, 0, 11, "none", PINK, 3, opacity=0.9), circle(0, 0, 18, "none", PINK, 2, opacity=0.45)]
    out.append(g(body, transform="rotate(-18) scale(%s)" % fmt(s)))
    return out


def hint_hand_symbol():
    return symbol("HintHand", [frame(1, hand(False), label="default", stop=True),
                               frame(2, hand(True), label="click", stop=True)],
                  "The hints' pointer: frame default, frame click (pressed).")


def drag_hint_symbol():
    """120 frames: the pointer comes in, presses at 18, drags a stroke across the hair,
    lets go at 103 and fades; it stops at 120. `_mouse` is sent to its "click" and
    "default" frames by the game at frames 18 and 103."""
    x0, y0, x1, y1 = 0.0, 0.0, 150.0, 110.0
    import math
    ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
    dist = math.hypot(x1 - x0, y1 - y0)
    hand_keys = []
    # fade in while gliding to the start
    hand_keys.append((1, -30, -20, 0.0))
    hand_keys.append((12, x0, y0, 1.0))
    hand_keys.append((18, x0, y0, 1.0))
    for i in range(1, 9):
        f = 18 + round(85 * i / 8)
        t = i / 8
        e = t * t * (3 - 2 * t)
        wob = 0.0
        hand_keys.append((f, x0 + (x1 - x0) * e - wob * 0.6, y0 + (y1 - y0) * e + wob, 1.0))
    hand_keys.append((110, x1 + 8, y1 - 10, 1.0))
    hand_keys.append((120, x1 + 14, y1 - 16, 0.0))
    hand_frames = []
    for n, (f, x, y, a) in enumerate(hand_keys):
        hand_frames.append(frame(f, use("HintHand", "_mouse", tr(x, y, 1.3), opacity=a if a < 1 else None),
                                 tween=n + 1 < len(hand_keys)))
    dash = "".join("M%s,0 L%s,0 " % (fmt(i * 14), fmt(i * 14 + 7)) for i in range(int(dist / 14) + 1))

    def trail(sx, a=1.0):
        return g([path(dash, "none", OUT, 6.5, opacity=0.6), path(dash, "none", WHITE, 3.4)],
                 name="_trail", transform="rotate(%s) scale(%s,1)" % (fmt(ang), fmt(max(sx, 0.001))),
                 opacity=a if a < 1 else None)
    trail_frames = [frame(1, []), frame(18, trail(0.0), tween=True)]
    for i in range(1, 9):
        f = 18 + round(85 * i / 8)
        t = i / 8
        trail_frames.append(frame(f, trail(t * t * (3 - 2 * t)), tween=True))
    trail_frames.append(frame(112, trail(1.0, 0.0)))
    trail_frames.append(frame(113, []))
    ring = [frame(1, []),
            frame(18, g([circle(0, 0, 8, "none", WHITE, 3)], name="_ring", opacity=1), tween=True),
            frame(26, g([circle(0, 0, 8, "none", WHITE, 3)], name="_ring", transform="scale(3)", opacity=0.001)),
            frame(27, [])]
    return symbol("DragHintClip", [
        layer("actions", [frame(1), frame(120, stop=True)]),
        layer("trail", trail_frames),
        layer("ring", ring),
        layer("hand", hand_frames),
    ], "Press and drag: 120 frames, _mouse pressed from 18 to 103, stops at 120.")


def bubble(x, y, w, h, tail, r=16):
    """A speech bubble with a tail reaching to `tail` (a point outside the box, left of it
    or above it)."""
    tx, ty = tail
    if tx < x:
        a, b, inward = (x, y + h / 2 - 9), (x, y + h / 2 + 9), (3, 0)
    else:
        a, b, inward = (tx - 9, y), (tx + 9, y), (0, 3)

    def tri(pa, pb, pt):
        return "M%s,%s L%s,%s L%s,%sZ" % tuple(fmt(v) for v in (*pa, *pt, *pb))
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    tip_in = (tx + (mid[0] - tx) * 0.2, ty + (mid[1] - ty) * 0.2)
    cover = tri((a[0] + inward[0], a[1] + inward[1] + (1.5 if inward[0] else 0) * 1),
                (b[0] + inward[0], b[1] + inward[1] - (1.5 if inward[0] else 0)), tip_in)
    return [g(soft_shadow(w / 2, h / 2 * 0.9, 0), transform=tr(x + w / 2 + 2, y + h / 2 + 5)),
            path(tri(a, b, tail), WHITE, OUT, 2.2),
            rect(x, y, w, h, r, WHITE, OUT, 2.2),
            path(cover, WHITE)]


def nudge(content, dx, dy, period=16, name="_nudge"):
    """A looping to-and-fro of `content` (an anonymous clip that plays by itself)."""
    half = period // 2
    return g([frame(1, g(content, name="_p"), tween=True),
              frame(1 + half, g(content, name="_p", transform=tr(dx, dy)), tween=True),
              frame(period, g(content, name="_p", transform=tr(dx * 0.05, dy * 0.05)))], name=name)


def mini_tool(icon, x, y, s=0.62):
    return g([g(tool_face(), transform="scale(%s)" % fmt(s)),
              g(restroke(icon, 1.25), transform="scale(%s)" % fmt(s * 0.95))], transform=tr(x, y))


def pick_tools():
    """Points left, at the tool column: a tool button being tapped."""
    out = bubble(14, -34, 112, 68, (0, 0))
    out.append(mini_tool(icons.scissors(), 46, 0, 0.7))
    out.append(path(sparkle_d(26, -20, 5), BUTTER, OUT, 1.2))
    out.append(nudge([g(hand(False), transform="translate(70,-2) rotate(-60) scale(0.7)")], -6, 2))
    return out


def printer_icon():
    return [rect(-13, -14, 26, 10, 2, WHITE, OUT, 2),
            rect(-18, -6, 36, 18, 5, LILAC, OUT, 2),
            rect(-11, 4, 22, 14, 2, WHITE, OUT, 2),
            path("M-7,9 L7,9 M-7,13 L4,13", "none", SKY, 1.8),
            circle(12, -1, 2, BUTTER)]


def picture_icon():
    return [rect(-16, -14, 32, 26, 4, WHITE, OUT, 2),
            rect(-12, -10, 24, 18, 2, SKY),
            path("M-12,8 L-4,-1 L2,5 L6,1 L12,8Z", "#7FD1A8", OUT, 1.4),
            circle(6, -5, 3, BUTTER),
            path("M16,6 L16,18 M11,13 L16,18 L21,13", "none", OUT, 4.5),
            path("M16,6 L16,18 M11,13 L16,18 L21,13", "none", PINK, 2.2)]


def show_save_print():
    """Points up at the toolbar's save and print buttons."""
    out = bubble(-30, 22, 124, 58, (18, 0))
    out.append(g(picture_icon(), transform="translate(4,50)"))
    out.append(g(printer_icon(), transform="translate(60,50)"))
    out.append(nudge([path("M18,-2 L10,10 L15,10 L15,17 L21,17 L21,10 L26,10Z", BUTTER, OUT, 2)], 0, -5))
    out.append(path(sparkle_d(86, 18, 6), BUTTER, OUT, 1.2))
    return out


def hint_symbol():
    return symbol("HintClip", [
        frame(1, pick_tools(), label="pickTools", stop=True),
        frame(2, [use("DragHintClip", "_anim")], label="clickDrag", stop=True),
        frame(3, show_save_print(), label="showSavePrint", stop=True),
    ], "Short hints: pickTools points left, clickDrag shows a press and drag, showSavePrint points up.")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "art", "tools.svg")
    syms = [tool_icons_symbol(), tool_symbol(), tool_color_symbol(), dressup_tool_symbol()]
    syms += dressup_icons_symbols()
    syms += [tool_cursor_symbol(), ribbons_symbol(), hint_hand_symbol(), drag_hint_symbol(), hint_symbol()]
    document(out, "Palette clips, cursor, hints and ribbons of the play screen. Made by "
             "tools/engineart/gen_tools.py: edit the script, not this file.", syms,
             "0 0 680 100")


if __name__ == "__main__":
    main()
