#!/usr/bin/env python3
"""Lays out the two starting hairstyles and writes them as C++ rows.

    python3 tools/hairstyles/generate.py            # writes src/game/TuningTables.inc
    python3 tools/hairstyles/generate.py --check    # fails if the committed file differs

Everything is in head space: x to the right, y down, the head circle centred at (0, -70)
with radius 160 (Sophie) or 200 (Pug). Angles are the game's degrees (radians x 57.29),
clockwise from +x, so a strand hanging straight down is at about 90.

The depth pass draws a strand over the others the further its ray runs inside the face
circle, so any strand whose line crosses the face is drawn in front of it. The layouts
keep the face clear by construction, testing every strand against the features of the
client artwork.

Sophie: long blonde hair. Roots line the rim of the scalp and the front hairline, blue
noise fills in between. Every root from which a long strand can fall, leaning no more
than 30 degrees, falls on its steeper side, hugging the face with its whole ray clear of
brows, eyes, mouth, chin, neck and forehead, so neighbours lie parallel; rim strands lean
out to cover the sides of the head. The roots in the middle behind the forehead, where no
long strand can fall, carry the fringe: short strands swept right across the top of the
forehead, as low as they may pass above the brows, tucked under the side hair at the
temple. Pug: a tousled cap of tufts on top of the head combed out from the middle (lying
down where they would leave the stage), and a ruff from the ears down to the jowls, the
lower tufts trimmed shorter; eyes, wrinkles and muzzle stay clear.

The layout is random but seeded, and the figures the game is balanced around are solved
for, not hoped for: the row counts, the "left"/"right" split, the length range and mean,
the dyes and the few hand-placed rows.
"""
import argparse
import math
import os
import random
import sys

DEG = 57.29  # the game's degrees per radian
CENTER = (0.0, -70.0)

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "..", "src", "game", "TuningTables.inc"))


def polar(origin, distance, angle):
    r = angle / DEG
    return (origin[0] + distance * math.cos(r), origin[1] + distance * math.sin(r))


def line_angle(a, b):
    return math.atan2(b[1] - a[1], b[0] - a[0]) * DEG


def dist(a, b):
    return math.hypot(b[0] - a[0], b[1] - a[1])


def r2(v):
    """Two decimals, as the editor writes them; never a negative zero."""
    v = round(v, 2)
    return 0.0 if v == 0 else v


def mitchell(rng, count, fixed, inside, bounds, candidates=40, costly=None):
    """Blue-noise points: each new point is the best of `candidates` random tries, the one
    farthest from the points so far. `inside(p)` says whether a point may be used; a slow
    test goes in `costly`, asked only of the best tries until one passes."""
    pts = list(fixed)
    out = []
    (x0, y0, x1, y1) = bounds
    while len(out) < count:
        tries = []
        while len(tries) < candidates:
            p = (rng.uniform(x0, x1), rng.uniform(y0, y1))
            if inside(p):
                tries.append((min((dist(p, q) for q in pts), default=1e9), p))
        tries.sort(reverse=True)
        best = next((p for _, p in tries if costly is None or costly(p)), None)
        if best is None:
            continue
        pts.append(best)
        out.append(best)
    return out


def solve_mean(lengths, weights, lo, hi, target, tol=0.002):
    """Shifts lengths by delta * weight (clamped to [lo, hi]) until their mean is target."""
    def shifted(delta):
        return [min(hi, max(lo, l + delta * w)) for l, w in zip(lengths, weights)]

    a, b = -400.0, 400.0
    for _ in range(200):
        m = (a + b) / 2
        mean = sum(shifted(m)) / len(lengths)
        if abs(mean - target) < tol:
            break
        if mean < target:
            a = m
        else:
            b = m
    return shifted((a + b) / 2)


# --------------------------------------------------------------------------------------
# Sophie
# --------------------------------------------------------------------------------------
#
# Her face in head space (the client artwork): brows at y 15-24 reaching x +-76, eyes
# x +-21..79 and y 38..98, mouth about y 110, chin 166, the neck +-37 below it, the head
# outline +-148 wide, the hairline y -30 in the middle curving down to y 30 at the sides.
# Every strand is a straight line from root to tip, and the depth pass stacks a strand
# over the others the further its ray runs inside the face circle, so a strand whose line
# crosses the face is drawn in front of it. Hence the layout: only the fringe crosses the
# forehead, ending above the brows; everything else falls around the face.

