#!/usr/bin/env python3
"""Lays out the two starting hairstyles and writes them as C++ rows.

    python3 tools/hairstyles/generate.py            # writes src/game/TuningTables.inc
    python3 tools/hairstyles/generate.py --check    # fails if the committed file differs

Everything is in head space: x to the right, y down, the head circle centred at (0, -70)
with radius 160 (Sophie) or 200 (Pug). Angles are the game's degrees (radians x 57.29),
clockwise from +x, so a strand hanging straight down is at about 90.

Sophie: long blonde hair falling from a side parting a little left of the middle. Roots
cover the scalp above the hairline; strands fall away from the parting, the front ones
sweep sideways over the forehead as a fringe, the side ones hang past the shoulders and
frame the face. Pug: short fur tufts around the top of the head, radiating from a whorl on
the crown, the ones on the cheeks and under the chin trimmed shorter.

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


def mitchell(rng, count, fixed, inside, bounds, candidates=40):
    """Blue-noise points: each new point is the best of `candidates` random tries, the one
    farthest from the points so far. `inside(p)` says whether a point may be used."""
    pts = list(fixed)
    out = []
    (x0, y0, x1, y1) = bounds
    while len(out) < count:
        best, best_d = None, -1.0
        tries = 0
        while tries < candidates:
            p = (rng.uniform(x0, x1), rng.uniform(y0, y1))
            if not inside(p):
                continue
            tries += 1
            d = min((dist(p, q) for q in pts), default=1e9)
            if d > best_d:
                best, best_d = p, d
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

SOPHIE_ROOT_LIMIT = 128.0  # px from the centre; the rows promise 130
SOPHIE_FIXED = [
    # a 279-px strand hanging down on the left, its 280-px counterpart on the right
    dict(root=(-81, 31), tip=(-135.72, 304.58), direction="right", dye=22),
    dict(root=(80.25, 31), tip=(103.96, 309.99), direction="left", dye=22),
    # the one pink strand
    dict(root=(-31.2, -28.1), tip=(-153.87, 222.49), direction="right", dye=1),
    # from the crown across the top of the head
    dict(root=(-6, -73.1), tip=(144.99, -48.87), direction="left", dye=22),
]
SOPHIE_ROWS, SOPHIE_LEFT = 98, 54
SOPHIE_MIN, SOPHIE_MAX, SOPHIE_MEAN = 152.1, 280.0, 248.2
MAX_SWING = 10.0  # degrees a strand may turn out of its natural fall to clear the face


def sophie_hairline(x):
    """y of the hairline (the top of the forehead and the temples) for |x| <= 81."""
    u = min(1.0, abs(x) / 81.0)
    return -42.0 + 73.0 * u ** 1.6


def sophie_on_scalp(p):
    x, y = p
    if dist(p, CENTER) > SOPHIE_ROOT_LIMIT:
        return False
    if abs(x) <= 81 and y > sophie_hairline(x) - 4:
        return False
    # no roots low on the cheeks below the temples
    return y <= 31


def sophie_parting_x(y, offset):
    # The parting runs from the front hairline back over the top, leaning slightly right.
    return offset + (y + 44.0) * -0.06


def sophie_face(p, fringe=False):
    """Whether p lies on the face (or the neck), which strands must not hang across. The
    fringe may cover the top of the forehead."""
    x, y = p
    line = sophie_hairline(x) if abs(x) <= 81 else 31.0
    if fringe:
        line += 30.0
    if y <= line:
        return False
    if (x / 90.0) ** 2 + ((y - 45.0) / 105.0) ** 2 < 1:
        return True
    return abs(x) < 45 and 140 < y < 420


def covers_face(root, angle, length, fringe):
    """How much of the strand lies over the face, in 3-px steps (the root end excluded)."""
    steps = int(length / 3)
    hits = 0
    for k in range(2, steps + 1):
        if sophie_face(polar(root, length * k / steps, angle), fringe):
            hits += 1
    return hits


def sophie_ideal(rng, p, left, parting):
    """Where the strand at p would fall if nothing were in the way: its angle, base length
    and whether it belongs to the fringe."""
    x, y = p
    px = sophie_parting_x(y, parting)
    # how far across its side of the head the root sits: 0 at the parting, 1 at the rim
    if left:
        u = (px - x) / max(1.0, px + SOPHIE_ROOT_LIMIT)
    else:
        u = (x - px) / max(1.0, SOPHIE_ROOT_LIMIT - px)
    u = min(1.0, max(0.0, u))
    low = min(1.0, max(0.0, (y + 200.0) / 230.0))  # 0 at the top, 1 at the temples
    # High strands near the parting lie across the top of the head before they fall;
    # strands at the sides of the head simply hang.
    steep = 46.0 + 36.0 * u ** 0.8 + 6.0 * low + rng.uniform(-3.0, 3.0)
    front = y > -105 and u < 0.5 and x > -60
    fringe = front and not left
    if fringe:
        # The side-swept fringe: across the top of the forehead, shorter.
        steep = 26.0 + 34.0 * u + rng.uniform(-4, 4)
        length = 158.0 + 25.0 * u + rng.uniform(-6, 6)
    else:
        length = 282.0 - 28.0 * rng.random() ** 1.5 - 22.0 * (1 - low) * (1 - u)
        if front:
            length -= 25.0
    steep = min(steep, 86.5)
    angle = 180.0 - min(86.5, steep + 3.0) if left else steep
    return angle, length, fringe


def sophie_clear_angle(p, angle, length, left, fringe):
    """The angle nearest the ideal one (turning outwards, away from the face) at which the
    strand leaves the face clear."""
    best, best_hits = angle, None
    step = 1.0 if left else -1.0
    a = angle
    for _ in range(90):
        hits = covers_face(p, a, length, fringe)
        if best_hits is None or hits < best_hits:
            best, best_hits = a, hits
        if hits == 0:
            return a
        a += step
        if not (-5.0 < a < 185.0):
            break
    return best


def make_sophie(seed=20240611):
    rng = random.Random(seed)
    fixed_roots = [r["root"] for r in SOPHIE_FIXED]
    for r in fixed_roots:
        assert dist(r, CENTER) < 130
    roots = mitchell(rng, SOPHIE_ROWS - len(SOPHIE_FIXED), fixed_roots, sophie_on_scalp,
                     (-130, -200, 130, 31))
    roots = [(r2(x), r2(y)) for x, y in roots]

    # Put the parting where exactly the wanted number of strands falls to the left.
    n_left = SOPHIE_ROWS - SOPHIE_LEFT  # strands pointing left are the "right" pictures
    offsets = sorted(x - sophie_parting_x(y, 0.0) for x, y in roots)
    fixed_left = sum(1 for r in SOPHIE_FIXED if r["direction"] == "right")
    k = n_left - fixed_left
    parting = (offsets[k - 1] + offsets[k]) / 2
    assert offsets[k - 1] < parting < offsets[k]

    strands = []
    for p in roots:
        left = p[0] < sophie_parting_x(p[1], parting)
        angle, length, fringe = sophie_ideal(rng, p, left, parting)
        layer = False
        if not fringe:
            # A strand that would have to swing far out to pass the face is cut as a
            # shorter layer ending beside the cheek instead.
            while length > 175 and abs(sophie_clear_angle(p, angle, length, left, False) - angle) > MAX_SWING:
                length -= 5.0
                layer = True
        strands.append(dict(root=p, ideal=angle, length=length, fringe=fringe, left=left, layer=layer))

    # Lengths first: the shortest fringe strand gets the minimum, then all free strands
    # shift together (long ones more than fringe ones) until the mean comes out right.
    fringe_idx = [i for i, s in enumerate(strands) if s["fringe"]]
    shortest = min(fringe_idx, key=lambda i: strands[i]["length"])
    strands[shortest]["length"] = SOPHIE_MIN
    fixed_sum = sum(dist(r["root"], r["tip"]) for r in SOPHIE_FIXED)
    free = [i for i in range(len(strands)) if i != shortest]
    target_free = (SOPHIE_MEAN * SOPHIE_ROWS - fixed_sum - SOPHIE_MIN) / len(free)
    lens = solve_mean([strands[i]["length"] for i in free],
                      [0.3 if strands[i]["fringe"] or strands[i]["layer"] else 1.0 for i in free],
                      SOPHIE_MIN + 0.2, SOPHIE_MAX - 0.01, target_free)
    for i, l in zip(free, lens):
        strands[i]["length"] = l
    # Then the angles, turned out of the face where they would hang across it.
    for s in strands:
        s["angle"] = sophie_clear_angle(s["root"], s["ideal"], s["length"], s["left"], s["fringe"])
        if s["left"]:
            s["angle"] = max(s["angle"], 91.0)
        else:
            s["angle"] = min(s["angle"], 89.0)

    rows = []
    for s in strands:
        tip = polar(s["root"], s["length"], s["angle"])
        tip = (r2(tip[0]), r2(tip[1]))
        direction = "left" if -90 < line_angle(s["root"], tip) < 90 else "right"
        rows.append(dict(root=s["root"], tip=tip, direction=direction, dye=22, fringe=s["fringe"]))

    # Two lighter strands where they catch the eye: long ones on the right, drawn on top.
    lit = sorted((i for i, r in enumerate(rows) if r["direction"] == "left" and not r["fringe"]
                  and r["root"][1] < -60 and r["root"][0] > 10),
                 key=lambda i: rows[i]["root"][0])
    for i in (lit[len(lit) // 3], lit[2 * len(lit) // 3]):
        rows[i]["dye"] = 23

    # Nudge one free strand so the mean, measured on the rounded rows, is dead on.
    all_rows = place_fixed(rows, SOPHIE_FIXED, rng)
    for _ in range(5):
        total = sum(dist(r["root"], r["tip"]) for r in all_rows)
        err = SOPHIE_MEAN * SOPHIE_ROWS - total
        if abs(err) < 0.05:
            break
        j = max((i for i, r in enumerate(all_rows) if not r.get("fixed")
                 and dist(r["root"], r["tip"]) < SOPHIE_MAX - 5 and not r.get("fringe")),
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

PUG_ROOT_LIMIT = 184.0  # px from the centre; the rows promise 186
PUG_FIXED = [
    dict(root=(10.4, 115), tip=(19.99, 168.03), direction="left"),      # under the chin
    dict(root=(4, -74.7), tip=(108.45, -116.48), direction="right"),    # on the crown
]
PUG_ROWS, PUG_LEFT = 84, 36
PUG_TUFT = 112.5  # three quarters of the longest a tuft may grow
PUG_SHORTEST = 54.0
WHORL = (4.0, -74.7)
PUG_TOP = -300.0  # highest a tuft's tip may reach, so the fur stays on the stage


def pug_on_head(p):
    x, y = p
    r = dist(p, CENTER)
    if r > PUG_ROOT_LIMIT:
        return False
    a = math.atan2(y - CENTER[1], x - CENTER[0]) * 180 / math.pi  # true degrees, for masks
    if a < -15 or a > 195:
        # the top half of the head: anywhere but the middle of the forehead's lower part
        return r > 35 or y < -100
    if 72 < a < 108:
        # under the chin: only the rim
        return r > 176
    if 30 < a < 150:
        return False  # the jaw beside the muzzle stays bare
    # cheeks: the very rim only, clear of the eyes and the muzzle
    return r > 170


def pug_tuft(rng, p):
    r = dist(p, CENTER)
    radial = line_angle(WHORL, p)
    # Fur is combed down from the top of the head: outwards near the whorl, lying along
    # the head further out, with a clockwise twist out of the whorl itself.
    out = min(1.0, dist(p, WHORL) / 170.0)
    side = 1.0 if p[0] >= WHORL[0] else -1.0
    down = side * 55.0 * out ** 0.8 * min(1.0, abs(p[0] - WHORL[0]) / 40.0)
    if p[1] > CENTER[1] + 40:
        down *= 0.45  # cheek fur sticks out sideways rather than hanging over the mask
    swirl = 40.0 * math.exp(-dist(p, WHORL) / 50.0)
    angle = radial + down + swirl + rng.uniform(-7, 7)
    below = p[1] - CENTER[1]
    if below > 20:
        # cheeks and chin: trimmed, pointing outwards and down
        length = PUG_TUFT - min(55.0, 0.5 * below) + rng.uniform(-6, 6)
    elif r < 90 and rng.random() < 0.25:
        length = PUG_TUFT - rng.uniform(10, 35)  # a few shorter ones on the forehead
    else:
        length = PUG_TUFT
    return angle, min(PUG_TUFT, max(PUG_SHORTEST, length))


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
    roots = mitchell(rng, PUG_ROWS - len(PUG_FIXED), fixed_roots, pug_on_head, (-186, -256, 186, 116))
    rows = []
    for p in roots:
        p = (r2(p[0]), r2(p[1]))
        angle, length = pug_tuft(rng, p)
        # Tufts on the very top lie down sideways rather than stand up off the stage.
        lean = 1.0 if ((angle + 180) % 360 - 180) > -90 else -1.0
        for _ in range(90):
            if polar(p, length, angle)[1] >= PUG_TOP:
                break
            angle += lean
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
        emit("SOPHIE_HAIR_STYLE", sophie, True, "Sophie: long hair from a side parting, 98 strands."),
        "",
        emit("PUG_HAIR_STYLE", pug, False, "Pug: fur tufts around the top of the head, 84 tufts."),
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
