#!/usr/bin/env python3
"""Writes assets/art/clients.svg: the client figures Client1Figure (Sophie) and
Client2Figure (Pug), with their bodies Client1Body and Client2Body.

Head space: the figure's origin is the origin of the game's head space; the face circle
of the depth sort is centred at (0, -70). A figure's timeline has one short animation per
mood label (the face changes at once, settles, blinks and holds); its `_body` child has
the frames "state1" (salon cape) and "state2" (the finished look); `_hitArea` is the
silhouette. No hair is drawn on the head: the strands are separate clips.

  tools/art/gen_clients.py [out.svg]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shapes import VShape, fmt, quad_through, smooth  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

OUT = "#5A3A31"      # warm dark outline
OW = 2.6             # outline width in head space (about 2 px on stage)
WHITE = "#FFFFFF"

MOODS = ["neutral", "happy", "smile", "sad", "surprised", "blower"]
SECTION = 16         # frames per mood animation


def path(d, fill="none", stroke=None, sw=None, extra=""):
    if not d:
        return ""
    s = '<path d="%s" fill="%s"' % (d, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (
            stroke, fmt(sw or OW))
    return s + extra + "/>"


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=None, extra=""):
    s = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"' % (
        fmt(cx), fmt(cy), fmt(rx), fmt(ry), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw or OW))
    return s + extra + "/>"


def line_d(points):
    return smooth(points, closed=False)


def qd(p0, c, p1):
    return "M%s,%sQ%s,%s %s,%s" % tuple(fmt(v) for v in (*p0, *c, *p1))


def mirror_path(d):
    """Mirrors path data made only of absolute M, L, C, Q, Z commands across x = 0."""
    out, num, i = [], "", 0
    tokens = []
    for ch in d + " ":
        if ch.isalpha():
            if num:
                tokens.append(num)
                num = ""
            tokens.append(ch)
        elif ch in ", ":
            if num:
                tokens.append(num)
                num = ""
        elif ch == "-" and num:
            tokens.append(num)
            num = ch
        else:
            num += ch
    xflag = True
    for t in tokens:
        if t.isalpha():
            out.append(t)
            xflag = True
        else:
            v = float(t)
            out.append(fmt(-v) if xflag else fmt(v))
            out.append("," if xflag else " ")
            xflag = not xflag
    return "".join(out).replace(" Z", "Z").replace(" C", "C").replace(" Q", "Q").replace(" L", "L")


# ---------------------------------------------------------------------------------------
# Sophie
# ---------------------------------------------------------------------------------------
S_SKIN = "#FFD9C2"
S_SKIN_SHADE = "#F6C3A8"
S_SCALP = "#FDD5BF"
S_EAR_IN = "#F4B39C"
S_BLUSH = "#FF9E9E"
S_LIP = "#E4607A"
S_LIP_DARK = "#B23E58"
S_MOUTH_IN = "#9E3048"
S_TONGUE = "#FF8FA3"
S_BROW = "#C4965A"   # a little darker than her blonde F2DA91
S_IRIS = "#3B6FD8"
S_IRIS_RING = "#2A56B5"
S_IRIS_LIGHT = "#79A3F0"
S_PUPIL = "#1B2A5E"
S_NOSE = "#E39C84"

S_EYE_Y = 64
S_EYE_X = 50

S_HEAD = ("M0,-203C84,-203 148,-140 148,-58C148,14 142,80 112,122"
          "C84,154 44,166 0,166C-44,166 -84,154 -112,122"
          "C-142,80 -148,14 -148,-58C-148,-140 -84,-203 0,-203Z")


def s_eye_open(side, f=0.0, tilt=0.0, g=0.0, rx=29, ry=34, ir=22, look=(0, 3), tear=False):
    """An open eye: side -1 is her right eye (left on screen). f lowers the upper lid
    (0..1), tilt drops its outer end, g raises the lower lid (a smiling cheek)."""
    cx, cy = side * S_EYE_X, S_EYE_Y
    out = []
    eye = VShape.ellipse(cx, cy, rx, ry)

    def lid_top(x):
        u = (x - cx) / rx
        return (cy - ry * (1 - 2 * f) + 0.92 * ry * (1 - f) * u * u
                + tilt * ry * side * u)
    region = eye & VShape.below(lid_top)
    if g > 0:
        def lid_bot(x):
            u = (x - cx) / rx
            return cy + ry - g * 2 * ry * (1 - 0.75 * u * u)
        region = region & VShape.above(lid_bot)
    out.append(path(region.path(), WHITE))
    icx, icy = cx + look[0] * side, cy + look[1]
    iris = VShape.ellipse(icx, icy, ir, ir * 1.06) & region
    out.append(path(iris.path(), S_IRIS_RING))
    inner = VShape.ellipse(icx, icy, ir * 0.8, ir * 0.85) & region
    out.append(path(inner.path(), S_IRIS))
    light = (VShape.ellipse(icx, icy + ir * 0.25, ir * 0.62, ir * 0.5)
             & VShape.below(lambda x: icy + ir * 0.12) & region)
    out.append(path(light.path(), S_IRIS_LIGHT))
    pupil = VShape.ellipse(icx, icy, ir * 0.42, ir * 0.45) & region
    out.append(path(pupil.path(), S_PUPIL))
    for gx, gy, gr in ((0.36, -0.38, 0.32), (-0.34, 0.36, 0.15)):
        glint = VShape.ellipse(icx + gx * ir, icy + gy * ir, gr * ir, gr * ir) & region
        out.append(path(glint.path(), WHITE))
    if tear:
        out.append(path(smooth([(cx + side * 16, cy + ry - 4), (cx + side * 21, cy + ry + 6),
                                (cx + side * 16, cy + ry + 11), (cx + side * 11, cy + ry + 6)],
                               {0}), "#BFE6FF", OUT, 1.6))
    out.append(path(region.path(), "none", OUT, 2.2))
    # the lash line along the upper lid and a flick at the outer corner
    top = region.samples(30)
    lash = [(x, t) for x, t, _ in top]
    out.append(path(line_d(lash), "none", OUT, 5.2))
    ox, oy = (lash[-1] if side > 0 else lash[0])
    out.append(path(smooth([(ox - side * 3, oy + 1), (ox + side * 7, oy - 6),
                            (ox + side * 10, oy - 9), (ox + side * 4, oy - 1)], {0, 2}),
                    OUT, OUT, 1.4))
    if g > 0:
        bot = [(x, b) for x, _, b in region.samples(24)]
        out.append(path(line_d(bot[3:-3]), "none", OUT, 2.0))
    return out


def s_eye_closed(side, arch=-1.0, squeeze=False):
    """Closed eye: arch -1 is a blink (curve sags), +1 a happy upward arch."""
    cx, cy = side * S_EYE_X, S_EYE_Y + 6
    if squeeze:
        ix = cx - side * 20
        pts = [(cx + side * 20, cy - 13), (ix, cy), (cx + side * 20, cy + 11)]
        return [path("M%s,%sL%s,%sL%s,%s" % tuple(fmt(v) for p in pts for v in p),
                     "none", OUT, 5.4)]
    c = (cx, cy - arch * 16)
    d = qd((cx - 26, cy + (2 if arch > 0 else -2)), c, (cx + 26, cy + (2 if arch > 0 else -2)))
    out = [path(d, "none", OUT, 5.2)]
    ox = cx + side * 26
    oy = cy + (2 if arch > 0 else -2)
    if arch < 0:
        for k in (0, 1):
            out.append(path(qd((ox - side * (6 + 9 * k), oy + 4 + 2 * k),
                               (ox - side * (5 + 9 * k), oy + 10), (ox - side * (2 + 9 * k), oy + 13)),
                            "none", OUT, 2.2))
    else:
        out.append(path(qd((ox, oy), (ox + side * 6, oy - 2), (ox + side * 9, oy - 7)),
                        "none", OUT, 2.6))
    return out


def s_brow(side, lift=0.0, tilt=0.0, arch=6.0):
    """tilt > 0 raises the inner end (worried); tilt < 0 lowers it (scrunched)."""
    by = 20 - lift
    inner = (side * 22, by - tilt)
    outer = (side * 76, by + 4 + tilt * 0.4)
    mid = (side * 49, by - arch - tilt * 0.3)
    pts = [inner, mid, outer] if side > 0 else [outer, mid, inner]
    fn = quad_through(*sorted(pts))
    xs = [pts[0][0] + (pts[2][0] - pts[0][0]) * i / 10 for i in range(11)]
    line = [(x, fn(x)) for x in xs]
    return [path(line_d(line), "none", S_BROW, 7.5)]


def s_mouth(kind, pop=1.0):
    y = 127
    out = []
    if kind == "neutral":
        lens = smooth([(-14, y), (0, y - 4), (14, y), (0, y + 8)], {0, 2})
        out.append(path(lens, S_LIP))
        out.append(path(qd((-15, y), (0, y + 5), (15, y)), "none", S_LIP_DARK, 3))
    elif kind == "smile":
        w = 25 * pop
        top = quad_through((-w, y - 6), (0, y + 6), (w, y - 6))
        bot = quad_through((-w, y - 6), (0, y + 15 * pop), (w, y - 6))
        shape = VShape(-w, w, top, bot)
        out.append(path(shape.path(), S_LIP))
        out.append(path(shape.top_line(), "none", OUT, 2.6))
        for s in (-1, 1):
            out.append(path(qd((s * (w - 2), y - 10), (s * (w + 3), y - 6), (s * (w + 1), y - 1)),
                            "none", OUT, 2))
    elif kind == "grin":
        w = 31 * pop
        top = quad_through((-w, y - 10), (0, y - 4), (w, y - 10))
        bot = quad_through((-w, y - 10), (0, y + 32 * pop), (w, y - 10))
        mouth = VShape(-w, w, top, bot)
        out.append(path(mouth.path(), S_MOUTH_IN))
        teeth = mouth & VShape.above(lambda x: top(x) + 8)
        out.append(path(teeth.path(), WHITE))
        tongue = VShape.ellipse(0, y + 30 * pop, 17 * pop, 12) & mouth
        out.append(path(tongue.path(), S_TONGUE))
        out.append(path(mouth.path(), "none", OUT, 2.6))
    elif kind == "frown":
        w = 16 * pop
        top = quad_through((-w, y + 6), (0, y - 5), (w, y + 6))
        bot = quad_through((-w, y + 6), (0, y + 2), (w, y + 6))
        shape = VShape(-w, w, top, bot)
        out.append(path(shape.path(), S_LIP))
        out.append(path(shape.top_line(), "none", OUT, 2.6))
        out.append(path(qd((-6, y + 12), (0, y + 14), (6, y + 12)), "none", S_LIP_DARK, 2))
    elif kind == "o":
        out.append(ellipse(0, y + 4, 11 * pop, 15 * pop, S_MOUTH_IN, OUT, 2.6))
        tongue = VShape.ellipse(0, y + 4 + 12 * pop, 8 * pop, 6) & VShape.ellipse(0, y + 4, 11 * pop, 15 * pop)
        out.append(path(tongue.path(), S_TONGUE))
    elif kind == "eee":
        w = 27 * pop
        top = quad_through((-w, y), (0, y - 6), (w, y))
        bot = quad_through((-w, y), (0, y + 16 * pop), (w, y))
        mouth = VShape(-w, w, top, bot)
        out.append(path(mouth.path(), WHITE))
        out.append(path(line_d([(-w + 4, y + 2), (0, y + 4), (w - 4, y + 2)]), "none", "#D8C4C4", 1.6))
        for tx in (-13, 0, 13):
            out.append(path("M%s,%sL%s,%s" % (fmt(tx), fmt(top(tx) + 2), fmt(tx), fmt(bot(tx) - 2)),
                            "none", "#E2D2D2", 1.4))
        out.append(path(mouth.path(), "none", OUT, 2.6))
    return out


def s_face(mood, stage):
    """One keyframe of a mood. stage: "pop" (the moment of change), "rest", "blink"."""
    pop = stage == "pop"
    e = 1.35 if pop else 1.0
    parts = []
    blush_a = {"happy": 0.75, "smile": 0.65, "sad": 0.35, "blower": 0.7}.get(mood, 0.5)
    for s in (-1, 1):
        parts.append(ellipse(s * 88, 112, 22, 12, S_BLUSH, extra=' fill-opacity="%s"' % blush_a))
    parts.append(path(qd((-6, 100), (0, 106), (6, 100)), "none", S_NOSE, 2.6))
    for s in (-1, 1):
        if mood == "neutral":
            parts += s_brow(s, 0, 0, 5)
        elif mood == "smile":
            parts += s_brow(s, 3 * e, 0, 6)
        elif mood == "happy":
            parts += s_brow(s, 6 * e, 1, 7)
        elif mood == "sad":
            parts += s_brow(s, 2, 9 * e, 2)
        elif mood == "surprised":
            parts += s_brow(s, 15 * e, 2, 9)
        elif mood == "blower":
            parts += s_brow(s, -4 * e, -5, 3)
        if stage == "blink" and mood not in ("blower",):
            parts += s_eye_closed(s, -1)
        elif mood == "neutral":
            parts += s_eye_open(s, 0.12)
        elif mood == "smile":
            parts += s_eye_open(s, 0.08, 0, 0.16 * e)
        elif mood == "happy":
            if stage in ("pop", "arch"):
                parts += s_eye_closed(s, 1)
            else:
                parts += s_eye_open(s, 0.04, 0, 0.22, look=(0, 2))
        elif mood == "sad":
            parts += s_eye_open(s, 0.3 * e, 0.35, 0.0, look=(0, 7), tear=(s < 0 and not pop))
        elif mood == "surprised":
            parts += s_eye_open(s, 0.0, 0, 0, rx=30 + 2 * (e - 1), ry=37 + 4 * (e - 1),
                                ir=16 - 3 * (e - 1), look=(0, 1))
        elif mood == "blower":
            parts += s_eye_closed(s, 0, squeeze=True)
    mouth = {"neutral": "neutral", "smile": "smile", "happy": "grin", "sad": "frown",
             "surprised": "o", "blower": "eee"}[mood]
    parts += s_mouth(mouth, 1.12 if pop else 1.0)
    return parts


def mood_keys(mood):
    """(offset in the section, stage) of each keyframe; the last holds (stop)."""
    if mood == "neutral":
        return [(0, "rest"), (9, "blink"), (11, "rest")]
    if mood == "happy":
        return [(0, "pop"), (3, "arch"), (9, "rest")]
    if mood == "blower":
        return [(0, "pop"), (3, "rest")]
    return [(0, "pop"), (3, "rest"), (10, "blink"), (12, "rest")]


def s_body_state1():
    cape = ("M-44,178C-110,186 -190,206 -232,250C-262,282 -280,340 -292,420L292,420"
            "C280,340 262,282 232,250C190,206 110,186 44,178Z")
    out = [path(cape, "#C9A7F2", OUT, OW)]
    # soft folds and a scatter of dots on the cape
    for x0, x1 in ((-150, -185), (-70, -80), (70, 80), (150, 185)):
        out.append(path(qd((x0, 215 + abs(x0) * 0.1), (x0 + (x1 - x0) * 0.3, 300), (x1, 415)),
                        "none", "#AE8BDD", 3))
    for x, y in ((-200, 320), (-120, 260), (-40, 330), (40, 270), (120, 340), (200, 290),
                 (-250, 400), (-160, 390), (0, 395), (160, 395), (250, 395), (-80, 400),
                 (80, 250), (-100, 330)):
        out.append(ellipse(x, y, 5, 5, "#E7D8FB"))
    collar = ("M-52,168C-30,182 30,182 52,168C60,178 58,196 50,204"
              "C24,218 -24,218 -50,204C-58,196 -60,178 -52,168Z")
    out.append(path(collar, WHITE, OUT, OW))
    out.append(ellipse(0, 207, 6, 6, "#FF8FB8", OUT, 2))
    return out


def s_body_state2():
    out = []
    # arms down from puff sleeves
    for s in (-1, 1):
        arm = mirror_path("M-150,255C-175,300 -186,360 -190,430L-138,430C-136,370 -128,315 -112,280Z") \
            if s > 0 else "M-150,255C-175,300 -186,360 -190,430L-138,430C-136,370 -128,315 -112,280Z"
        out.append(path(arm, S_SKIN, OUT, OW))
    top = ("M-40,186C-60,192 -95,200 -125,222C-140,250 -145,330 -148,430L148,430"
           "C145,330 140,250 125,222C95,200 60,192 40,186C28,214 -28,214 -40,186Z")
    out.append(path(top, "#FF8FB8", OUT, OW))
    # a lighter panel and a butter trim at the neckline
    out.append(path("M-70,250C-40,262 40,262 70,250L66,430L-66,430Z", "#FFA6C6"))
    out.append(path("M-40,186C-28,214 28,214 40,186", "none", "#FFE08A", 7))
    out.append(path("M-40,186C-28,214 28,214 40,186", "none", OUT, 2))
    for s in (-1, 1):
        sleeve = ("M-96,204C-140,196 -182,220 -184,256C-186,282 -160,296 -128,286"
                  "C-110,270 -104,236 -96,204Z")
        if s > 0:
            sleeve = mirror_path(sleeve)
        out.append(path(sleeve, "#C9A7F2", OUT, OW))
        out.append(path(mirror_path("M-170,272C-158,280 -140,282 -128,276") if s > 0
                        else "M-170,272C-158,280 -140,282 -128,276", "none", "#AE8BDD", 3))
    # a bow at the chest and a heart pendant
    out.append(path("M0,300C-14,288 -40,284 -38,302C-36,318 -14,312 0,304"
                    "C14,312 36,318 38,302C40,284 14,288 0,300Z", "#FFE08A", OUT, 2.2))
    out.append(ellipse(0, 302, 7, 7, "#FFCF4D", OUT, 2))
    out.append(path("M-30,196C-18,222 18,222 30,196", "none", "#FFFFFF", 2.2))
    out.append(path("M0,226C-6,218 -16,220 -14,229C-12,236 -4,240 0,244"
                    "C4,240 12,236 14,229C16,220 6,218 0,226Z", "#FF5C93", OUT, 1.8))
    for x, y in ((-100, 320), (100, 360), (-90, 400), (110, 280), (-115, 255)):
        out.append(path(sparkle(x, y, 7), WHITE))
    return out


def sparkle(x, y, r):
    k = r * 0.28
    return ("M%s,%sQ%s,%s %s,%sQ%s,%s %s,%sQ%s,%s %s,%sQ%s,%s %s,%sZ" % tuple(fmt(v) for v in (
        x, y - r, x + k, y - k, x + r, y, x + k, y + k, x, y + r, x - k, y + k, x - r, y,
        x - k, y - k, x, y - r)))


def s_static_neck():
    return [path("M-36,112L-38,200Q0,222 38,200L36,112Z", S_SKIN, OUT, OW),
            path("M-37,146Q0,190 37,146L37,166Q0,204 -37,166Z", S_SKIN_SHADE)]


def s_static_head():
    out = []
    for s in (-1, 1):
        ear = "M-138,34C-160,24 -172,44 -168,66C-164,88 -150,96 -132,90Z"
        inner = "M-140,46C-154,42 -160,56 -157,68C-155,80 -148,84 -138,80Z"
        if s > 0:
            ear, inner = mirror_path(ear), mirror_path(inner)
        out.append(path(ear, S_SKIN, OUT, OW))
        out.append(path(inner, S_EAR_IN))
    out.append(path(S_HEAD, S_SKIN))
    # the scalp a touch rosier than the face, so shaved patches read as scalp
    scalp = ("M-146,30C-132,-14 -78,-24 0,-30C78,-24 132,-14 146,30"
             "C149,-10 150,-36 148,-58C148,-140 84,-203 0,-203"
             "C-84,-203 -148,-140 -148,-58C-150,-36 -149,-10 -146,30Z")
    out.append(path(scalp, S_SCALP))
    # soft shading under the cheeks and on the jaw
    out.append(path("M-112,122C-84,154 -44,166 0,166C44,166 84,154 112,122"
                    "C84,146 44,156 0,156C-44,156 -84,146 -112,122Z", S_SKIN_SHADE))
    out.append(path(S_HEAD, "none", OUT, OW))
    return out


S_HIT = ("M0,-210C90,-210 156,-144 156,-58C156,20 172,50 172,72C172,100 150,112 124,128"
         "C100,160 60,174 44,178C120,186 200,206 236,250C266,284 284,340 296,430L-296,430"
         "C-284,340 -266,284 -236,250C-200,206 -120,186 -44,176C-60,174 -100,160 -124,128"
         "C-150,112 -172,100 -172,72C-172,50 -156,20 -156,-58C-156,-144 -90,-210 0,-210Z")


# ---------------------------------------------------------------------------------------
# Pug
# ---------------------------------------------------------------------------------------
P_FAWN = "#E8C9A0"
P_FAWN_DARK = "#CFA877"
P_FAWN_LIGHT = "#F3DDBD"
P_MASK = "#3A2E2A"
P_MASK_LIGHT = "#54443D"
P_EYE = "#2B1C16"
P_EYE_IN = "#120A08"
P_EYE_SHINE = "#6B4E44"
P_NOSE = "#1C1412"
P_TONGUE = "#FF8FA3"
P_TONGUE_DARK = "#E0607C"
P_MOUTH_IN = "#6E2433"
P_LID = "#5E4C44"
P_LINE = "#0C0706"
P_PAD = "#4A3B35"

P_EYE_X = 74
P_EYE_Y = -14

P_HEAD = ("M0,-238C104,-238 186,-170 188,-72C190,-10 186,44 166,86"
          "C140,136 80,150 0,150C-80,150 -140,136 -166,86"
          "C-186,44 -190,-10 -188,-72C-186,-170 -104,-238 0,-238Z")
P_MASK_SHAPE = ("M0,-22C22,-52 60,-64 96,-56C138,-46 156,-8 150,28"
                "C146,58 128,86 112,104C90,128 50,140 0,140C-50,140 -90,128 -112,104"
                "C-128,86 -146,58 -150,28C-156,-8 -138,-46 -96,-56C-60,-64 -22,-52 0,-22Z")


def p_eye_open(side, f=0.0, tilt=0.0, g=0.0, r=34, look=(0, 2)):
    cx, cy = side * P_EYE_X, P_EYE_Y
    out = []
    eye = VShape.ellipse(cx, cy, r, r * 0.96)

    def lid_top(x):
        u = (x - cx) / r
        return cy - r * (1 - 2 * f) + 0.6 * r * (1 - f) * u * u + tilt * r * side * u
    region = eye & VShape.below(lid_top) if f > 0 or tilt else eye
    if g > 0:
        def lid_bot(x):
            u = (x - cx) / r
            return cy + r - g * 2 * r * (1 - 0.7 * u * u)
        region = region & VShape.above(lid_bot)
    # a thin white rim shows at the inner-lower corner, the rest is a dark wet eye
    out.append(path(region.path(), "#F6EFE6"))
    icx, icy = cx + look[0] * side, cy + look[1]
    iris = VShape.ellipse(icx - side * 3, icy - 2, r * 0.9, r * 0.9) & region
    out.append(path(iris.path(), P_EYE))
    pupil = VShape.ellipse(icx - side * 3, icy - 2, r * 0.55, r * 0.55) & region
    out.append(path(pupil.path(), P_EYE_IN))
    shine = (VShape.ellipse(icx - side * 3, icy + r * 0.35, r * 0.6, r * 0.35)
             & VShape.below(lambda x: icy + r * 0.32) & region)
    out.append(path(shine.path(), P_EYE_SHINE))
    for gx, gy, gr in ((0.3, -0.4, 0.3), (-0.35, 0.25, 0.13), (0.05, -0.1, 0.08)):
        gl = VShape.ellipse(icx + gx * r, icy + gy * r, gr * r, gr * r) & region
        out.append(path(gl.path(), WHITE))
    out.append(path(region.path(), "none", "#120C0A", 2.4))
    if f > 0 or tilt:
        top = [(x, t) for x, t, _ in region.samples(26)]
        out.append(path(line_d(top), "none", "#120C0A", 4.5))
    if g > 0:
        bot = [(x, b) for x, _, b in region.samples(22)]
        out.append(path(line_d(bot[2:-2]), "none", "#120C0A", 2.4))
    return out


def p_eye_closed(side, arch=-1.0, squeeze=False):
    # on the dark mask a closed eye is a black line with a soft lighter lid around it
    cx, cy = side * P_EYE_X, P_EYE_Y + 4
    if squeeze:
        pts = [(cx + side * 22, cy - 14), (cx - side * 20, cy), (cx + side * 22, cy + 12)]
        d = "M%s,%sL%s,%sL%s,%s" % tuple(fmt(v) for p in pts for v in p)
    else:
        d = qd((cx - 28, cy), (cx, cy - arch * 18), (cx + 28, cy))
    return [path(d, "none", P_LID, 12), path(d, "none", P_LINE, 5.5)]


def p_brow(side, lift=0.0, tilt=0.0):
    """The fawn brow spot above each eye: pugs frown with these."""
    cx = side * 70
    cy = -62 - lift
    pts = [(cx - side * 22, cy + 4 - tilt), (cx, cy - 6 - tilt * 0.3), (cx + side * 22, cy + 6 + tilt * 0.5)]
    return [path(line_d(pts), "none", P_FAWN_LIGHT, 9)]


def p_mouth(kind, pop=1.0):
    out = []
    y = 74
    if kind in ("neutral", "sad"):
        dy = -6 if kind == "sad" else 4
        out.append(path(line_d([(-44, y + 2 - dy * 0.4), (-22, y + dy), (0, y - 2)]), "none", P_LINE, 4))
        out.append(path(line_d([(0, y - 2), (22, y + dy), (44, y + 2 - dy * 0.4)]), "none", P_LINE, 4))
    elif kind in ("smile", "happy"):
        w = 52 if kind == "happy" else 46
        if kind == "happy":
            top = quad_through((-w, y - 8), (0, y - 4), (w, y - 8))
            bot = quad_through((-w, y - 8), (0, y + 34 * pop), (w, y - 8))
            mouth = VShape(-w, w, top, bot)
            out.append(path(mouth.path(), P_MOUTH_IN))
            out.append(path(mouth.path(), "none", "#120C0A", 3))
            # a big tongue hanging out
            tongue = smooth([(-20, y + 8), (20, y + 8), (24, y + 40 * pop), (0, y + 58 * pop),
                             (-24, y + 40 * pop)], {0, 1})
            out.append(path(tongue, P_TONGUE, "#120C0A", 2.6))
            out.append(path(line_d([(0, y + 14), (0, y + 34 * pop)]), "none", P_TONGUE_DARK, 3))
        else:
            out.append(path(line_d([(-w, y - 8), (-24, y + 10), (0, y + 2)]), "none", P_LINE, 4))
            out.append(path(line_d([(0, y + 2), (24, y + 10), (w, y - 8)]), "none", P_LINE, 4))
            tongue = smooth([(-10, y + 5), (10, y + 5), (12, y + 20 * pop), (0, y + 28 * pop),
                             (-12, y + 20 * pop)], {0, 1})
            out.append(path(tongue, P_TONGUE, "#120C0A", 2.4))
            out.append(path(line_d([(0, y + 9), (0, y + 19 * pop)]), "none", P_TONGUE_DARK, 2.4))
    elif kind == "o":
        out.append(ellipse(0, y + 12, 14 * pop, 17 * pop, P_MOUTH_IN, "#120C0A", 3))
        t = VShape.ellipse(0, y + 24 * pop, 10, 7) & VShape.ellipse(0, y + 12, 14 * pop, 17 * pop)
        out.append(path(t.path(), P_TONGUE))
    elif kind == "eee":
        w = 40 * pop
        top = quad_through((-w, y), (0, y - 4), (w, y))
        bot = quad_through((-w, y), (0, y + 20), (w, y))
        m = VShape(-w, w, top, bot)
        out.append(path(m.path(), WHITE))
        for tx in (-20, 0, 20):
            out.append(path("M%s,%sL%s,%s" % (fmt(tx), fmt(top(tx) + 2), fmt(tx), fmt(bot(tx) - 2)),
                            "none", "#D9CBC3", 1.6))
        out.append(path(m.path(), "none", "#120C0A", 3))
    return out


def p_face(mood, stage):
    pop = stage == "pop"
    e = 1.35 if pop else 1.0
    parts = []
    for s in (-1, 1):
        if mood == "sad":
            parts += p_brow(s, 0, 10 * e)
        elif mood == "surprised":
            parts += p_brow(s, 12 * e, 0)
        elif mood == "blower":
            parts += p_brow(s, -6, -6)
        elif mood in ("happy", "smile"):
            parts += p_brow(s, 4 * e, 2)
        else:
            parts += p_brow(s, 0, 0)
    for s in (-1, 1):
        if stage == "blink" and mood != "blower":
            parts += p_eye_closed(s, -1)
        elif mood == "neutral":
            parts += p_eye_open(s, 0.14)
        elif mood == "smile":
            parts += p_eye_open(s, 0.1, 0, 0.14 * e)
        elif mood == "happy":
            if stage in ("pop", "arch"):
                parts += p_eye_closed(s, 1)
            else:
                parts += p_eye_open(s, 0.06, 0, 0.2)
        elif mood == "sad":
            parts += p_eye_open(s, 0.32 * e, 0.3, 0, look=(0, 6))
        elif mood == "surprised":
            parts += p_eye_open(s, 0, 0, 0, r=36 + 3 * (e - 1), look=(0, 0))
        elif mood == "blower":
            parts += p_eye_closed(s, 0, squeeze=True)
    # the muzzle: nose, its shine and the line down to the mouth
    for s in (-1, 1):
        parts.append(ellipse(s * 24, 74, 34, 24, P_PAD))
    parts.append(path("M0,12C24,12 40,18 40,32C40,48 20,56 0,60C-20,56 -40,48 -40,32C-40,18 -24,12 0,12Z",
                      P_NOSE, "#120C0A", 2))
    parts.append(path("M-18,22C-10,18 10,18 18,22C10,24 -10,24 -18,22Z", "#5C4C46"))
    for s in (-1, 1):
        parts.append(ellipse(s * 14, 38, 6, 4, "#000000"))
    parts.append(path(line_d([(0, 60), (0, 72)]), "none", "#120C0A", 3.2))
    mouth = {"neutral": "neutral", "smile": "smile", "happy": "happy", "sad": "sad",
             "surprised": "o", "blower": "eee"}[mood]
    parts += p_mouth(mouth, 1.1 if pop else 1.0)
    return parts


def p_static_head():
    out = []
    # floppy ears, behind the head
    for s in (-1, 1):
        ear = "M-120,-200C-170,-222 -222,-196 -228,-140C-232,-100 -214,-70 -190,-66C-180,-110 -160,-160 -120,-200Z"
        if s > 0:
            ear = mirror_path(ear)
        out.append(path(ear, P_MASK, OUT, OW))
        fold = "M-134,-196C-176,-208 -212,-182 -214,-140C-206,-150 -180,-180 -134,-196Z"
        out.append(path(mirror_path(fold) if s > 0 else fold, P_MASK_LIGHT))
    out.append(path(P_HEAD, P_FAWN))
    # cheeks a shade darker at the jowls, light forehead
    out.append(path("M-166,86C-140,136 -80,150 0,150C80,150 140,136 166,86"
                    "C130,124 70,136 0,136C-70,136 -130,124 -166,86Z", P_FAWN_DARK))
    out.append(path(P_MASK_SHAPE, P_MASK))
    out.append(path("M-80,120C-50,132 50,132 80,120C50,128 -50,128 -80,120Z", P_MASK_LIGHT))
    # forehead wrinkles
    for i, (y, w) in enumerate(((-96, 46), (-116, 58), (-136, 40))):
        out.append(path(line_d([(-w, y + 6), (-w * 0.4, y - 2), (0, y + 4), (w * 0.4, y - 2), (w, y + 6)]),
                        "none", P_FAWN_DARK, 5 - i))
    out.append(path(line_d([(-18, -52), (0, -44), (18, -52)]), "none", P_FAWN_DARK, 4))
    out.append(path(P_HEAD, "none", OUT, OW))
    return out


def p_static_neck():
    return [path("M-110,110C-120,150 -124,190 -126,230L126,230C124,190 120,150 110,110Z", P_FAWN, OUT, OW)]


def p_body_state1():
    cape = ("M-96,150C-160,164 -222,196 -250,246C-270,282 -282,340 -292,420L292,420"
            "C282,340 270,282 250,246C222,196 160,164 96,150Z")
    out = [path(cape, "#8FD3FF", OUT, OW)]
    for x0, x1 in ((-170, -200), (-80, -90), (80, 90), (170, 200)):
        out.append(path(qd((x0, 200), (x0 + (x1 - x0) * 0.3, 300), (x1, 415)), "none", "#6DBBEA", 3))
    for x, y in ((-200, 320), (-120, 260), (-40, 330), (40, 270), (120, 340), (200, 290),
                 (-240, 395), (-150, 385), (0, 395), (150, 395), (245, 395), (-80, 400),
                 (80, 250), (-100, 330)):
        out.append(ellipse(x, y, 5, 5, "#D8F0FF"))
    collar = ("M-104,140C-60,164 60,164 104,140C112,150 110,168 100,176"
              "C60,196 -60,196 -100,176C-110,168 -112,150 -104,140Z")
    out.append(path(collar, WHITE, OUT, OW))
    out.append(ellipse(0, 188, 7, 7, "#FF8FB8", OUT, 2))
    return out


def p_body_state2():
    out = []
    body = ("M-118,150C-170,170 -214,220 -230,290C-240,340 -244,390 -246,430L246,430"
            "C244,390 240,340 230,290C214,220 170,170 118,150Z")
    out.append(path(body, P_FAWN, OUT, OW))
    out.append(path("M-60,220C-40,200 40,200 60,220C70,300 60,380 50,430L-50,430C-60,380 -70,300 -60,220Z",
                    P_FAWN_LIGHT))
    for s in (-1, 1):
        # front legs: only their sides are outlined, their tops melt into the chest
        leg = "M-150,300C-160,340 -166,390 -168,430L-110,430C-108,390 -106,350 -100,312Z"
        sides = ("M-150,300C-160,340 -166,390 -168,430", "M-110,430C-108,390 -106,350 -100,312")
        out.append(path(mirror_path(leg) if s > 0 else leg, P_FAWN))
        for d in sides:
            out.append(path(mirror_path(d) if s > 0 else d, "none", OUT, OW))
    # a candy-pink bandana with white dots and a butter tag
    band = ("M-122,146C-70,176 70,176 122,146C130,160 128,176 118,186"
            "C80,206 40,214 0,286C-40,214 -80,206 -118,186C-128,176 -130,160 -122,146Z")
    out.append(path(band, "#FF8FB8", OUT, OW))
    for x, y in ((-90, 178), (-50, 196), (0, 204), (50, 196), (90, 178), (-24, 236), (24, 236),
                 (0, 262)):
        out.append(ellipse(x, y, 6, 6, WHITE))
    out.append(path("M122,150C150,140 170,156 160,176C150,190 130,180 118,170Z", "#FF8FB8", OUT, 2.4))
    out.append(ellipse(0, 300, 13, 13, "#FFE08A", OUT, 2.4))
    out.append(path(sparkle(0, 300, 7), "#FFF6E6"))
    for x, y in ((-170, 250), (180, 270), (-200, 380), (200, 370)):
        out.append(path(sparkle(x, y, 8), WHITE))
    return out


P_HIT = ("M0,-246C108,-246 194,-174 196,-72C198,-10 194,44 174,86"
         "C160,114 140,132 122,142C180,166 230,210 252,250C272,286 284,340 296,430L-296,430"
         "C-284,340 -272,286 -252,250C-230,210 -180,166 -122,142C-140,132 -160,114 -174,86"
         "C-194,44 -198,-10 -196,-72C-194,-174 -108,-246 0,-246Z")


# ---------------------------------------------------------------------------------------


def body_symbol(sym_id, state1, state2):
    lines = ['    <g id="%s">' % sym_id]
    for n, (label, parts) in enumerate((("state1", state1), ("state2", state2)), 1):
        lines.append('      <g data-frame="%d" data-label="%s" data-action="stop">' % (n, label))
        lines += ["        " + p for p in parts if p]
        lines.append("      </g>")
    lines.append("    </g>")
    return lines


def figure_symbol(sym_id, body_id, neck, head, face_fn, hit):
    lines = ['    <g id="%s">' % sym_id]
    lines += ["      " + p for p in neck if p]
    lines.append('      <use href="#%s" data-name="_body"/>' % body_id)
    lines += ["      " + p for p in head if p]
    lines.append('      <g data-layer="face">')
    for m, mood in enumerate(MOODS):
        base = m * SECTION + 1
        keys = mood_keys(mood)
        for k, (off, stage) in enumerate(keys):
            attrs = 'data-frame="%d"' % (base + off)
            if k == 0:
                attrs += ' data-label="%s"' % mood
            if k == len(keys) - 1:
                attrs += ' data-action="stop" data-duration="%d"' % (SECTION - off) \
                    if m == len(MOODS) - 1 else ' data-action="stop"'
            lines.append("        <g %s>" % attrs)
            lines += ["          " + p for p in face_fn(mood, stage) if p]
            lines.append("        </g>")
    lines.append("      </g>")
    lines.append('      <g data-name="_hitArea">%s</g>' % path(hit, "#FFFFFF", extra=' fill-opacity="0"'))
    lines.append("    </g>")
    return lines


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "art", "clients.svg")
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- The client figures. Made by tools/art/gen_clients.py: edit the script, not this"
        " file. Origin = head space origin; face circle centre (0, -70). -->",
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
        ' version="1.1" width="600" height="700" viewBox="-300 -270 600 700">',
        "  <defs>",
    ]
    lines += body_symbol("Client1Body", s_body_state1(), s_body_state2())
    lines += figure_symbol("Client1Figure", "Client1Body", s_static_neck(), s_static_head(),
                           s_face, S_HIT)
    lines += body_symbol("Client2Body", p_body_state1(), p_body_state2())
    lines += figure_symbol("Client2Figure", "Client2Body", p_static_neck(), p_static_head(),
                           p_face, P_HIT)
    lines.append("  </defs>")
    lines.append("</svg>")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(out)


if __name__ == "__main__":
    main()
