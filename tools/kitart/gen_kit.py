#!/usr/bin/env python3
"""Draws assets/art/kit.svg: the game kit's embedded artwork (button and window skins, the
toolbar button, the two logos, the credits panel, the preloader screen and the version tag).

  tools/kitart/gen_kit.py [-o assets/art/kit.svg]

Edit this script, not the SVG. Skins are nine pieces cut from one drawing (see draw.RR.cut);
the preloader's background and progress bar are drawn in black and greys because the game
tints them by adding a colour.
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw import (BROWN, BUTTER, CREAM, FACE, FACE_OVER, LIGHT, LIGHT_OVER, LILAC, MINT,  # noqa: E402
                  MINT2, PINK, RR, SAND, SHADE, SHADE_OVER, SKY, WHITE, circle, ellipse, fmt,
                  frame, g, heart, path, rect, scissors, scissors_half, sparkle, star, text)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
VERSION = "1.0"
LANGS = ["en", "de", "fr", "nl", "ro", "es", "it"]

PIECES = [("_topLeftCorner", 0, 0), ("_top", 1, 0), ("_topRightCorner", 2, 0),
          ("_leftSide", 0, 1), ("_middle", 1, 1), ("_rightSide", 2, 1),
          ("_bottomLeftCorner", 0, 2), ("_bottom", 1, 2), ("_bottomRightCorner", 2, 2)]


def nine_pieces(W, H, cols, rows, looks):
    """The nine named pieces of a skin drawn at W x H.

    looks: list of (label or None, [(RR, fill), ...], {piece name: extra svg in cell space}).
    With one look the pieces are single-frame clips; with several, each look is a frame
    labelled with its label (the pieces' "out" and "over")."""
    xs = [0, cols[0], W - cols[1], W]
    ys = [0, rows[0], H - rows[1], H]
    out = []
    for name, ci, ri in PIECES:
        x0, x1, y0, y1 = xs[ci], xs[ci + 1], ys[ri], ys[ri + 1]
        frames = []
        for label, layers, extras in looks:
            shapes = []
            for shape, fill in layers:
                part = shape.cut(x0, y0, x1, y1)
                if part is not None:
                    shapes.append(path(part.path(), fill))
            shapes.append(extras.get(name, ""))
            frames.append((label, "".join(shapes)))
        tr = "translate(%s,%s)" % (fmt(x0), fmt(y0))
        if len(frames) == 1:
            out.append(g(frames[0][1], tr, name))
        else:
            out.append(g([frame(i + 1, body, label=label, stop=True) for i, (label, body) in enumerate(frames)],
                         tr, name))
    return "".join(out)


def symbol(sid, body, comment=None):
    c = "\n    <!-- %s -->" % comment if comment else ""
    return '%s\n    <g id="%s">%s</g>' % (c, sid, body)


# --- button skin -----------------------------------------------------------------------

def candy_layers(W, H, face, light, shade):
    return [(RR(0, 0, W, H, 14), BROWN),
            (RR(2, 2, W - 4, H - 4, 12), shade),
            (RR(2, 2, W - 4, H - 9, (12, 12, 9, 9)), face),
            (RR(6, 3.5, W - 12, 5.5, 2.75), light)]


def button_assets():
    W, H = 120, 40
    glint = {"_topLeftCorner": ellipse(11.5, 6.25, 2.2, 1.4, WHITE)}
    looks = [("out", candy_layers(W, H, FACE, LIGHT, SHADE), glint),
             ("over", candy_layers(W, H, FACE_OVER, LIGHT_OVER, SHADE_OVER), glint)]
    body = nine_pieces(W, H, (14, 14), (14, 16), looks)
    body += text("PLAY", 10, 7, W - 20, 24, 18, WHITE, name="_labelTXT", field="dynamic")
    return symbol("GameSettings_EmbedButtonAssets", body,
                  "Button skin: nine pieces with \"out\" and \"over\", natural height 14 + 10 + 16.")


# --- window skin -----------------------------------------------------------------------

def window_assets():
    W, H = 400, 240
    layers = [(RR(0, 0, W, H, 24), BROWN),
              (RR(2, 2, W - 4, H - 4, 22), SAND),
              (RR(8, 8, W - 16, H - 20, 16), CREAM),
              (RR(13, 13, W - 26, H - 30, 11), SAND),
              (RR(14.5, 14.5, W - 29, H - 33, 9.5), CREAM)]
    hider = g(rect(0, 0, 720, 480, BROWN, 'fill-opacity="0.45"'), "translate(-160,-120)", "_hider")
    pieces = nine_pieces(W, H, (26, 26), (26, 30), [(None, layers, {})])
    content = g([text("GAME PAUSED", 0, 0, W, 32, 24, BROWN, name="_titleTXT", field="dynamic"),
                 text("The game is paused.\nDo you really want to quit?", 0, 40, W, 44, 16, BROWN,
                      name="_bodyTXT", field="dynamic", family="Quicksand Medium", bold=False,
                      wrap=True, multiline=True)],
                "translate(0,30)", "_content")
    close = g([frame(1, close_button(FACE, LIGHT, SHADE), "out", stop=True),
               frame(2, close_button(FACE_OVER, LIGHT_OVER, SHADE_OVER), "over", stop=True)],
              "translate(%d,30)" % (W - 44), "_close")
    return symbol("GameSettings_EmbedWindowAssets", hider + pieces + content + close,
                  "Window skin: backdrop, nine pieces, title and body, close button.")


def close_button(face, light, shade):
    # the clear strip on the right keeps the button off the frame's edge when the window
    # puts it flush with the right side (its width counts that strip)
    return "".join([rect(0, 0, 44, 32, WHITE, 'fill-opacity="0"'), circle(16, 16, 16, BROWN), circle(16, 16, 14, shade), ellipse(16, 15, 14, 13, face),
                    ellipse(11, 7.5, 4, 2, light, 'transform="rotate(-30 11 7.5)"'),
                    path("M11.2,10.2 L20.8,19.8 M20.8,10.2 L11.2,19.8", stroke=WHITE, width=3.4)])


# --- tooltip skin ----------------------------------------------------------------------

def tooltip_assets():
    W, H = 60, 32
    layers = [(RR(0, 0, W, H, 6), BROWN),
              (RR(2, 2, W - 4, H - 4, 4), SAND),
              (RR(2, 2, W - 4, H - 6, 4), CREAM)]
    pieces = nine_pieces(W, H, (6, 6), (6, 8), [(None, layers, {})])
    # The tooltip pads the text by 5 across but not at all down, so the field's own
    # margins are the text's vertical room.
    content = g(text("Tip", 0, 0, 40, 22, 14, BROWN, name="_bodyTXT", field="dynamic", align="left",
                     family="Quicksand Medium", bold=False, autosize="left"),
                name="_content")
    return symbol("Kit_TooltipAssets", pieces + content,
                  "Tooltip skin: nine pieces (no frames) and _content holding _bodyTXT at its origin.")


# --- ad border -------------------------------------------------------------------------

AD_CAPTIONS = {"en": "ADVERTISEMENT", "de": "WERBUNG", "fr": "PUBLICITÉ", "nl": "ADVERTENTIE",
               "ro": "RECLAMĂ", "es": "PUBLICIDAD", "it": "PUBBLICITÀ"}


def ad_border():
    """A frame around the 300 x 250 advertisement at (0, 0), captioned in each language."""
    hole = "M0,0H300V250H0Z"
    outer = RR(-10, -30, 320, 300, 16).path()
    inner = RR(-8, -28, 316, 296, 14).path()

    def look(code):
        return "".join([
            path(outer + hole, BROWN, extra='fill-rule="evenodd"'),
            path(inner + hole, SAND, extra='fill-rule="evenodd"'),
            path(RR(-4, -24, 308, 20, 8).path(), CREAM),
            path(sparkle(-0.5, -14, 4.5), BUTTER, stroke=BROWN, width=1.1),
            path(sparkle(300.5, -14, 4.5), BUTTER, stroke=BROWN, width=1.1),
            text(AD_CAPTIONS[code], 10, -25, 280, 20, 12, SHADE),
        ])
    frames = "".join(frame(i + 1, look(c), c, stop=True) for i, c in enumerate(LANGS))
    return symbol("AdBorderMC", frames,
                  "The ad panel's border around a 300 x 250 advertisement at (0, 0); a frame per language.")


# --- toolbar button --------------------------------------------------------------------

def round_button(face, light, shade):
    return "".join([circle(17, 17, 17, BROWN), circle(17, 17, 15, shade), ellipse(17, 16, 15, 14, face),
                    ellipse(10.5, 8.5, 4.5, 2.2, light, 'transform="rotate(-38 10.5 8.5)"')])


def toolbar_icons():
    w = 2.7
    icons = {
        "save": "".join([path("M17,8.5 V18.5 M12.6,14.4 L17,18.8 L21.4,14.4", stroke=WHITE, width=w),
                         path("M10,19 V23 H24 V19", stroke=WHITE, width=w)]),
        "print": "".join([path("M12.5,13 V9 H21.5 V13", stroke=WHITE, width=2.3),
                          path(RR(8.5, 12.5, 17, 8.5, 2.5).path(), WHITE),
                          path(RR(12, 18, 10, 6.8, 1).path(), WHITE, stroke=SHADE, width=1.4),
                          circle(22.3, 15.2, 1.1, SHADE)]),
        "sound": "".join([path("M9,13.6 H12.3 L16.6,9.8 V22.2 L12.3,18.4 H9 Z", WHITE, stroke=WHITE, width=1.6),
                          path("M19.6,13 Q21.4,16 19.6,19", stroke=WHITE, width=2.4),
                          path("M22.4,10.4 Q26,16 22.4,21.6", stroke=WHITE, width=2.4)]),
        "quit": "".join([path("M13,10.8 A7.4,7.4 0 1 0 21,10.8", stroke=WHITE, width=w),
                         path("M17,8 V15.5", stroke=WHITE, width=w)]),
        "pause": "".join([path(RR(11.3, 9.5, 4.2, 13, 1.8).path(), WHITE),
                          path(RR(18.5, 9.5, 4.2, 13, 1.8).path(), WHITE)]),
        "fb": "".join([path(heart(17, 16.6, 7.2), WHITE)]),
    }
    return icons


def console_button():
    button = g([frame(1, round_button(FACE, LIGHT, SHADE), "out", stop=True),
                frame(2, round_button(FACE_OVER, LIGHT_OVER, SHADE_OVER), "over", stop=True)],
               name="_button")
    icons = toolbar_icons()
    layer = '<g data-layer="icons">%s</g>' % "".join(
        frame(i + 1, icons[n], n, stop=True) for i, n in enumerate(["save", "print", "sound", "quit", "pause", "fb"]))
    toggle = g([path("M8.6,25.4 L25.4,8.6", stroke=WHITE, width=7), path("M8.6,25.4 L25.4,8.6", stroke=BROWN, width=3.6)],
               name="_toggle")
    return symbol("GameSettings_EmbedConsoleButton", button + layer + toggle,
                  "Toolbar button, 34 x 34 on every frame; _toggle is the sound-off slash.")


# --- logos -----------------------------------------------------------------------------

def plate_layers(W, H, r, face, light, shade, lip=4):
    return [(RR(0, 0, W, H, r), BROWN),
            (RR(2, 2, W - 4, H - 4, r - 2), shade),
            (RR(2, 2, W - 4, H - 4 - lip, r - 2), face),
            (RR(r * 0.55, 4, W - r * 1.1, 5, 2.5), light)]


def layers_svg(layers):
    return "".join(path(s.path(), f) for s, f in layers)


def button_logo():
    W, H = 196, 58
    body = [layers_svg(plate_layers(W, H, 26, BUTTER, "#FFF1C2", "#E9BE55")),
            g(scissors(open_deg=20), "translate(31,30) rotate(-28) scale(0.62)"),
            text("Snip & Style", 54, 7, 134, 28, 21, BROWN),
            text("more games", 54, 31, 134, 18, 13, SHADE)]
    return symbol("GameSettings_EmbedButtonLogo", g(body, name="_content"),
                  "Logo of type \"button\" (the play-more-games entry of a dialog).")


def ribbon(W):
    """A ribbon banner with notched tails, W wide, top-left at (0, 0)."""
    fold = "#B8466B"
    ol = dict(stroke=BROWN, width=2)
    tail_l = "M1,28 H28 V58 H1 L9,43 Z"
    tail_r = "M%s,28 H%s L%s,43 L%s,58 H%s Z" % tuple(fmt(v) for v in (W - 28, W - 1, W - 9, W - 1, W - 28))
    parts = [path(tail_l, SHADE, **ol), path(tail_r, SHADE, **ol),
             path("M14,48 H28 V58 Z", fold, **ol),
             path("M%s,48 H%s V58 Z" % (fmt(W - 14), fmt(W - 28)), fold, **ol)]
    band = RR(12, 12, W - 24, 36, 9)
    parts += [path(band.path(), FACE, **ol),
              path(RR(18, 15.5, W - 36, 5, 2.5).path(), LIGHT),
              path(RR(14, 42, W - 28, 4, 2).path(), SHADE, extra='fill-opacity="0.55"')]
    return "".join(parts)


def ingame_logo():
    W = 142
    body = [ribbon(W),
            text("Snip & Style", 12, 14.5, W - 24, 30, 20, WHITE),
            g(scissors(open_deg=22), "translate(%s,9) rotate(-150) scale(0.42)" % fmt(W - 15)),
            path(sparkle(12, 9, 5.5), BUTTER, stroke=BROWN, width=1.3),
            path(sparkle(22, 2.8, 2.8), WHITE, stroke=BROWN, width=1.1)]
    return symbol("GameSettings_EmbedIngameLogo", g(body, name="_content"),
                  "Logo of type \"ribbon\", drawn 142 wide; the screens scale it to 80.")


# --- credits ---------------------------------------------------------------------------

def credits():
    def pill(label):
        lay = plate_layers(112, 30, 15, FACE, LIGHT, SHADE, lip=4)
        return g([layers_svg(lay), text(label, 0, 3, 112, 22, 16, WHITE)], "translate(-56,-15)")

    top = -172
    panel = [path(RR(-172, top, 344, 188, 24).path(), BROWN),
             path(RR(-170, top + 2, 340, 184, 22).path(), SAND),
             path(RR(-164, top + 8, 328, 168, 16).path(), CREAM),
             g(scissors(open_deg=20), "translate(-30,%d) scale(0.62)" % top),
             path(heart(22, top, 7), PINK, stroke=BROWN, width=1.8),
             path(sparkle(44, top - 4, 6), BUTTER, stroke=BROWN, width=1.4),
             text("Programming: \nArtwork: \nTesting: \nPromotion: \n\nVisit ", -152, top + 22, 304, 140, 15, BROWN,
                  name="_body", field="dynamic", family="Quicksand Medium", bold=False, wrap=True, multiline=True)]
    body = [frame(1, pill("CREDITS"), "en", stop=True),
            frame(2, pill("CREDITE"), "ro", stop=True),
            frame(3, panel, stop=True)]
    return symbol("GameSettings_EmbedCredits", "".join(body),
                  "Credits: the closed button in English and Romanian, then the open panel.")


# --- preloader -------------------------------------------------------------------------

FLAG_W, FLAG_H, FLAG_R = 48, 32, 5


def flag_art(code):
    x0, y0, w, h, r = -FLAG_W / 2, -FLAG_H / 2, FLAG_W, FLAG_H, FLAG_R

    def vertical(colours):
        n = len(colours)
        out = []
        for i, c in enumerate(colours):
            radii = (r if i == 0 else 0, r if i == n - 1 else 0, r if i == n - 1 else 0, r if i == 0 else 0)
            out.append(path(RR(x0 + i * w / n, y0, w / n, h, radii).path(), c))
        return out

    def horizontal(colours, weights=None):
        weights = weights or [1] * len(colours)
        total = float(sum(weights))
        out, y = [], y0
        for i, (c, k) in enumerate(zip(colours, weights)):
            hh = h * k / total
            radii = (r if i == 0 else 0, r if i == 0 else 0,
                     r if i == len(colours) - 1 else 0, r if i == len(colours) - 1 else 0)
            out.append(path(RR(x0, y, w, hh, radii).path(), c))
            y += hh
        return out

    red, blue, white = "#E63946", "#2F5BB7", "#FFFFFF"
    if code == "en":
        shapes = [path(RR(x0, y0, w, h, r).path(), white), rect(-3.5, y0, 7, h, red), rect(x0, -3.5, w, 7, red)]
    elif code == "de":
        shapes = horizontal(["#2B2B2B", "#DD2A2A", "#FFCE3A"])
    elif code == "fr":
        shapes = vertical([blue, white, red])
    elif code == "nl":
        shapes = horizontal(["#D32F3A", white, "#2456A6"])
    elif code == "ro":
        shapes = vertical(["#2456A6", "#FFD23F", "#D7263D"])
    elif code == "es":
        shapes = horizontal(["#D7263D", "#FFC93C", "#D7263D"], [1, 2, 1])
    else:
        shapes = vertical(["#2E9E4F", white, "#D7263D"])
    shine = path(RR(x0 + 3, y0 + 2.5, w - 6, 6, 3).path(), WHITE, extra='fill-opacity="0.3"')
    edge = path(RR(x0, y0, w, h, r).path(), stroke=BROWN, width=2)
    return "".join(shapes) + shine + edge


def flag_symbol():
    frames = "".join(frame(i + 1, flag_art(c), c, stop=True) for i, c in enumerate(LANGS))
    return symbol("Kit_Flag", frames, "A flag, 48 x 32 about its centre, one frame per language code.")


THUMB_W, THUMB_H = 128, 96


def thumb_back(hover):
    W, H = THUMB_W, THUMB_H
    ring = [path(RR(-4, -4, W + 8, H + 8, 18).path(), WHITE, extra='fill-opacity="0.85"')] if hover else []
    lift = 0  # the pictures are the thumbnail's own frames, so the card stays put
    return "".join(ring + [
        path(RR(0, 2, W, H, 14).path(), "#000000", extra='fill-opacity="0.18"'),
        path(RR(0, lift, W, H, 14).path(), BROWN),
        path(RR(2, lift + 2, W - 4, H - 4, 12).path(), PINK if hover else SAND),
        path(RR(2, lift + 2, W - 4, H - 8, 12).path(), CREAM),
    ])


def thumb_picture(n):
    """Frame n of a cross-promotion thumbnail: a little scene on a coloured card."""
    x, y, w, h = 8, 8, THUMB_W - 16, THUMB_H - 22
    bgs = [MINT, "#FBE3EC", "#E7DBFA", "#DDF1FF", "#FFF0C4", "#E3F5E1"]
    out = [path(RR(x, y, w, h, 9).path(), bgs[n - 1])]
    cx, cy = x + w / 2, y + h / 2 + 2
    ol = dict(stroke=BROWN, width=2)
    if n == 1:  # cupcake
        out += [path("M%s,%s L%s,%s H%s L%s,%s Z" % tuple(fmt(v) for v in (cx - 20, cy, cx - 14, cy + 24, cx + 14, cx + 20, cy)),
                     SKY, **ol),
                path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(fmt(v) for v in (
                    cx - 23, cy + 1, cx - 28, cy - 14, cx - 10, cy - 16, cx - 4, cy - 20,
                    cx + 6, cy - 30, cx + 22, cy - 18, cx + 18, cy - 10, cx + 30, cy - 6, cx + 26, cy + 4, cx + 22, cy + 1)),
                     PINK, **ol),
                circle(cx + 2, cy - 25, 4.5, "#E63946", stroke=BROWN, width=1.8),
                path(sparkle(cx - 34, cy - 16, 5), WHITE), path(sparkle(cx + 36, cy + 12, 4), WHITE)]
    elif n == 2:  # nail polish
        out += [path(RR(cx - 8, cy - 28, 16, 20, 4).path(), "#3B3B4F", **ol),
                path(RR(cx - 17, cy - 10, 34, 34, 10).path(), "#E4607A", **ol),
                path(RR(cx - 11, cy - 5, 6, 18, 3).path(), WHITE, extra='fill-opacity="0.6"'),
                path(heart(cx + 32, cy - 14, 6), PINK, **ol), path(sparkle(cx - 32, cy + 8, 5), BUTTER)]
    elif n == 3:  # dress
        out += [path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(fmt(v) for v in (
                    cx - 9, cy - 28, cx - 6, cy - 12, cx - 8, cy - 8, cx - 26, cy + 26, cx + 26, cy + 26,
                    cx + 8, cy - 8, cx + 6, cy - 12, cx + 9, cy - 28, cx, cy - 22, cx - 9, cy - 28)), LILAC, **ol),
                path("M%s,%s H%s" % (fmt(cx - 7), fmt(cy - 10), fmt(cx + 7)), stroke=BROWN, width=2),
                circle(cx, cy - 10, 3, PINK, stroke=BROWN, width=1.5),
                path(star(cx + 34, cy - 16, 6, 2.6), BUTTER, **ol), path(sparkle(cx - 33, cy + 4, 5), WHITE)]
    elif n == 4:  # flower pot
        out += [path("M%s,%s C%s,%s %s,%s %s,%s" % tuple(fmt(v) for v in (cx, cy + 4, cx - 2, cy - 6, cx + 2, cy - 14, cx, cy - 20)),
                     stroke="#3E8E5A", width=3),
                path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(v) for v in (
                    cx, cy - 4, cx + 16, cy - 14, cx + 20, cy - 6, cx + 12, cy + 2, cx, cy - 4)), "#6CC48A", **ol)]
        for k in range(6):
            a = math.radians(k * 60)
            out.append(circle(cx + 9 * math.cos(a), cy - 22 + 9 * math.sin(a), 6.5, PINK, stroke=BROWN, width=1.8))
        out += [circle(cx, cy - 22, 5, BUTTER, stroke=BROWN, width=1.8),
                path("M%s,%s H%s L%s,%s H%s Z" % tuple(fmt(v) for v in (cx - 16, cy + 4, cx + 16, cx + 12, cy + 26, cx - 12)),
                     "#E8906A", **ol),
                path(RR(cx - 19, cy + 1, 38, 8, 3).path(), "#F4A97F", **ol)]
    elif n == 5:  # puppy
        out += [path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(v) for v in (
                    cx - 18, cy - 16, cx - 32, cy - 8, cx - 26, cy + 10, cx - 16, cy + 4, cx - 18, cy - 16)), "#B0875C", **ol),
                path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(v) for v in (
                    cx + 18, cy - 16, cx + 32, cy - 8, cx + 26, cy + 10, cx + 16, cy + 4, cx + 18, cy - 16)), "#B0875C", **ol),
                ellipse(cx, cy, 20, 19, "#E8C9A0", 'stroke="%s" stroke-width="2"' % BROWN),
                ellipse(cx, cy + 8, 10, 7.5, "#FFF1DE"),
                circle(cx - 7.5, cy - 4, 3.2, "#3A2E2A"), circle(cx + 7.5, cy - 4, 3.2, "#3A2E2A"),
                circle(cx - 6.5, cy - 5, 1.1, WHITE), circle(cx + 8.5, cy - 5, 1.1, WHITE),
                ellipse(cx, cy + 4.5, 4, 3, "#3A2E2A"),
                path("M%s,%s Q%s,%s %s,%s" % tuple(fmt(v) for v in (cx - 4, cy + 10, cx, cy + 13, cx + 4, cy + 10)),
                     stroke="#3A2E2A", width=1.6),
                path(heart(cx + 34, cy - 18, 5.5), "#E4607A", **ol)]
    else:  # crown
        out += [path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(fmt(v) for v in (
                    cx - 24, cy + 14, cx - 28, cy - 14, cx - 12, cy - 2, cx, cy - 22, cx + 12, cy - 2, cx + 28, cy - 14,
                    cx + 24, cy + 14)), BUTTER, **ol),
                path(RR(cx - 25, cy + 12, 50, 9, 3).path(), "#F2C14E", **ol),
                circle(cx, cy + 5, 4, "#E4607A", stroke=BROWN, width=1.6),
                circle(cx - 14, cy + 7, 3, SKY, stroke=BROWN, width=1.4),
                circle(cx + 14, cy + 7, 3, SKY, stroke=BROWN, width=1.4),
                path(sparkle(cx - 34, cy - 14, 5), WHITE), path(sparkle(cx + 36, cy - 2, 4), WHITE)]
    # a strip under the picture stands for the game's name
    out.append(path(RR(THUMB_W / 2 - 34, THUMB_H - 12.5, 68, 5, 2.5).path(), SAND))
    return "".join(out)


