#!/usr/bin/env python3
"""Writes assets/art/engine.svg: the play screen's clip HairEngine and its parts.

HairEngine's timeline: scene1 (frame 1), scene2, scene3 and preview, each stopped. Its
layers keep the backdrop, `_clients`, `_scissorsTracings`, `_hitArea`, the editor console
and the portal logo the same instances across the scenes; palettes and buttons change
with the scene. Palette clips are dealt by the engine from the bottom of the stacking
order, so they are written in the order of the tool lists (top of the column first) and
the swatches row by row, one dye group per row.

`_clients` (HairEngineClients) stays at the engine's origin and scale, so the hair
silhouette and the effect layer, which are stage-sized bitmaps placed at its origin, cover
the stage; every head-space layer inside it carries the same head transform HEAD.

  tools/engineart/gen_engine.py [out.svg]
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import icons  # noqa: E402
from draw import (BTN_EDGE, BTN_FACE, BTN_SHADE, BUTTER, CREAM, GREEN, GREEN_DARK, LILAC,  # noqa: E402
                  MINT, MINT_DEEP, OUT, PINK, SAND, SKY, WHITE, circle, document, ellipse,
                  fmt, frame, g, heart_d, layer, path, rect, sparkle_d, symbol, text, tr, use)

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))

HEAD_X, HEAD_Y, HEAD_S = 360, 195, 0.78
HEAD = "translate(%s,%s) scale(%s)" % (HEAD_X, HEAD_Y, HEAD_S)

TOOL_X = 50
TOOL_YS = [95 + i * (430 - 95) / 6 for i in range(7)]
SCENE2_TOOL_YS = [100, 160, 220]
SCENE2_DRESSUP_YS = [300, 360]
SWATCH_XS = [580, 618, 656, 694]
SWATCH_YS = [100 + i * 58 for i in range(6)]
UNDO_AT, NEXT_AT, BACK_AT = (610, 445), (680, 445), (44, 445)
# Scene 3's exit stands top left under the logo, far from where Next was: quick taps on Next
# end on the game-over scene, never on the main menu with the look lost.
EXIT_AT = (44, 96)
# The top centre of the game-over button (the kit lays a button out below its y): its 40 px
# end at 465, inside the stage, level with the other buttons.
BTN_CENTRE = (360, 425)

MIRROR_CX, MIRROR_TOP, MIRROR_HW = 360, 10, 192


# --- backdrop --------------------------------------------------------------------------------

def arch_d(cx, top, hw, bottom):
    """An arch: a half circle on top of straight sides down to `bottom`."""
    cy = top + hw
    return "M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%sZ" % tuple(fmt(v) for v in (
        cx - hw, bottom, cx - hw, cy, hw, hw, cx + hw, cy, cx + hw, bottom))


def mirror(bulbs=True):
    cx, top, hw = MIRROR_CX, MIRROR_TOP, MIRROR_HW
    bottom = 500
    out = [path(arch_d(cx + 4, top + 6, hw + 2, bottom), "#000000", fill_opacity=0.08),
           path(arch_d(cx, top, hw, bottom), CREAM, OUT, 2.2),
           path(arch_d(cx, top + 10, hw - 10, bottom), SAND, OUT, 1.6),
           path(arch_d(cx, top + 16, hw - 16, bottom), "url(#EngineMirrorGlass)", OUT, 2)]
    # sheen on the glass
    gx, gy = cx - hw + 40, top + 120
    out += [path("M%s,%s L%s,%s L%s,%s L%s,%sZ" % tuple(fmt(v) for v in (
        gx, gy + 40, gx + 80, gy - 60, gx + 104, gy - 60, gx + 24, gy + 40)), WHITE, opacity=0.35),
        path("M%s,%s L%s,%s L%s,%s L%s,%sZ" % tuple(fmt(v) for v in (
            gx + 34, gy + 40, gx + 114, gy - 60, gx + 124, gy - 60, gx + 44, gy + 40)), WHITE, opacity=0.3),
        path("M%s,%s L%s,%s L%s,%s L%s,%sZ" % tuple(fmt(v) for v in (
            cx + hw - 60, top + 300, cx + hw - 30, top + 250, cx + hw - 24, top + 262, cx + hw - 50, top + 310)),
            WHITE, opacity=0.3)]
    if bulbs:
        cy = top + hw
        for i in range(11):
            a = math.radians(180 + i * 18)
            x, y = cx + (hw - 5) * math.cos(a), cy + (hw - 5) * math.sin(a)
            out += bulb(x, y)
        for side in (-1, 1):
            for y in (cy + 60, cy + 130, cy + 200):
                out += bulb(cx + side * (hw - 5), y)
    return out


def bulb(x, y):
    return [circle(x, y, 10, WHITE, opacity=0.45), circle(x, y, 6.2, BUTTER, OUT, 1.6),
            circle(x - 1.8, y - 1.8, 2, WHITE)]


def plant(x, y, s=1.0):
    leaves = []
    for ang, ln in ((-60, 46), (-95, 58), (-125, 44), (-30, 34), (-150, 32)):
        a = math.radians(ang)
        tx, ty = x + ln * s * math.cos(a), y - 30 * s + ln * s * math.sin(a)
        mx, my = (x + tx) / 2, (y - 30 * s + ty) / 2
        nx, ny = -math.sin(a) * 9 * s, math.cos(a) * 9 * s
        leaves.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%sZ" % tuple(fmt(v) for v in (
            x, y - 30 * s, mx + nx, my + ny, tx, ty, mx - nx, my - ny, x, y - 30 * s)), GREEN, OUT, 1.8))
        leaves.append(path("M%s,%s L%s,%s" % tuple(fmt(v) for v in (x, y - 30 * s, (x + tx * 2) / 3, (y - 30 * s + ty * 2) / 3)),
                           "none", GREEN_DARK, 1.4))
    pot = path("M%s,%s L%s,%s L%s,%s L%s,%sZ" % tuple(fmt(v) for v in (
        x - 20 * s, y - 32 * s, x + 20 * s, y - 32 * s, x + 15 * s, y, x - 15 * s, y)), PINK, OUT, 2)
    rim = rect(x - 23 * s, y - 38 * s, 46 * s, 9 * s, 3, "#FFA6C6", OUT, 2)
    return leaves + [pot, rim]


def bottle(x, y, w, h, body, cap):
    return [rect(x - w / 2, y - h, w, h, min(6, w / 3), body, OUT, 1.8),
            rect(x - w / 4, y - h - 8, w / 2, 9, 2, cap, OUT, 1.6),
            rect(x - w / 2 + 4, y - h * 0.62, w - 8, h * 0.3, 2, WHITE, opacity=0.8),
            path("M%s,%s L%s,%s" % (fmt(x - w / 2 + 4), fmt(y - h + 5), fmt(x - w / 2 + 4), fmt(y - h * 0.7)),
                 "none", WHITE, 2, opacity=0.7)]


def shelf(x, y, w, items):
    out = [rect(x, y, w, 8, 3, SAND, OUT, 1.8),
           path("M%s,%s L%s,%s M%s,%s L%s,%s" % tuple(fmt(v) for v in (
               x + 10, y + 8, x + 16, y + 20, x + w - 10, y + 8, x + w - 16, y + 20)), "none", OUT, 3)]
    return items + out


def towels(x, y):
    return [rect(x, y - 16, 40, 16, 5, SKY, OUT, 1.8), rect(x + 2, y - 30, 36, 14, 5, PINK, OUT, 1.8),
            rect(x + 4, y - 42, 32, 12, 5, BUTTER, OUT, 1.8),
            path("M%s,%s L%s,%s" % (fmt(x + 6), fmt(y - 8), fmt(x + 34), fmt(y - 8)), "none", WHITE, 1.6, opacity=0.8)]


def backdrop_symbol():
    out = [rect(0, 0, 720, 480, 0, MINT)]
    # wallpaper: soft stripes with little hearts
    for i in range(21):
        out.append(rect(i * 36 + 11, 0, 14, 420, 0, MINT_DEEP, opacity=0.22))
    for i in range(20):
        for j in range(6):
            x = i * 36 + 29
            y = 34 + j * 70 + (35 if i % 2 else 0)
            out.append(path(heart_d(x, y, 3.2), WHITE, opacity=0.55))
    # wainscot and floor
    out += [rect(0, 360, 720, 66, 0, "#BFE6DA"),
            path("M0,360 L720,360", "none", WHITE, 3, opacity=0.7),
            path("M0,426 L720,426", "none", OUT, 2),
            rect(0, 426, 720, 54, 0, CREAM)]
    for i in range(19):
        x = i * 40 - 10
        out.append(path("M%s,426 L%s,480" % (fmt(x), fmt(x - 16)), "none", SAND, 2))
    out.append(path("M0,452 L720,452", "none", SAND, 2))
    # decor left and right of the mirror, shown where no palette covers it
    out += shelf(92, 240, 60, bottle(108, 240, 16, 30, LILAC, PINK) + bottle(132, 240, 18, 40, PINK, BUTTER))
    out += plant(120, 420, 0.8)
    out += shelf(580, 200, 110, bottle(600, 200, 18, 36, SKY, PINK) + bottle(626, 200, 16, 26, BUTTER, LILAC)
                 + towels(642, 200))
    out += plant(650, 420, 1.0)
    out += shelf(590, 300, 90, bottle(610, 300, 20, 44, MINT_DEEP, PINK) + bottle(640, 300, 16, 30, PINK, SKY)
                 + bottle(664, 300, 18, 36, LILAC, BUTTER))
    out += mirror()
    return symbol("HairEngineBackdrop", out, "The salon behind the head: mint wall, mirror with lights, floor.")


# --- dress-up places -------------------------------------------------------------------------

PLACES = {
    # client: {place: [(x, y, turn, scale, kwargs) per item]}
    1: {1: [(0, -190, 0, 1, {"w": 250, "bend": 40, "r": 21}), (96, -150, 40, 1, {"h": 96}),
            (0, -100, 0, 1, {"w": 326, "h": 116}), (0, -196, 0, 1, {"w": 132})],
        2: [(-112, -150, -22, 1, {}), (0, 60, 0, 1, {"dx": 50, "r": 30}), (0, 194, 0, 1, {"w": 92}),
            (0, 170, 0, 1, {"w": 100, "sag": 20})]},
    2: {1: [(0, -198, 0, 1, {"w": 300, "bend": 50, "r": 24}), (138, -150, 40, 1, {"h": 96}),
            (0, -126, 0, 1, {"w": 384, "h": 100, "pompom": False}), (0, -196, 0, 1.25, {"w": 150})],
        2: [(-156, -150, -26, 1.1, {}), (0, -12, 0, 1, {"dx": 74, "r": 38}), (0, 166, 0, 1.2, {"w": 100}),
            (0, 150, 0, 1, {"w": 170, "sag": 24, "n": 17})]},
}


def place_symbol(client, place):
    frames = [frame(1, [], stop=True)]
    for k, (x, y, turn, s, kw) in enumerate(PLACES[client][place]):
        name, fn = icons.DRESSUP_ITEMS[place][k]
        frames.append(frame(k + 2, [g(fn(**kw), transform=tr(x, y, s, turn))], stop=True))
    names = ", ".join(n for n, _ in icons.DRESSUP_ITEMS[place])
    return symbol("Dressup%dPlace%d" % (client, place), frames,
                  "Dress-up place %d of client %d in head space: frame 1 bare, then %s." % (place, client, names))


# --- _clients ----------------------------------------------------------------------------------

def clients_symbol():
    empty = lambda name: g([], name=name, transform=HEAD)  # noqa: E731
    return symbol("HairEngineClients", [
        layer("actions", [frame(1, label="client1", stop=True), frame(2, label="client2", stop=True)]),
        layer("figure", [frame(1, use("Client1Figure", "_client", HEAD)),
                         frame(2, use("Client2Figure", "_client", HEAD))]),
        empty("_hairRootsContainer"), empty("_hairBaseContainer"), empty("_hairsContainer"),
        empty("_ribbonsContainer"),
        layer("dressup", [frame(1, [use("Dressup1Place1", "dressupPlace1", HEAD),
                                    use("Dressup1Place2", "dressupPlace2", HEAD)]),
                          frame(2, [use("Dressup2Place1", "dressupPlace1", HEAD),
                                    use("Dressup2Place2", "dressupPlace2", HEAD)])]),
        g([g([], name="_inside")], name="_drawContainer"),
        g([], name="_drawContainerTemp"),
        empty("_effectsContainer"),
    ], "The client and every hair layer; frames client1 and client2.")


# --- buttons -----------------------------------------------------------------------------------

def candy_button(r, icon, extra=()):
    return [ellipse(0, r * 0.55, r * 0.95, r * 0.5, "#000000", fill_opacity=0.12),
            circle(0, 3, r, BTN_SHADE, OUT, 2),
            circle(0, 0, r, BTN_FACE, OUT, 2),
            path("M%s,-2 A%s,%s 0 0 1 %s,%s" % (fmt(-r + 4), fmt(r - 4), fmt(r - 4), fmt(r * 0.5), fmt(-(r - 4) * 0.866)),
                 "none", BTN_EDGE, 3),
            ellipse(-r * 0.35, -r * 0.55, r * 0.28, r * 0.14, WHITE, opacity=0.7),
            g(icon, name="_ico")] + list(extra)


def arrow_icon(direction):
    s = 1 if direction > 0 else -1
    d = "M%s,-10 L%s,0 L%s,10 M%s,0 L%s,0" % tuple(fmt(v * s) for v in (2, 12, 2, -11, 11))
    return [path(d, "none", OUT, 8.5), path(d, "none", WHITE, 4.6)]


def undo_icon():
    d = "M-9,-4 A10,10 0 1 1 -6,8"
    head = "M-15,-8 L-8,-11 L-4,-3Z"
    return [path(d, "none", OUT, 8.5), path(head, OUT, OUT, 5),
            path(d, "none", WHITE, 4.6), path(head, WHITE, WHITE, 1.6)]


def exit_icon():
    door = "M-11,-13 L3,-13 L3,13 L-11,13Z"
    return [path(door, WHITE, OUT, 2.4),
            path("M-11,-13 L-2,-9 L-2,16 L-11,13Z", "#FFE3EE", OUT, 2),
            circle(-4.5, 2, 1.4, OUT),
            path("M5,0 L14,0 M10,-5 L15,0 L10,5", "none", OUT, 7),
            path("M5,0 L14,0 M10,-5 L15,0 L10,5", "none", BUTTER, 3.2)]


def button_symbols():
    badge = [circle(18, -17, 10.5, BUTTER, OUT, 1.8),
             text(7, -26, 22, 18, "0", name="_undoStates", field="dynamic", size=12, align="center")]
    return [
        symbol("UndoButton", candy_button(24, undo_icon(), badge), "Undo: _ico, and _undoStates counts the snapshots."),
        symbol("NextButton", candy_button(26, arrow_icon(1)), "To the next scene."),
        symbol("BackButton", candy_button(24, arrow_icon(-1)), "Back a scene."),
        symbol("ExitButton", candy_button(26, exit_icon()), "Leave the salon."),
    ]


def logo_symbol():
    def pill(face, edge, ink, grow):
        w, h = 66 * grow, 26 * grow
        x, y = -w / 2, -h / 2
        return [rect(x + 1, y + 3, w, h, h / 2, "#000000", fill_opacity=0.12),
                rect(x, y, w, h, h / 2, face, OUT, 2),
                path("M%s,%s L%s,%s" % (fmt(x + h / 2), fmt(y + 5), fmt(x + w - h / 2), fmt(y + 5)), "none", edge, 2.4),
                path(sparkle_d(x + 13 * grow, 0, 7 * grow), BUTTER, OUT, 1.3),
                text(x + 20 * grow, -8 * grow, 44 * grow, 16 * grow, "games", size=11 * grow, fill=ink, align="center")]
    return symbol("LogoQV", [
        frame(1, pill(CREAM, WHITE, OUT, 1.0), stop=True),
        frame(2, pill(PINK, "#FFC4DA", WHITE, 1.08), stop=True),
    ], "The portal logo: frame 1 at rest, frame 2 under the pointer.")


# --- the engine ----------------------------------------------------------------------------

def panel(x, y, w, h):
    return [rect(x + 2, y + 4, w, h, 18, "#000000", fill_opacity=0.07),
            rect(x, y, w, h, 18, CREAM, SAND, 3),
            rect(x + 0.5, y + 0.5, w - 1, h - 1, 18, "none", OUT, 1.2, opacity=0.5)]


def scene1_palette():
    out = panel(20, 62, 60, 400)
    out += [use("Tool", transform=tr(TOOL_X, y)) for y in TOOL_YS]
    out += panel(558, 70, 158, 352)
    for j, y in enumerate(SWATCH_YS):
        if j:
            out.append(path("M570,%s L704,%s" % (fmt(y - 29), fmt(y - 29)), "none", SAND, 2, opacity=0.8))
        out += [use("ToolColor", transform=tr(x, y)) for x in SWATCH_XS]
    return out


def scene2_palette():
    out = panel(20, 66, 60, 330)
    out += [use("Tool", transform=tr(TOOL_X, y)) for y in SCENE2_TOOL_YS]
    out.append(path("M32,260 L68,260", "none", SAND, 3))
    out += [use("DressupTool", transform=tr(TOOL_X, y)) for y in SCENE2_DRESSUP_YS]
    return out


def scene3_decor():
    """The finished look: a few twinkles round the mirror."""
    out = []
    for x, y, r in ((150, 70, 10), (585, 110, 8), (176, 150, 6), (560, 60, 12), (620, 250, 9), (100, 300, 8)):
        out.append(path(sparkle_d(x, y, r), WHITE, OUT, 1.4))
    return out


def editor_console():
    btn = g([rect(0, 0, 34, 14, 7, WHITE, OUT, 1.2, opacity=0.9),
             text(0, 1, 34, 12, "trace", size=9, align="center")], name="_traceBtn")
    out = text(40, 1, 130, 14, "", name="_traceOutput", field="dynamic", size=9)
    return g([btn, out], name="_editorConsole", transform="translate(90,463)", opacity=0.6)


def engine_symbol():
    hit = g([rect(88, 0, 470, 480, 0, WHITE, fill_opacity=0)], name="_hitArea")
    return symbol("HairEngine", [
        layer("actions", [frame(1, label="scene1", stop=True), frame(2, label="scene2", stop=True),
                          frame(3, label="scene3", stop=True), frame(4, label="preview", stop=True)]),
        layer("backdrop", [frame(1, use("HairEngineBackdrop")), frame(4, [])]),
        use("HairEngineClients", "_clients"),
        g([], name="_scissorsTracings", transform=HEAD),
        hit,
        layer("chrome", [frame(1, [editor_console(), use("LogoQV", "logoQV", tr(136, 28))]), frame(4, [])]),
        # The game-over button lives only on scene 3: going back leaves it behind.
        layer("gameover", [frame(1, []),
                           frame(3, [g([], name="_btnContainer",
                                       transform=tr(BTN_CENTRE[0] - 1000, BTN_CENTRE[1] - 1000))]),
                           frame(4, [])]),
        layer("palette", [frame(1, scene1_palette()), frame(2, scene2_palette()), frame(3, scene3_decor()),
                          frame(4, [])]),
        layer("buttons", [
            frame(1, [use("UndoButton", "_undoBtn", tr(*UNDO_AT)), use("NextButton", "_nextBtn", tr(*NEXT_AT))]),
            frame(2, [use("NextButton", "_nextBtn", tr(*NEXT_AT)), use("BackButton", "_backBtn", tr(*BACK_AT))]),
            frame(3, [use("BackButton", "_backBtn", tr(*BACK_AT)), use("ExitButton", "_exitBtn", tr(*EXIT_AT))]),
            frame(4, [])]),
    ], "The play screen, 720 x 480: frames scene1, scene2, scene3, preview.")


def gradients():
    return ['    <linearGradient id="EngineMirrorGlass" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#F6FDFB"/><stop offset="0.55" stop-color="#E2F5F0"/>'
            '<stop offset="1" stop-color="#CDEDE5"/></linearGradient>']


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "art", "engine.svg")
    syms = gradients() + [backdrop_symbol()]
    syms += [place_symbol(c, p) for c in (1, 2) for p in (1, 2)]
    syms += [clients_symbol()] + button_symbols() + [logo_symbol(), engine_symbol()]
    document(out, "The play screen. Made by tools/engineart/gen_engine.py: edit the script, not this file.",
             syms, "0 0 720 480")


if __name__ == "__main__":
    main()
