#!/usr/bin/python3
"""Writes assets/art/screens.svg: the root clip's timeline `Main` (main menu, client choice,
play screen) and the picture watermark `WatermarkClip`.

Main's frames: 10 "preload", 29 "splash", 35 "all" and 39 (the main menu twice, one layer
spanning both so its instances persist), 43 "preplay" (client choice), 51 "play" (the
hair engine alone: it brings its own backdrop). The menu keeps the Play button's place
(x 535..685, y 315..365) and the toolbar's corner (top right) clear; the code adds both.

  tools/screensart/gen_screens.py [out.svg]

Titles are lettered as outlines from Quicksand Bold (needs python3-fonttools).
"""
from xml.sax.saxutils import escape
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import glyphs  # noqa: E402
import salon as S  # noqa: E402
from salon import BROWN, fmt, smooth  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))

HAIR = "#F2DA91"
HAIR_SHADE = "#D8B86A"
HAIR_LIGHT = "#FFE362"
HAIR_PINK = "#DE60D6"
PUG_TUFT = "#754C1A"

MENU_FIGURE_SCALE = 0.4


def gradients():
    return [
        '<linearGradient id="scr_glass" x1="0" y1="0" x2="0.35" y2="1">'
        '<stop offset="0" stop-color="#F1FCFA"/><stop offset="0.55" stop-color="#D3F0F0"/>'
        '<stop offset="1" stop-color="#B9E2EC"/></linearGradient>',
        '<linearGradient id="scr_chrome" x1="0" y1="0" x2="1" y2="0">'
        '<stop offset="0" stop-color="#AEB8C2"/><stop offset="0.35" stop-color="#F4F7FA"/>'
        '<stop offset="1" stop-color="#9AA5B1"/></linearGradient>',
        '<linearGradient id="scr_title_pink" gradientUnits="userSpaceOnUse" x1="0" y1="40" x2="0" y2="100">'
        '<stop offset="0" stop-color="#FFC2DA"/><stop offset="0.5" stop-color="#FF8FB8"/>'
        '<stop offset="1" stop-color="#FF6F9F"/></linearGradient>',
        '<linearGradient id="scr_title_butter" gradientUnits="userSpaceOnUse" x1="0" y1="40" x2="0" y2="100">'
        '<stop offset="0" stop-color="#FFF3C4"/><stop offset="1" stop-color="#FFCF57"/></linearGradient>',
        '<linearGradient id="scr_head_lilac" gradientUnits="userSpaceOnUse" x1="0" y1="24" x2="0" y2="66">'
        '<stop offset="0" stop-color="#E6D6FB"/><stop offset="1" stop-color="#B48EEA"/></linearGradient>',
    ]


# ---------------------------------------------------------------- lettering

def lettering(text, x, baseline, size, fill_of, outline=8.0, shadow=4.0, tracking=0.0):
    """Outlined letters: a soft drop shadow, a thick brown rim, the gradient face and a thin
    white shine line near the top of each letter. fill_of(char index) gives the face paint."""
    gl = glyphs.glyph_paths(text, x, baseline, size, tracking=tracking, anchor="middle")
    out = []
    shadow_d = "".join(d for _, d, _, _ in gl)
    out.append(S.path(shadow_d, BROWN, BROWN, outline, ' fill-opacity="0.22" stroke-opacity="0.22" '
                                                       'transform="translate(0,%s)"' % fmt(shadow)))
    out.append(S.path(shadow_d, BROWN, BROWN, outline))
    for i, (_, d, _, _) in enumerate(gl):
        out.append(S.path(d, fill_of(i)))
    return out


def title(cx, baseline):
    text = "Snip & Style"
    amp = text.index("&")
    # the index of "&" among the visible glyphs (spaces have no outline)
    amp_glyph = len(text[:amp].replace(" ", ""))
    out = lettering(text, cx, baseline, 66,
                    lambda i: "url(#scr_title_butter)" if i == amp_glyph else "url(#scr_title_pink)",
                    outline=9, shadow=5, tracking=1.5)
    w = glyphs.text_width(text, 66, tracking=1.5)
    out.append(S.sparkle(cx - w / 2 - 16, baseline - 46, 11, S.BUTTER))
    out.append(S.sparkle(cx - w / 2 - 2, baseline - 66, 6, S.WHITE))
    out.append(S.sparkle(cx + w / 2 + 14, baseline - 8, 9, S.BUTTER))
    out.append(S.sparkle(cx + w / 2 + 26, baseline - 30, 5, S.WHITE))
    return out