def thumb_symbol():
    back = g([frame(1, thumb_back(False), stop=True), frame(2, thumb_back(True), stop=True)], name="_back")
    frames = "".join(frame(n, thumb_picture(n), stop=True) for n in range(1, 7))
    return symbol("Kit_Thumb", back + frames,
                  "Cross-promotion thumbnail, 128 x 96 from its top-left: six pictures; _back hovers.")


def preloader_back():
    """720 x 480 from (0, 0), in black and greys: the game adds the background colour."""
    out = [rect(0, 0, 720, 480, "#000000")]
    # a soft glow behind the middle, in white veils so it reads the same under any tint
    # (kept inside the 720 x 480 box: the preloader stretches _back by its bounds)
    for rx, ry in [(356, 236), (300, 200), (244, 163), (188, 126), (132, 90)]:
        out.append(ellipse(360, 230, rx, ry - 6, WHITE, 'fill-opacity="0.045"'))
    motif = "#262626"
    spots = [(52, 60, "h", 13), (150, 420, "s", 11), (640, 80, "h", 11), (690, 250, "s", 9), (40, 260, "s", 9),
             (600, 430, "h", 14), (250, 40, "s", 7), (470, 30, "h", 8), (90, 170, "d", 6), (660, 360, "d", 6),
             (300, 455, "d", 5), (520, 455, "s", 8), (18, 400, "h", 9), (705, 160, "d", 5), (400, 70, "d", 4)]
    for x, y, kind, s in spots:
        if kind == "h":
            out.append(path(heart(x, y, s), motif))
        elif kind == "s":
            out.append(path(sparkle(x, y, s), motif))
        else:
            out.append(circle(x, y, s, motif))
    # a soft scalloped band along the bottom edge
    d = ["M0,480 V462"]
    for i in range(18):
        x = i * 40
        d.append("Q%s,%s %s,462" % (fmt(x + 20), "448", fmt(x + 40)))
    d.append("V480 Z")
    out.append(path("".join(d), "#1A1A1A"))
    return "".join(out)