SOPHIE_ROOT_LIMIT = 127.0  # px from the centre; the rows promise 130
SOPHIE_FIXED = [
    # a 279-px strand hanging down on the left, its 280-px counterpart on the right
    dict(root=(-81, 31), tip=(-135.72, 304.58), direction="right", dye=22),
    dict(root=(80.25, 31), tip=(103.96, 309.99), direction="left", dye=22),
    # the one pink strand, a lock framing the left of her face
    dict(root=(-31.2, -28.1), tip=(-153.87, 222.49), direction="right", dye=1),
    # from the crown across the top of the head
    dict(root=(-6, -73.1), tip=(144.99, -48.87), direction="left", dye=22),
]
SOPHIE_ROWS, SOPHIE_LEFT = 98, 54
SOPHIE_MIN, SOPHIE_MAX, SOPHIE_MEAN = 152.1, 280.0, 248.2
SOPHIE_HAIRLINE = [(0, -30), (54, -24), (97, -14), (128, 3), (146, 30), (200, 30)]
STRAND_HALF_WIDTH = 9.0  # half the thickness of a strand picture near its middle
RAY = 400.0  # how far a strand is followed when its fall is chosen, past any length


def sophie_hairline(x):
    """y of the hairline at x (the artwork's scalp edge)."""
    ax = abs(x)
    for (x0, y0), (x1, y1) in zip(SOPHIE_HAIRLINE, SOPHIE_HAIRLINE[1:]):
        if ax <= x1:
            return y0 + (y1 - y0) * (ax - x0) / (x1 - x0)
    return SOPHIE_HAIRLINE[-1][1]


def sophie_on_scalp(p):
    x, y = p
    if dist(p, CENTER) > SOPHIE_ROOT_LIMIT:
        return False
    if y < sophie_hairline(x) - 6:
        return True
    # roots down the temples, beside the brows, so the hair frames the face
    return abs(x) >= 92 and y <= 4


def sophie_face(p, fringe):
    """Whether p lies on the parts of the face no strand may cover: brows and eyes, mouth
    and chin, neck; and, for all but the fringe, the forehead."""
    x, y = p
    m = STRAND_HALF_WIDTH
    if abs(x) < 80 + m and 12 - m < y < 100 + m:
        return True  # brows and eyes
    if (x / (78.0 + m)) ** 2 + ((y - 125.0) / (48.0 + m)) ** 2 < 1:
        return True  # mouth and chin
    if abs(x) < 40 + m and 150 < y < 250:
        return True  # neck and collar
    if not fringe and abs(x) < 76 + m and sophie_hairline(x) + 8 < y <= 12 - m:
        return True  # forehead
    return False


def covers_face(root, angle, length, fringe):
    """How much of the strand lies over the face, in 3-px steps (the root end excluded)."""
    steps = max(2, int(length / 3))
    return sum(1 for k in range(2, steps + 1) if sophie_face(polar(root, length * k / steps, angle), fringe))


def crosses_face(root, angle, length, fringe):
    """Whether any of the strand (the root end excluded) lies over the face."""
    r = angle / DEG
    dx, dy = math.cos(r), math.sin(r)
    d = 6.0
    while d <= length:
        if sophie_face((root[0] + dx * d, root[1] + dy * d), fringe):
            return True
        d += 3.0
    return sophie_face((root[0] + dx * length, root[1] + dy * length), fringe)


def turn_clear(root, angle, length, fringe, step, limit):
    """The first angle from `angle`, turning by `step` degrees, that leaves the face clear;
    `limit` degrees at most."""
    a = angle
    for _ in range(int(limit / abs(step)) + 1):
        if not crosses_face(root, a, length, fringe):
            return a
        a += step
    return None


SOPHIE_SHORT = 19  # roots where no strand can fall: their strands are the short fringe
MAX_LEAN = 30.0  # degrees from hanging straight down that still reads as falling


def sophie_can_fall(p):
    """Whether a strand at p can fall on some side, no further than MAX_LEAN from straight
    down, and leave the face clear. Roots on the middle of the head, behind the forehead,
    cannot: every long strand from there would cross the face or stick out sideways."""
    return any(turn_clear(p, 90.0 - side * 3.0, RAY, False, -side * 0.5, MAX_LEAN - 3.0) is not None
               for side in (-1.0, 1.0))