def tagline(cx, y, text):
    w = glyphs.text_width(text, 17, "Bold") + 58
    x = cx - w / 2
    return [S.path(S.rounded_rect_d(x, y, w, 28, 14), S.CREAM, BROWN, 2),
            S.circle(x + 17, y + 14, 10, S.PINK, BROWN, 1.4),
            S.scissors(x + 19, y + 14, 0.3, 90, S.BUTTER, S.WHITE),
            '<text x="%s" y="%s" data-width="%s" data-height="24" data-align="center" font-family="Quicksand" '
            'font-size="17" font-weight="bold" fill="%s">%s</text>' % (fmt(x + 30), fmt(y + 3), fmt(w - 40),
                                                                        BROWN, text)]


# ---------------------------------------------------------------- clients on the menu

def sophie_hair_back():
    d = ("M-158,-70 C-176,-196 -92,-248 0,-248 C92,-248 176,-196 158,-70 "
         "C170,30 196,130 196,214 Q176,246 140,232 Q118,246 96,226 L-96,226 "
         "Q-118,246 -140,232 Q-176,246 -196,214 C-196,130 -170,30 -158,-70 Z")
    return [S.path(d, HAIR, BROWN, 2.6),
            S.path("M-170,40 C-178,110 -182,160 -176,214 M170,40 C178,110 182,160 176,214", "none", HAIR_SHADE, 5)]


def crescent(points_out, points_in):
    """A tapered band: along one curve and back along another that meets it at both ends."""
    return smooth(points_out + list(reversed(points_in)), corners=(0, len(points_out) - 1, len(points_out)),
                  closed=True)


def sophie_hair_front():
    # a crown cap ending in a fringe of pointed locks swept to her right, and two locks
    # falling over the shoulders
    # each lock of the fringe: down from a parting along a full curve to its tip, which
    # sweeps towards her right, then back up along a thin inner curve
    partings = [(152, -66), (108, -96), (58, -102), (4, -102), (-52, -98), (-104, -84), (-148, -50)]
    tips = [(118, -52), (66, -60), (14, -62), (-40, -58), (-94, -48), (-140, -20)]
    d = "M156,-10 L%s,%s" % (fmt(partings[0][0]), fmt(partings[0][1]))
    for (px, py), (tx, ty), (nx, ny) in zip(partings, tips, partings[1:]):
        d += " Q%s,%s %s,%s" % (fmt(px - 8), fmt(ty - 6), fmt(tx), fmt(ty))
        d += " Q%s,%s %s,%s" % (fmt(tx + (nx - tx) * 0.15), fmt(ny + (ty - ny) * 0.45), fmt(nx), fmt(ny))
    d += " L-156,-8 C-172,-150 -96,-240 0,-240 C100,-240 172,-150 156,-10 Z"
    cap = d
    left = ("M-150,-40 C-176,20 -188,100 -184,170 C-182,206 -172,236 -150,256 "
            "C-152,220 -140,200 -132,170 C-126,120 -128,60 -126,10 C-128,-8 -136,-26 -150,-40 Z")
    right = ("M150,-40 C176,20 188,100 184,170 C182,206 172,236 150,256 "
             "C152,220 140,200 132,170 C126,120 128,60 126,10 C128,-8 136,-26 150,-40 Z")
    out = [S.path(left, HAIR, BROWN, 2.6), S.path(right, HAIR, BROWN, 2.6), S.path(cap, HAIR, BROWN, 2.6)]
    # strand lines and a sheen band on the crown
    out.append(S.path("M-30,-228 C-46,-180 -52,-130 -52,-104 M24,-232 C14,-180 6,-130 4,-106 "
                      "M84,-218 C80,-180 66,-130 58,-106 M-100,-198 C-108,-150 -106,-110 -104,-88",
                      "none", HAIR_SHADE, 3.2))
    out.append(S.path(crescent([(-120, -170), (-70, -210), (0, -222), (60, -212)],
                               [(-120, -170), (-66, -196), (0, -206), (60, -212)]), HAIR_LIGHT))
    out.append(S.path(crescent([(58, -206), (100, -186), (128, -150), (140, -104)],
                               [(58, -206), (96, -178), (118, -146), (140, -104)]), HAIR_PINK))
    out.append(S.path(crescent([(-168, 40), (-174, 120), (-166, 200), (-156, 238)],
                               [(-168, 40), (-164, 120), (-158, 200), (-156, 238)]), HAIR_LIGHT))
    out.append(S.path(crescent([(168, 40), (174, 120), (166, 200), (156, 238)],
                               [(168, 40), (164, 120), (158, 200), (156, 238)]), HAIR_SHADE))
    # a butter hair clip with a pink dot
    out.append(S.path("M-96,-150 L-128,-168 Q-136,-160 -130,-150 L-100,-138 Q-92,-142 -96,-150 Z", S.BUTTER,
                      BROWN, 2.6))
    out.append(S.circle(-112, -152, 6, S.PINK, BROWN, 2))
    return out