def logo_animation():
    """The logo's first child: the plate and a pair of scissors that pops in and snips twice."""
    plate = "".join([
        layers_svg([(RR(-150, -38, 300, 96, 30), BROWN), (RR(-148, -36, 296, 92, 28), SAND),
                    (RR(-148, -36, 296, 86, 28), CREAM), (RR(-132, -32, 264, 6, 3), WHITE)]),
        text("Snip & Style", -140, -28, 280, 52, 42, BROWN),
        text("Snip & Style", -140, -31, 280, 52, 42, FACE),
    ])
    # Each half turns about the pivot; scale carries the pop-in.
    keys = [  # frame, scale, open angle, opacity, extra rotation
        (1, 0.4, 26, 0.0, -40), (7, 1.7, 26, 1.0, 6), (11, 1.5, 26, 1.0, 0), (14, 1.5, 26, 1.0, 0),
        (17, 1.5, 3, 1.0, 0), (20, 1.5, 24, 1.0, 0), (23, 1.5, 3, 1.0, 0), (27, 1.5, 18, 1.0, 0)]
    pivot = (-132, -50)
    frames = []
    for i, (n, s, a, op, rot) in enumerate(keys):
        last = i == len(keys) - 1
        tr = "translate(%s,%s) rotate(%s) scale(%s)" % (fmt(pivot[0]), fmt(pivot[1]), fmt(-18 + rot), fmt(s))
        parts = [g(scissors_half(), "%s rotate(%s)" % (tr, fmt(-a)), "_bladeA", 'opacity="%s"' % fmt(op)),
                 g(scissors_half(flip=True), "%s rotate(%s)" % (tr, fmt(a)), "_bladeB", 'opacity="%s"' % fmt(op)),
                 g(circle(0, 0, 2.6, BUTTER, stroke=BROWN, width=1.6), tr, "_pivot", 'opacity="%s"' % fmt(op))]
        frames.append(frame(n, parts, tween=not last, stop=last))
    spark_keys = [(1, 0.0, 0.2), (17, 0.0, 0.2), (19, 1.0, 1.2), (23, 0.0, 0.6), (27, 0.0, 0.2)]
    spark = []
    for i, (n, op, s) in enumerate(spark_keys):
        last = i == len(spark_keys) - 1
        spark.append(frame(n, g(path(sparkle(0, 0, 12), BUTTER, stroke=BROWN, width=1.6),
                                "translate(-66,-66) scale(%s)" % fmt(s), "_spark", 'opacity="%s"' % fmt(op)),
                           tween=not last))
    return g(['<g data-layer="plate">%s</g>' % frame(1, plate, duration=27),
              '<g data-layer="scissors">%s</g>' % "".join(frames),
              '<g data-layer="spark">%s</g>' % "".join(spark)], name="_animation")


