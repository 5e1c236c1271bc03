#!/usr/bin/env python3
"""Draws the two generated hairstyles over a stand-in head, for looking at the layout.

    python3 tools/hairstyles/preview.py out.svg && rsvg-convert out.svg -o out.png

Strands are drawn in depth order (the game's depth pass: distance from the root to where
its ray leaves the face circle), each bent a little the way its "left"/"right" picture
bends, tapering from root to tip. Prints the figures of each table.
"""
import math
import sys

import generate as g

COLORS = {22: "#F2DA91", 23: "#FFE362", 1: "#de60d6", None: "#754c1a"}


def depth(root, angle, radius):
    far = g.polar(root, 400, angle)
    dx, dy = far[0] - root[0], far[1] - root[1]
    fx, fy = root[0] - g.CENTER[0], root[1] - g.CENTER[1]
    a = dx * dx + dy * dy
    b = 2 * (dx * fx + dy * fy)
    c = fx * fx + fy * fy - radius * radius
    t = (-b + math.sqrt(b * b - 4 * a * c)) / (2 * a)
    return round(400 * t)


def strand_svg(r, color, width):
    (x0, y0), (x1, y1) = r["root"], r["tip"]
    length = math.hypot(x1 - x0, y1 - y0)
    if length == 0:
        return ""
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    # "left" pictures bend towards the clip's +y (clockwise), "right" ones the other way
    sign = 1 if r["direction"] == "left" else -1
    nx, ny = -uy, ux
    side_a, side_b = [], []
    for i in range(21):
        t = i / 20
        off = sign * 0.1 * length * 4 * t * (1 - t) * (0.6 + 0.4 * t)
        w = width * (0.45 + 1.6 * t) * (1 - t) if t > 0.05 else width * 0.45
        cx, cy = x0 + ux * length * t + nx * off, y0 + uy * length * t + ny * off
        side_a.append((cx + nx * w / 2, cy + ny * w / 2))
        side_b.append((cx - nx * w / 2, cy - ny * w / 2))
    pts = side_a + side_b[::-1]
    d = "M" + " L".join("%.1f,%.1f" % q for q in pts) + " Z"
    return '<path d="%s" fill="%s" stroke="#5A3A31" stroke-width="0.5" stroke-opacity="0.45"/>' % (d, color)


def head(kind):
    if kind == "sophie":
        return ('<ellipse cx="0" cy="-20" rx="128" ry="150" fill="#FFD9C2" stroke="#5A3A31" stroke-width="2"/>'
                '<path d="M-95,40 Q-70,135 0,140 Q70,135 95,40" fill="#FFD9C2" stroke="#5A3A31" stroke-width="2"/>'
                '<rect x="-30" y="130" width="60" height="70" fill="#FFD9C2"/>'
                '<path d="M-160,260 Q-120,190 -30,190 L30,190 Q120,190 160,260 L160,340 L-160,340 Z" fill="#FF8FB8"/>'
                '<circle cx="-38" cy="28" r="15" fill="white" stroke="#5A3A31" stroke-width="2"/>'
                '<circle cx="38" cy="28" r="15" fill="white" stroke="#5A3A31" stroke-width="2"/>'
                '<circle cx="-36" cy="30" r="8" fill="#3B6FD8"/><circle cx="40" cy="30" r="8" fill="#3B6FD8"/>'
                '<path d="M-18,88 Q0,102 18,88" stroke="#E4607A" stroke-width="5" fill="none"/>')
    return ('<circle cx="0" cy="-70" r="200" fill="#E8C9A0" stroke="#5A3A31" stroke-width="2"/>'
            '<ellipse cx="0" cy="40" rx="95" ry="70" fill="#3A2E2A"/>'
            '<circle cx="-70" cy="-20" r="26" fill="#3A2E2A"/><circle cx="70" cy="-20" r="26" fill="#3A2E2A"/>'
            '<circle cx="-64" cy="-26" r="7" fill="white"/><circle cx="76" cy="-26" r="7" fill="white"/>'
            '<ellipse cx="0" cy="75" rx="16" ry="12" fill="#FF8FA3"/>')


def picture(kind, rows, radius):
    parts = [head(kind)]
    if kind == "sophie":
        # the scalp above the hairline, as the head artwork paints it under the strands
        pts = [(x, g.sophie_hairline(x)) for x in range(-81, 82, 6)]
        d = "M-128,-70 A128,128 0 0,1 128,-70 L96,31 " + " ".join("L%d,%.1f" % q for q in reversed(pts)) + " L-96,31 Z"
        parts.append('<path d="%s" fill="#E3C576"/>' % d)
    parts.append('<circle cx="0" cy="-70" r="%d" fill="none" stroke="#888" stroke-dasharray="4 4"/>' % radius)
    order = sorted(rows, key=lambda r: depth(r["root"], g.line_angle(r["root"], r["tip"]), radius))
    width = 13 if kind == "sophie" else 14
    for r in order:
        parts.append(strand_svg(r, COLORS[r.get("dye")], width))
    for r in rows:
        parts.append('<circle cx="%.1f" cy="%.1f" r="1.5" fill="#c00"/>' % r["root"])
    return "\n".join(parts)


def stats(name, rows):
    lens = [g.dist(r["root"], r["tip"]) for r in rows]
    left = sum(1 for r in rows if r["direction"] == "left")
    roots = max(g.dist(r["root"], g.CENTER) for r in rows)
    print("%s: %d rows, %d left, %d right, length %.1f..%.1f mean %.2f, roots within %.1f"
          % (name, len(rows), left, len(rows) - left, min(lens), max(lens), sum(lens) / len(lens), roots))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "hairstyles.svg"
    sophie, pug = g.make_sophie(), g.make_pug()
    stats("Sophie", sophie)
    stats("Pug", pug)
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="640" viewBox="0 0 1200 640">',
           '<rect width="1200" height="640" fill="#CFEFE6"/>',
           '<g transform="translate(300,290) scale(0.78)">', picture("sophie", sophie, 160), '</g>',
           '<g transform="translate(900,330) scale(0.78)">', picture("pug", pug, 200), '</g>',
           '</svg>']
    with open(out, "w") as f:
        f.write("\n".join(svg))


if __name__ == "__main__":
    main()