def pug_tuft():
    d = ("M-30,-196 C-34,-222 -20,-244 -6,-252 C-10,-236 -4,-228 4,-236 C8,-252 24,-262 36,-258 "
         "C26,-246 30,-230 22,-212 C14,-200 -18,-194 -30,-196 Z")
    return [S.path(d, PUG_TUFT, BROWN, 2.6), S.path("M-12,-214 C-8,-226 0,-232 8,-234", "none", "#9A6A33", 4)]


def pug_bow():
    # a small lilac bow on his right ear
    return [S.path("M150,-176 C160,-206 196,-204 196,-186 C196,-172 172,-168 156,-172 Z", S.LILAC, BROWN, 2.6),
            S.path("M150,-176 C130,-150 146,-124 160,-134 C170,-142 164,-164 156,-172 Z", S.LILAC, BROWN, 2.6),
            S.circle(153, -174, 9, "#B48EEA", BROWN, 2.6)]


def menu_client(cx, oy, fig, start, back, front, chair=S.PINK):
    s = MENU_FIGURE_SCALE
    t = "translate(%s,%s) scale(%s)" % (fmt(cx), fmt(oy), fmt(s))
    inner = []
    inner += S.chair_back(chair)
    inner += back
    inner.append('<use href="#%s" data-start="%s"/>' % (fig, start))
    inner += front
    inner += S.chair_front(chair)
    return [S.soft_shadow(cx, oy + 505 * s + 6, 150 * s * 1.25, 12), S.group(inner, t)]


# ---------------------------------------------------------------- screens

def menu_screen():
    out = []
    out += S.wall()
    out += S.pendant_lamp(44, 92, S.LILAC)
    out += S.wainscot()
    out += S.floor()
    sophie_x, pug_x, fig_y = 160, 405, 252
    out += S.mirror(sophie_x, 132, 300, 196)
    out += S.mirror(pug_x, 132, 300, 196)
    # the right wall: a hanging sign, a shelf of products, a plant by the Play button
    out += [S.path("M612,54 L582,96 M612,54 L642,96", "none", BROWN, 1.6), S.circle(612, 54, 3, BROWN)]
    out += [S.circle(612, 132, 42, S.CREAM, BROWN, 2.2), S.circle(612, 132, 34, "none", S.PINK, 3),
            S.scissors(612, 132, 1.05, -10, S.PINK)]
    out += S.shelf(552, 688, 246)
    out += S.bottle(572, 244, 22, 40, S.PINK, S.LILAC)
    out += S.bottle(602, 244, 18, 52, S.SKY, S.BUTTER)
    out += S.jar(632, 244, 24, 22, S.BUTTER, S.PINK)
    out += S.bottle(664, 244, 20, 34, S.LILAC, S.PINK)
    out += [S.comb(620, 221, 0.55, -8, S.PINK)]
    out += S.plant(664, 472, 0.95, S.LILAC)
    out += menu_client(sophie_x, fig_y, "Client1Figure", "45", sophie_hair_back(), sophie_hair_front())
    out += menu_client(pug_x, fig_y, "Client2Figure", "45", [], pug_tuft() + pug_bow(), S.SKY)
    out += title(300, 84)
    out += tagline(300, 100, "a hair salon for everyone")
    return out


def choice_screen():
    out = []
    out += S.wall()
    out += S.wainscot()
    out += S.floor()
    for cx in (200, 520):
        out += S.mirror(cx, 98, 334, 236)
        out.append(S.path(S.rounded_rect_d(cx - 130, 330, 260, 12, 6), S.CREAM, BROWN, 2))
    out += [S.path("M360,118 L340,146 M360,118 L380,146", "none", BROWN, 1.6), S.circle(360, 118, 2.5, BROWN),
            S.circle(360, 176, 32, S.CREAM, BROWN, 2.2), S.circle(360, 176, 25, "none", S.LILAC, 3),
            S.comb(360, 180, 0.8, -20, S.PINK)]
    out += S.plant(360, 352, 0.8, S.PINK)
    heading = lettering("Who's next?", 360, 57, 46, lambda i: "url(#scr_head_lilac)", outline=7, shadow=4, tracking=1)
    out += heading
    out.append(S.sparkle(232, 29, 9, S.BUTTER))
    out.append(S.sparkle(492, 45, 7, S.BUTTER))
    # the two previews: the engine at 0.45, so its head (about x 360 in the engine) lands on 200 and 520
    for n, cx in ((1, 200), (2, 520)):
        x = cx - 360 * 0.45
        out.append('<use href="#HairEngine" data-name="_clientSelect%d" transform="translate(%s,88) scale(0.45)"/>'
                   % (n, fmt(x)))
    for n, cx, default in ((1, 200, "Sophie"), (2, 520, "Pug")):
        out.append(S.path(S.rounded_rect_d(cx - 92, 372, 184, 46, 23), BROWN, extra=' fill-opacity="0.15" '
                                                                                     'transform="translate(0,4)"'))
        out.append(S.path(S.rounded_rect_d(cx - 92, 372, 184, 46, 23), S.CREAM, BROWN, 2.2))
        out.append(S.path(S.rounded_rect_d(cx - 84, 379, 168, 32, 16), "none", S.PINK if n == 1 else S.SKY, 2.5))
        out.append('<text data-name="_clientName%d" data-field="dynamic" data-width="168" data-height="36" '
                   'data-align="center" x="%s" y="377" font-family="Quicksand" font-size="28" font-weight="bold" '
                   'fill="%s">%s</text>' % (n, fmt(cx - 84), BROWN, default))
    out += S.plant(48, 474, 0.85, S.SKY)
    out += S.plant(672, 474, 0.85, S.LILAC)
    out.append('<g data-name="_unMask"/>')
    return out