TAGLINES = {"en": "Hair Salon", "de": "Friseursalon", "fr": "Salon de coiffure", "nl": "Kapsalon",
            "ro": "Salon de coafură", "es": "Peluquería", "it": "Parrucchiere", "ozzle": "games"}


def preloader_logo():
    frames = []
    for i, code in enumerate(LANGS + ["ozzle"]):
        tag = TAGLINES[code]
        body = [text(tag, -140, 22, 280, 26, 20, SHADE)]
        if code == "ozzle":
            body.append(path(star(-62, 36, 6, 2.6), BUTTER, stroke=BROWN, width=1.4))
            body.append(path(star(62, 36, 6, 2.6), BUTTER, stroke=BROWN, width=1.4))
        frames.append(frame(i + 1, body, code, stop=True))
    return g([logo_animation()] + frames, "translate(0,-98)", "_logo")


BAR_X = -320  # the trough starts 40 px from the stage's left edge; the bar runs 640 px


def preloader_bar():
    """Progress bar in black, greys and white (tinted by adding the progress colour). The
    moving part hides off stage on the left when empty; the badge covers its last 40 px."""
    w = 640
    track = [path(RR(-70, 10, w + 100, 22, 11).path(), "#000000"),
             path(RR(0, 14.5, w, 13, 6.5).path(), "#3A3A3A")]
    stripes = []
    for k in range(0, w + 16, 16):
        stripes.append("M%s,-6.5 h7 l-6,13 h-7 Z" % fmt(k))
    fill = g([path(RR(0, -6.5, w, 13, 6.5).path(), WHITE),
              path("".join(stripes), "#9A9A9A", extra='fill-opacity="0.55"'),
              path(RR(-10, -6.5, w + 10, 13, 6.5).path(), stroke="#000000", width=1.2, extra='stroke-opacity="0.25"')],
             "translate(0,21)", "_progressBar")
    badge = [path(RR(-90, 10, 80, 22, 0).path(), "#000000"),
             circle(-16, 21, 21, "#000000"), circle(-16, 21, 18, WHITE),
             g(scissors(blade=WHITE, handle="#7A7A7A", outline="#000000", open_deg=20, pivot="#BBBBBB"),
               "translate(-18,22) rotate(-8) scale(0.5)")]
    return g(track + [fill] + badge, "translate(%d,178)" % BAR_X, "_bar")