FRINGE_SPLIT = -72.0  # x where the fringe (sweeping right) meets the bangs (falling left)
FRINGE_REACH = 158.0  # px from the middle the fringe and bangs may reach sideways


def sophie_short_strand(p, length, spread=0.0):
    """The angle of the short strand at p, or None where none fits: the fringe (right of
    FRINGE_SPLIT) sweeps across the forehead and down past the right temple, the bangs
    down past the left one; each as close above the brow as it may pass, less `spread`
    degrees, and ending no further out than FRINGE_REACH."""
    side = 1.0 if p[0] >= FRINGE_SPLIT else -1.0
    start = 90.0 - side * 30.0
    a = turn_clear(p, start, length, True, -side, 80)
    if a is None:
        return None
    a -= side * spread
    tip = polar(p, length, a)
    if abs(tip[0]) > FRINGE_REACH or covers_face(p, a, length, True):
        return None
    return a


def sophie_can_be_short(p):
    return sophie_short_strand(p, 160.0) is not None


def sophie_fall_angle(p, side):
    """The steepest angle at which a strand at p falls on `side` (-1 left, 1 right) with
    its whole ray clear of the face: it then hugs the face, and neighbours lie parallel
    whatever their lengths."""
    start = 90.0 - side * 3.0  # pointing a little outwards
    return turn_clear(p, start, RAY, False, -side * 1.0, 80)


def sophie_lean(p, side):
    """Degrees from straight down of that fall; large where the strand cannot fall so."""
    a = sophie_fall_angle(p, side)
    return 999.0 if a is None else abs(a - 90.0)


def sophie_strand(rng, p, left):
    """Angle, length and kind of the strand rooted at p."""
    x, y = p
    if not sophie_can_fall(p):
        for _ in range(50):
            length = rng.uniform(154.0, 170.0)
            a = sophie_short_strand(p, length, rng.uniform(0.0, 8.0))
            if a is not None:
                break
        else:
            a, length = sophie_short_strand(p, 160.0), 160.0
        return a, length, ("fringe" if x >= FRINGE_SPLIT else "bang")
    # The rest falls around the face, hugging it, and a little further out near the
    # middle, where the hair lifts off the parting.
    length = rng.uniform(252.0, 280.0)
    side = -1.0 if left else 1.0
    u = min(1.0, abs(x) / 110.0)
    a = sophie_fall_angle(p, side)
    if a is None:
        a = 90.0 - side * 80.0
    # Near the rim the hair stands out a little, so it covers the sides of the head.
    rim = min(1.0, max(0.0, (dist(p, CENTER) - 95.0) / 30.0))
    a -= side * (2.0 + 4.0 * (1 - u) + 6.0 * rim + rng.uniform(-1.0, 1.0))
    return a, length, "fall"


def sophie_outline_roots(fixed):
    """Roots along the rim of the scalp and the front hairline, so the hair has a clean
    edge; blue noise fills in between."""
    pts = []
    for k in range(27):
        t = math.radians(-214.0 + 248.0 * k / 26)
        pts.append((CENTER[0] + 124.0 * math.cos(t), CENTER[1] + 124.0 * math.sin(t)))
    for k in range(9):
        x = -88.0 + 176.0 * k / 8
        pts.append((x, sophie_hairline(x) - 7.0))
    return [p for p in pts if sophie_root_ok(p) and min(dist(p, q) for q in fixed) > 12.0]


def sophie_root_ok(p):
    return sophie_on_scalp(p) and (sophie_can_fall(p) or sophie_can_be_short(p))