def frame(n, body, label=None, stop=True, indent="        "):
    attrs = 'data-frame="%d"' % n
    if label:
        attrs += ' data-label="%s"' % label
    if stop:
        attrs += ' data-action="stop"'
    if not body:
        return ["%s<g %s/>" % (indent, attrs)]
    return ["%s<g %s>" % (indent, attrs)] + [indent + "  " + b for b in body] + ["%s</g>" % indent]


def main_symbol():
    L = ['    <!-- The root clip: its labelled frames are the screens; the code goes to them and stops. -->',
         '    <g id="Main">',
         '      <g data-layer="labels">']
    L += frame(1, [], stop=False)
    L += frame(10, [], "preload")
    L += frame(29, [], "splash")
    L += frame(35, [], "all")
    L += frame(39, [])
    L += frame(43, [], "preplay")
    L += frame(51, [], "play")
    L += ['      </g>', '      <g data-layer="menu">']
    L += frame(1, [], stop=False)
    L += frame(35, menu_screen(), stop=False)
    L += frame(43, [], stop=False)
    L += ['      </g>', '      <g data-layer="choice">']
    L += frame(1, [], stop=False)
    L += frame(43, choice_screen(), stop=False)
    L += frame(51, [], stop=False)
    L += ['      </g>', '      <g data-layer="play">']
    L += frame(1, [], stop=False)
    L += frame(51, ['<use href="#HairEngine" data-name="_gameEngine"/>'], stop=False)
    L += ['      </g>', '    </g>']
    return L


def watermark_badge(name, url):
    name_w = glyphs.text_width(name, 17, "Bold")
    url_w = glyphs.text_width(url, 12, "Medium")
    w = max(name_w, url_w) + 70
    h = 46
    x, y = 712 - w, 480 - 8 - h
    out = [S.path(S.rounded_rect_d(x, y + 2, w, h, h / 2), BROWN, extra=' fill-opacity="0.12"'),
           S.path(S.rounded_rect_d(x, y, w, h, h / 2), S.WHITE, BROWN, 1.6, ' fill-opacity="0.8" stroke-opacity="0.45"'),
           S.circle(x + 24, y + h / 2, 17, S.PINK, BROWN, 1.6, ' fill-opacity="0.9"'),
           S.scissors(x + 26, y + h / 2, 0.5, 90, S.BUTTER, S.WHITE),
           '<text x="%s" y="%s" font-family="Quicksand" font-size="17" font-weight="bold" fill="%s">%s</text>'
           % (fmt(x + 48), fmt(y + 3), BROWN, escape(name)),
           '<text x="%s" y="%s" font-family="Quicksand Medium" font-size="12" fill="%s">%s</text>'
           % (fmt(x + 48), fmt(y + 25), BROWN, escape(url))]
    return out


def watermark_symbol():
    L = ['    <!-- Laid over a saved or printed picture (720 x 480): a badge in the bottom-right corner. -->',
         '    <g id="WatermarkClip">', '      <g data-name="_inside">']
    L += frame(1, watermark_badge("Snip & Style", "snipandstyle.example"), indent="        ")
    L += frame(2, watermark_badge("Salonul Snip & Style", "ro.snipandstyle.example"), "ro", indent="        ")
    L += ['      </g>', '    </g>']
    return L


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "art", "screens.svg")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Screens artwork. Made by tools/screensart/gen_screens.py: edit the script, not this file. -->',
             '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1" '
             'width="720" height="480" viewBox="0 0 720 480">',
             '  <defs>']
    lines += ["    " + g for g in gradients()]
    lines += main_symbol()
    lines += watermark_symbol()
    lines += ['  </defs>', '</svg>']
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(out)


if __name__ == "__main__":
    main()