def preloader_flags():
    pitch = 60
    uses = []
    for i, code in enumerate(LANGS):
        x = (i - (len(LANGS) - 1) / 2) * pitch
        uses.append('<use href="#Kit_Flag" x="%s" y="16" data-start="%s"/>' % (fmt(x), code))
    return g(uses, "translate(0,-10)", "_flags")


def preloader():
    body = [g(preloader_back(), "translate(-360,-240)", "_back"),
            preloader_logo(),
            '<use href="#Kit_Thumb" data-name="_thumb1" x="-214" y="30" data-start="1"/>',
            '<use href="#Kit_Thumb" data-name="_thumb2" x="86" y="30" data-start="2"/>',
            preloader_bar(),
            preloader_flags(),
            text("English", -160, -62, 320, 36, 28, WHITE, name="_languageTXT", field="dynamic")]
    return symbol("GameSettings_EmbedPreloader", "".join(body),
                  "Preloader screen about the stage centre: background, logo, thumbnails, bar, flags.")


def assets_version():
    return symbol("GameSettings_EmbedAssetsVersion",
                  text(VERSION, 0, 0, 60, 20, 12, BROWN, name="_version", field="dynamic", align="left"),
                  "The artwork's version text.")


# --- achievement notification ---------------------------------------------------------