def make_sophie(seed=20240611):
    rng = random.Random(seed)
    fixed_roots = [r["root"] for r in SOPHIE_FIXED]
    for r in fixed_roots:
        assert dist(r, CENTER) < 130
    outline = sophie_outline_roots(fixed_roots)
    bounds = (-130, -200, 130, 31)
    n_short = SOPHIE_SHORT - sum(1 for p in outline if not sophie_can_fall(p))
    short = mitchell(rng, n_short, fixed_roots + outline, sophie_on_scalp, bounds,
                     costly=lambda p: sophie_root_ok(p) and not sophie_can_fall(p))
    # Exactly the wanted number of strands points left: the bangs and the strands that
    # fall to the left, each on the side where it falls steepest (the parting is where
    # that changes); the fringe goes right. So the falling roots are laid out by side.
    n_left = SOPHIE_ROWS - SOPHIE_LEFT  # strands pointing left are the "right" pictures
    fixed_left = sum(1 for r in SOPHIE_FIXED if r["direction"] == "right")

    def falls_left(p):
        lean_left, lean_right = sophie_lean(p, -1.0), sophie_lean(p, 1.0)
        return lean_left < lean_right or (lean_left == lean_right and p[0] < 0)

    placed = outline + short
    n_bangs = sum(1 for p in placed if not sophie_can_fall(p) and p[0] < FRINGE_SPLIT)
    n_fall_left = n_left - fixed_left - n_bangs - sum(1 for p in placed if sophie_can_fall(p) and falls_left(p))
    lefts = mitchell(rng, n_fall_left, fixed_roots + placed, sophie_on_scalp, bounds,
                     costly=lambda p: sophie_can_fall(p) and falls_left(p))
    placed += lefts
    rights = mitchell(rng, SOPHIE_ROWS - len(SOPHIE_FIXED) - len(placed), fixed_roots + placed, sophie_on_scalp,
                      bounds, costly=lambda p: sophie_can_fall(p) and not falls_left(p))
    roots = [(r2(x), r2(y)) for x, y in placed + rights]
    goes_left = {p: falls_left(p) for p in roots if sophie_can_fall(p)}
    assert sum(goes_left.values()) + n_bangs + fixed_left == n_left

    strands = []
    for p in roots:
        left = goes_left[p] if p in goes_left else p[0] < FRINGE_SPLIT
        angle, length, kind = sophie_strand(rng, p, left)
        strands.append(dict(root=p, angle=angle, length=length, kind=kind, left=left))

    # The shortest fringe strand gets the minimum; then all others shift together (the
    # falling ones more) until the mean comes out right.
    fringe_idx = [i for i, s in enumerate(strands) if s["kind"] == "fringe"]
    shortest = min(fringe_idx, key=lambda i: strands[i]["length"])
    strands[shortest]["length"] = SOPHIE_MIN
    fixed_sum = sum(dist(r["root"], r["tip"]) for r in SOPHIE_FIXED)
    free = [i for i in range(len(strands)) if i != shortest]
    target_free = (SOPHIE_MEAN * SOPHIE_ROWS - fixed_sum - SOPHIE_MIN) / len(free)
    lens = solve_mean([strands[i]["length"] for i in free],
                      [1.0 if strands[i]["kind"] == "fall" else 0.3 for i in free],
                      SOPHIE_MIN + 0.3, SOPHIE_MAX - 0.02, target_free)
    for i, l in zip(free, lens):
        strands[i]["length"] = l
    # A longer strand may now reach the face: turn it out once more.
    for s in strands:
        side = -1.0 if s["left"] else 1.0
        if s["kind"] != "fall":
            a = s["angle"] if covers_face(s["root"], s["angle"], s["length"], True) == 0 else \
                sophie_short_strand(s["root"], s["length"])
        else:
            a = turn_clear(s["root"], s["angle"], s["length"], False, -side, 60)
        if a is not None:
            s["angle"] = a
        s["angle"] = max(s["angle"], 91.0) if s["left"] else min(s["angle"], 89.0)

    rows = []
    for s in strands:
        tip = polar(s["root"], s["length"], s["angle"])
        tip = (r2(tip[0]), r2(tip[1]))
        direction = "left" if -90 < line_angle(s["root"], tip) < 90 else "right"
        rows.append(dict(root=s["root"], tip=tip, direction=direction, dye=22, kind=s["kind"]))

    # Two lighter strands where they catch the eye: long ones falling on the right.
    lit = sorted((i for i, r in enumerate(rows) if r["kind"] == "fall" and not strands[i]["left"]
                  and r["root"][1] < -90 and r["root"][0] > 10),
                 key=lambda i: rows[i]["root"][0])
    for i in (lit[len(lit) // 3], lit[2 * len(lit) // 3]):
        rows[i]["dye"] = 23

    # Nudge one falling strand so the mean, measured on the rounded rows, is dead on.
    all_rows = place_fixed(rows, SOPHIE_FIXED, rng)
    for _ in range(5):
        total = sum(dist(r["root"], r["tip"]) for r in all_rows)
        err = SOPHIE_MEAN * SOPHIE_ROWS - total
        if abs(err) < 0.05:
            break
        j = max((i for i, r in enumerate(all_rows) if not r.get("fixed") and r.get("kind") == "fall"
                 and dist(r["root"], r["tip"]) < SOPHIE_MAX - 5),
                key=lambda i: -abs(dist(all_rows[i]["root"], all_rows[i]["tip"]) - 250))
        r = all_rows[j]
        l = dist(r["root"], r["tip"]) + err
        tip = polar(r["root"], l, line_angle(r["root"], r["tip"]))
        r["tip"] = (r2(tip[0]), r2(tip[1]))
    return [dict(r, style="") for r in all_rows]


def place_fixed(rows, fixed, rng):
    """The hand-placed rows go among the generated ones, each next to its nearest root."""
    out = list(rows)
    for f in fixed:
        near = min(range(len(out)), key=lambda i: dist(out[i]["root"], f["root"]))
        out.insert(near + 1, dict(f, fixed=True))
    return out



# --------------------------------------------------------------------------------------
# Pug
# --------------------------------------------------------------------------------------
#
# His head in head space (the client artwork): outline 238 above the origin, +-188 wide,
# chin at 150; black ears over the top corners; the black mask from y -64 at the sides
# (dipping to -22 in the middle) down to 140, eyes x +-40..108 and y -38..19, nose and
# mouth in the middle below. The fur is a tousled cap of tufts on top of the head, combed
# out from the middle, and a ruff around the sides from the ears down to the jowls, so
# his eyes, wrinkles and muzzle stay clear.

PUG_ROOT_LIMIT = 184.0  # px from the centre; the rows promise 186
PUG_FIXED = [
    dict(root=(10.4, 115), tip=(19.99, 168.03), direction="left"),      # under the chin
    dict(root=(4, -74.7), tip=(108.45, -116.48), direction="right"),    # a cowlick on the forehead
]
PUG_ROWS, PUG_LEFT = 84, 36
PUG_TUFT = 112.5  # three quarters of the longest a tuft may grow
PUG_TOP = -244.0  # highest a tuft's tip may reach: the top of the stage
PUG_SIDE = 248.0  # furthest out a tuft's tip may reach: the palettes begin there
# The ruff: rows of roots around the rim, between these angles (true degrees clockwise
# from +x about the centre, for the right side; the left side mirrors them).
PUG_RUFF = [(180.0, -50.0, 26.0, 12), (160.0, -40.0, 18.0, 8)]
PUG_CAP_BELOW = -128.0  # the cap's roots stay above the wrinkles of the forehead


def pug_on_cap(p):
    x, y = p
    if dist(p, CENTER) > PUG_ROOT_LIMIT or y > PUG_CAP_BELOW:
        return False
    a = math.degrees(math.atan2(y - CENTER[1], abs(x)))
    return a < PUG_RUFF[0][1] - 6.0  # above the ruff


def pug_keep_in(p, length, angle, turn):
    """Turns the tuft by `turn` degrees a step until its tip is on the stage and clear of
    the palettes."""
    for _ in range(120):
        tip = polar(p, length, angle)
        if tip[1] >= PUG_TOP and abs(tip[0]) <= PUG_SIDE:
            break
        angle += turn
    return angle


def pug_direction_preference(angle):
    """The tuft's picture bends towards the vertical: up on top of the head, down below.
    Returns the picture and how clear the choice is (0: pointing straight up, down or
    sideways, where either bend looks right)."""
    a = (angle + 180) % 360 - 180
    up = a < 0
    pointing_right = -90 < a < 90
    # bending counter-clockwise ("right") turns an up-right tuft upwards and a
    # down-left tuft downwards
    direction = "right" if up == pointing_right else "left"
    clarity = min(abs(math.sin(a / DEG * 2)), 1.0)
    return direction, clarity


def make_pug(seed=20240612):
    rng = random.Random(seed)
    fixed_roots = [r["root"] for r in PUG_FIXED]
    for r in fixed_roots:
        assert dist(r, CENTER) < 186
    tufts = []  # (root, angle, length)

    # The ruff: each tuft points out from the head and is combed down a little, more on
    # the jowls; the lower ones are trimmed shorter. Under the chin there is only the one
    # short tuft of the fixed rows.
    for radius, top, bottom, count in PUG_RUFF:
        for k in range(count):
            t = top + (bottom - top) * (k + 0.5 * (radius < 170)) / (count - 1)
            for side in (1.0, -1.0):
                a = math.radians(t)
                p = (side * radius * math.cos(a), CENTER[1] + radius * math.sin(a))
                down = 18.0 + 22.0 * max(0.0, (t - top) / (bottom - top))
                out = t + down + rng.uniform(-6.0, 6.0)
                angle = out if side > 0 else 180.0 - out
                length = PUG_TUFT if t < -10 else PUG_TUFT - 1.3 * (t + 10) + rng.uniform(-5.0, 5.0)
                tufts.append(((r2(p[0]), r2(p[1])), angle, min(PUG_TUFT, length)))

    # The cap: blue noise over the top of the head, each tuft combed out from the middle
    # and up, lying down sideways where it would stand off the stage.
    placed = fixed_roots + [t[0] for t in tufts]
    cap = mitchell(rng, PUG_ROWS - len(PUG_FIXED) - len(tufts), placed, pug_on_cap, (-186, -256, 186, -120))
    for p in cap:
        p = (r2(p[0]), r2(p[1]))
        side = 1.0 if p[0] >= 0 else -1.0
        spread = min(1.0, abs(p[0]) / 120.0)
        out = -70.0 + 45.0 * spread + rng.uniform(-10.0, 10.0)  # from nearly up to out
        angle = out if side > 0 else 180.0 - out
        length = PUG_TUFT if rng.random() < 0.8 else PUG_TUFT - rng.uniform(8.0, 25.0)
        tufts.append((p, angle, length))

    rows = []
    for p, angle, length in tufts:
        # Tufts that would leave the stage lie down towards the side they point to.
        up_right = ((angle + 180) % 360 - 180) > -90
        angle = pug_keep_in(p, length, angle, 1.0 if up_right else -1.0)
        tip = polar(p, length, angle)
        tip = (r2(tip[0]), r2(tip[1]))
        direction, clarity = pug_direction_preference(line_angle(p, tip))
        rows.append(dict(root=p, tip=tip, direction=direction, clarity=clarity, style=""))

    # Where the bend is a toss-up, flip the least clear tufts until the split is right.
    want_left = PUG_LEFT - sum(1 for f in PUG_FIXED if f["direction"] == "left")
    have_left = sum(1 for r in rows if r["direction"] == "left")
    flip_from = "left" if have_left > want_left else "right"
    flip_to = "right" if flip_from == "left" else "left"
    for r in sorted((r for r in rows if r["direction"] == flip_from), key=lambda r: r["clarity"]):
        if sum(1 for x in rows if x["direction"] == "left") == want_left:
            break
        r["direction"] = flip_to
    return [dict(r, style="") for r in place_fixed(rows, PUG_FIXED, rng)]


# --------------------------------------------------------------------------------------
# Output
# --------------------------------------------------------------------------------------

def num(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def emit(name, rows, with_dye, comment):
    lines = ["// %s" % comment, "inline const std::vector<HairStyleRow> %s = {" % name]
    for r in rows:
        fields = [num(r["root"][0]), num(r["root"][1]), num(r["tip"][0]), num(r["tip"][1]),
                  '""', '"%s"' % r["direction"]]
        # a row without a dye says so, rather than leaving the field to a default
        fields.append(str(r["dye"]) if with_dye else "std::nullopt")
        lines.append("    {%s}," % ", ".join(fields))
    lines.append("};")
    return "\n".join(lines)


def render():
    sophie, pug = make_sophie(), make_pug()
    parts = [
        "// Made by tools/hairstyles/generate.py; edit the generator, not this file.",
        "// Rows: root x, root y, tip x, tip y (head space, px), style, direction[, dye].",
        "",
        emit("SOPHIE_HAIR_STYLE", sophie, True, "Sophie: long hair falling around her face, a fringe swept right, 98 strands."),
        "",
        emit("PUG_HAIR_STYLE", pug, False, "Pug: a cap of fur tufts and a ruff around the face, 84 tufts."),
        "",
    ]
    return "\n".join(parts)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare with the committed file")
    ap.add_argument("--output", default=OUTPUT)
    args = ap.parse_args()
    text = render()
    if args.check:
        with open(args.output) as f:
            if f.read() != text:
                print("%s is out of date" % args.output, file=sys.stderr)
                return 1
        return 0
    with open(args.output, "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