ACHIEVEMENT_ICONS = 8


def badge(n):
    """Icon frame n (from 1): a round badge with a motif, 64 x 64."""
    faces = [(BUTTER, "#E9BE55"), (PINK, SHADE), (SKY, "#5FA9D9"), (LILAC, "#9C78CC"),
             (MINT2, "#7CC2AE"), (FACE, SHADE), (BUTTER, "#E9BE55"), (SKY, "#5FA9D9")]
    face, rim = faces[(n - 1) % len(faces)]
    parts = [circle(32, 32, 31, BROWN), circle(32, 32, 29, rim), circle(32, 31, 27, face),
             ellipse(22, 16, 8, 4, WHITE, 'fill-opacity="0.55" transform="rotate(-35 22 16)"')]
    ol = dict(stroke=BROWN, width=2)
    motif = [path(star(32, 33, 17, 7.5), WHITE, **ol),
             path(heart(32, 33, 13), WHITE, **ol),
             g(scissors(open_deg=22), "translate(32,33) rotate(-40) scale(0.8)"),
             path(sparkle(32, 32, 18), WHITE, **ol),
             "".join([path(star(24, 36, 10, 4.5), WHITE, **ol), path(star(41, 26, 8, 3.6), WHITE, **ol)]),
             "".join([path(heart(25, 28, 8), WHITE, **ol), path(heart(40, 38, 8), WHITE, **ol)]),
             path(star(32, 33, 18, 12, n=8), WHITE, **ol),
             "".join([path(sparkle(26, 27, 11), WHITE, **ol), path(sparkle(41, 40, 8), WHITE, **ol)])]
    return "".join(parts) + motif[(n - 1) % len(motif)]


def padlock():
    """The lock over a locked achievement's icon, at the badge's lower right."""
    return "".join([path("M45,44 V39 A7,7 0 0 1 59,39 V44", stroke=BROWN, width=6),
                    path("M45,44 V39 A7,7 0 0 1 59,39 V44", stroke="#B9A89C", width=2.6),
                    path(RR(40, 43, 24, 19, 5).path(), BROWN),
                    path(RR(42, 45, 20, 15, 3.5).path(), "#D8CABE"),
                    circle(52, 51, 2.6, BROWN), path("M52,52 V56.5", stroke=BROWN, width=2.2)])


def achievement():
    W, H = 360, 84
    card = layers_svg([(RR(0, 0, W, H, 20), BROWN), (RR(2, 2, W - 4, H - 4, 18), SAND),
                       (RR(2, 2, W - 4, H - 8, 18), CREAM), (RR(16, 5, W - 32, 4, 2), WHITE)])
    icons = '<g data-layer="badges">%s</g>' % "".join(
        frame(i, badge(i), stop=True) for i in range(1, ACHIEVEMENT_ICONS + 1))
    icon = g(icons + g(padlock(), name="_lock"), "translate(10,10)", "_icon")
    content = g([text("ACHIEVEMENT UNLOCKED", 0, 0, W - 100, 24, 17, BROWN, name="_title", field="dynamic",
                      align="left"),
                 text("FIRST HAIRCUT", 0, 24, W - 100, 22, 14, SHADE, name="_body", field="dynamic",
                      align="left", family="Quicksand Medium", bold=False)],
                "translate(86,19)", "_content")
    body = frame(1, card + icon + content, "ingame", stop=True)
    return symbol("Achievement", body,
                  "Achievement notification, 360 x 84: _icon has one frame per achievement (%d drawn) "
                  "and the _lock over it; _content holds _title and _body." % ACHIEVEMENT_ICONS)


# --- direction pad ---------------------------------------------------------------------

def arrow_pad():
    # four toolbar-style round buttons, 54 across, around an empty centre; each arrow is
    # the up arrow turned, so the four read as one set
    arrow = path("M17,8.6 L25,19.6 H20.4 V25.4 H13.6 V19.6 H9 Z", WHITE, stroke=WHITE, width=1.2)
    places = [("upBtn", 54, 0, 0), ("rightBtn", 108, 54, 90), ("downBtn", 54, 108, 180), ("leftBtn", 0, 54, 270)]
    body = "".join(g(round_button(FACE, LIGHT, SHADE) + g(arrow, "rotate(%d 17 17)" % rot),
                     "translate(%d,%d) scale(1.588)" % (x, y), name) for name, x, y, rot in places)
    return symbol("ArrowPad", body, "Direction pad, 162 x 162: upBtn, rightBtn, downBtn and leftBtn, 54 x 54 each.")


# --- phone services --------------------------------------------------------------------

def trophy():
    """A white cup with two handles on a foot, about 30 x 32, its top centre at (0, 0)."""
    ol = dict(stroke=BROWN, width=2)
    return "".join([path("M-9,3 C-18,1 -18,14 -5,13.5 M9,3 C18,1 18,14 5,13.5", stroke=BROWN, width=5.6),
                    path("M-9,3 C-18,1 -18,14 -5,13.5 M9,3 C18,1 18,14 5,13.5", stroke=WHITE, width=2.2),
                    path("M-11,0 H11 V6 C11,15 5,19 0,19 C-5,19 -11,15 -11,6 Z", WHITE, **ol),
                    path("M-2.5,19 H2.5 V24 H-2.5 Z", WHITE, **ol),
                    path(RR(-8, 24, 16, 6, 2).path(), WHITE, **ol),
                    path(star(0, 8.5, 5.2, 2.3), BUTTER, stroke=BROWN, width=1.2)])


def gamecenter_badge():
    # a round toolbar-style button in sky blue holding a trophy: the leaderboard's badge
    body = "".join([circle(32, 32, 32, BROWN), circle(32, 32, 30, "#5FA9D9"), ellipse(32, 30.5, 29, 27.5, SKY),
                    ellipse(19, 14, 8.5, 4, WHITE, 'fill-opacity="0.6" transform="rotate(-38 19 14)"'),
                    g(trophy(), "translate(32,15)"),
                    path(sparkle(52, 14, 6), WHITE, stroke=BROWN, width=1.4)])
    return symbol("GamecenterMc", body, "Game Center badge, 64 x 64 (shown at 80 %): opens the leaderboard.")


def camera(x, y):
    """A white camera of about 26 x 20 with its top-left at (x, y)."""
    ol = dict(stroke=BROWN, width=1.8)
    return "".join([path(RR(x + 6, y, 10, 5, 1.5).path(), WHITE, **ol),
                    path(RR(x, y + 3, 26, 17, 4).path(), WHITE, **ol),
                    circle(x + 13, y + 11.5, 5.6, SKY, stroke=BROWN, width=1.8),
                    circle(x + 11.3, y + 9.8, 1.6, WHITE), circle(x + 21.5, y + 7.2, 1.3, SHADE)])


def save_image_button():
    W, H = 132, 44
    looks = [("out", FACE, LIGHT, SHADE), ("over", FACE_OVER, LIGHT_OVER, SHADE_OVER)]
    frames = [frame(i + 1, layers_svg(candy_layers(W, H, face, light, shade)) + ellipse(11.5, 6.75, 2.2, 1.4, WHITE),
                    label, stop=True) for i, (label, face, light, shade) in enumerate(looks)]
    body = '<g data-layer="face">%s</g>' % "".join(frames)
    body += camera(14, 10) + text("SAVE", 46, 10, 76, 24, 18, WHITE)
    return symbol("SaveImageBtn", body, "Save-picture button, 132 x 44, frames \"out\" and \"over\".")


def document():
    parts = [flag_symbol(), thumb_symbol(), button_assets(), window_assets(), tooltip_assets(), ad_border(), console_button(),
             button_logo(), ingame_logo(), credits(), preloader(), assets_version(), achievement(),
             arrow_pad(), gamecenter_badge(), save_image_button()]
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- Kit artwork. Made by tools/kitart/gen_kit.py: edit the script, not this file. -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1"'
            ' width="720" height="480" viewBox="0 0 720 480">\n  <defs>')
    return head + "".join(parts) + "\n  </defs>\n</svg>\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-o", "--out", default=os.path.join(ROOT, "assets", "art", "kit.svg"))
    a = ap.parse_args()
    with open(a.out, "w", encoding="utf-8") as f:
        f.write(document())
    print(a.out)


if __name__ == "__main__":
    main()
