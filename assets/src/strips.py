"""Writes the SVG sources of the seven sprite strips of vantorre.

Every cell is drawn around its own centre (0, 0) in cell pixels, nose up where
a sprite has a nose. Sprites the game tints (smoke, stars, shields, shots,
debris) are white or light grey; ships and menu sprites carry their colours.
Nothing is pure black: the loader masks black.
"""

import math
import random

from glyphs import path_d, text_polylines, text_width


def svg_doc(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n<defs>\n{defs}</defs>\n{body}</svg>\n')


def cell(index, size, content, per_row=None):
    per_row = per_row or 1 << 30
    cx = (index % per_row) * size + size / 2
    cy = (index // per_row) * size + size / 2
    return f'<g transform="translate({cx},{cy})">\n{content}</g>\n'


def pts(points):
    return " ".join(f"{x:.2f},{y:.2f}" for x, y in points)


def mirror(points):
    """A left half outline (x <= 0) closed by its mirror image, top to bottom."""
    right = [(-x, y) for x, y in reversed(points)]
    return points + right


def radial(gid, stops, cx="50%", cy="50%", r="50%", fx=None, fy=None, units=None):
    f = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
    u = f' gradientUnits="{units}"' if units else ""
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{f}{u}>{s}</radialGradient>\n'


def linear(gid, stops, x1=0, y1=0, x2=1, y2=0):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}'
            f'</linearGradient>\n')


def star_points(n, r_out, r_in, rot=-90.0):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


# ---------------------------------------------------------------- ships ----

OUTLINE = "#161c28"


def poly(points, fill, sw=3, stroke=OUTLINE):
    """An outlined polygon, the ships' basic part."""
    return (f'<polygon points="{pts(points)}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" '
            f'stroke-linejoin="round"/>\n')


def box(x, y, w, h, fill, rx=0, sw=3):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" stroke="{OUTLINE}" '
            f'stroke-width="{sw}"/>\n')


def stroke(points, colour, width, cap="round"):
    return (f'<polyline points="{pts(points)}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="{cap}"/>\n')


def glow(x, y, r, gid):
    # engine glows stay below the overlap test's alpha threshold
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#{gid})" opacity="0.45"/>\n'


def nozzle(x, y, w, h, flame_h, sw=2.5):
    """An engine bell with its hot rim at the bottom."""
    return box(x - w / 2, y, w, h, "#3a3a40", 3, sw) + f'<rect x="{x - w / 2 + 3}" y="{y + h - flame_h}" ' \
        f'width="{w - 6}" height="{flame_h}" fill="#ffa040"/>\n'


def flame_gradient(gid, hot="#ffe0a0", cool="#ff6020"):
    return radial(gid, [(0, hot, 1), (1, cool, 0)])


def ship_player():
    d = ""
    d += linear("pl_hull", [(0, "#8a9ab2", 1), (0.45, "#eef3f8", 1), (1, "#7d8ca4", 1)])
    d += linear("pl_wing", [(0, "#5c6c86", 1), (1, "#c9d3e0", 1)], 0, 1, 0, 0)
    d += radial("pl_canopy", [(0, "#d8fbff", 1), (0.35, "#55c8f0", 1), (1, "#173a78", 1)],
                cx="40%", cy="30%", r="70%")
    d += flame_gradient("pl_flame", "#fff6d0", "#ff6000")
    g = "".join(glow(x, y, r, "pl_flame") for x, y, r in ((-88, 54, 13), (88, 54, 13), (0, 88, 15)))
    wing = [(-22, -34), (-80, 6), (-104, 26), (-104, 46), (-72, 48), (-30, 34)]
    fin = [(-26, 40), (-46, 70), (-44, 84), (-22, 74)]
    for sgn in (-1, 1):
        g += poly([(x * sgn, y) for x, y in wing], "url(#pl_wing)")
        # blue accent along the leading edge
        g += stroke([(-30 * sgn, -20), (-80 * sgn, 12), (-98 * sgn, 28)], "#2f74e0", 5)
        # wing-tip engine pod; its exhaust leaves at (+-88, 32)
        g += box(88 * sgn - 11, -4, 22, 52, "url(#pl_hull)", 8)
        g += box(88 * sgn - 8, 44, 16, 7, "#ff9a30", 2, 2)
        # side gun at (+-60, 0)
        g += box(60 * sgn - 4, -26, 8, 34, "#a9b6c8", 2, 2.5)
        g += f'<rect x="{60 * sgn - 2}" y="-30" width="4" height="6" fill="#ffd070"/>\n'
        g += poly([(x * sgn, y) for x, y in fin], "#4f77c0")
    body = "M0,-118 C10,-100 24,-64 28,-22 L31,42 L22,80 L-22,80 L-31,42 L-28,-22 C-24,-64 -10,-100 0,-118 Z"
    g += (f'<path d="{body}" fill="url(#pl_hull)" stroke="{OUTLINE}" stroke-width="3" '
          f'stroke-linejoin="round"/>\n')
    # the stripe down the spine and panel lines
    g += stroke([(0, -20), (0, 72)], "#2f74e0", 6)
    g += '<path d="M-24,10 L24,10 M-27,44 L27,44" stroke="#6d7b92" stroke-width="2"/>\n'
    g += (f'<ellipse cx="0" cy="-52" rx="12" ry="27" fill="url(#pl_canopy)" stroke="{OUTLINE}" '
          f'stroke-width="2.5"/>\n')
    g += '<ellipse cx="-4" cy="-62" rx="3.5" ry="9" fill="#ffffff" opacity="0.8"/>\n'
    g += box(-14, 78, 28, 8, "#ff9a30", 2, 2)
    return d, g


def ship_raider():
    """Enemy type 1: a crimson interceptor with forward claws."""
    d = ""
    d += linear("e1_hull", [(0, "#5a0e16", 1), (0.5, "#d5404a", 1), (1, "#5a0e16", 1)])
    d += linear("e1_wing", [(0, "#8c1a24", 1), (1, "#e0606a", 1)], 0, 1, 0, 0)
    d += radial("e1_eye", [(0, "#fffbe0", 1), (0.45, "#ffd23c", 1), (1, "#c06010", 1)])
    d += flame_gradient("e1_glow")
    g = glow(-16, 86, 12, "e1_glow") + glow(16, 86, 12, "e1_glow")
    claw = [(-20, -30), (-70, -78), (-96, -92), (-86, -60), (-58, -10), (-84, 28),
            (-104, 62), (-66, 58), (-26, 36)]
    for sgn in (-1, 1):
        g += poly([(x * sgn, y) for x, y in claw], "url(#e1_wing)")
        g += stroke([(-30 * sgn, -30), (-80 * sgn, -80)], "#ff9a40", 4)
        g += stroke([(-40 * sgn, 30), (-90 * sgn, 56)], "#ff9a40", 4)
    g += poly(mirror([(0, -112), (-16, -70), (-24, -20), (-26, 30), (-20, 74), (-8, 82)]), "url(#e1_hull)")
    g += nozzle(-16, 70, 14, 14, 4) + nozzle(16, 70, 14, 14, 4)
    g += '<path d="M0,-96 L0,-64 M-14,6 L14,6 M-18,40 L18,40" stroke="#40080c" stroke-width="2.5"/>\n'
    g += poly(mirror([(0, -62), (-12, -44), (-10, -22), (0, -16)]), "url(#e1_eye)", 2.5)
    return d, g


def ship_warden():
    """Enemy type 2: a shield-heavy violet disc with a teal core."""
    d = ""
    d += radial("e2_disc", [(0, "#c9b2ff", 1), (0.6, "#7650c0", 1), (1, "#3a2272", 1)],
                cx="45%", cy="40%", r="60%")
    d += radial("e2_core", [(0, "#ffffff", 1), (0.35, "#8ffff0", 1), (1, "#149080", 1)])
    d += linear("e2_prong", [(0, "#4a2c8a", 1), (0.5, "#b89cf0", 1), (1, "#4a2c8a", 1)])
    d += flame_gradient("e2_glow", "#c0fff8", "#30e0c8")
    g = glow(0, 92, 16, "e2_glow")
    # three forward prongs
    for px, top, half in ((-44, -96, 11), (0, -116, 12), (44, -96, 11)):
        g += poly([(px - half, -40), (px - half * 0.6, top + 20), (px, top), (px + half * 0.6, top + 20),
                   (px + half, -40)], "url(#e2_prong)")
        g += f'<circle cx="{px}" cy="{top + 22}" r="3.5" fill="#8ffff0"/>\n'
    for sgn in (-1, 1):
        g += poly([(20 * sgn, 70), (48 * sgn, 96), (30 * sgn, 98), (8 * sgn, 84)], "#5a3aa0")
    g += f'<circle cx="0" cy="8" r="82" fill="url(#e2_disc)" stroke="{OUTLINE}" stroke-width="3"/>\n'
    # the panel ring with its lights
    for i in range(12):
        a = math.radians(i * 30 + 15)
        g += stroke([(58 * math.cos(a), 8 + 58 * math.sin(a)), (80 * math.cos(a), 8 + 80 * math.sin(a))],
                    "#2c1858", 2.5, "butt")
    for i in range(6):
        a = math.radians(i * 60)
        g += (f'<circle cx="{69 * math.cos(a):.1f}" cy="{8 + 69 * math.sin(a):.1f}" r="4" fill="#8ffff0" '
              f'stroke="{OUTLINE}" stroke-width="1.5"/>\n')
    g += '<circle cx="0" cy="8" r="54" fill="#4b2d8c" stroke="#39e0c8" stroke-width="4"/>\n'
    g += f'<circle cx="0" cy="8" r="28" fill="url(#e2_core)" stroke="{OUTLINE}" stroke-width="2.5"/>\n'
    g += '<path d="M-40,-22 A54,54 0 0 1 10,-44" fill="none" stroke="#e8dcff" stroke-width="3" opacity="0.7"/>\n'
    return d, g


def ship_bastion():
    """Enemy type 3: a heavy hammerhead cruiser with twin cannons."""
    d = ""
    d += linear("e3_hull", [(0, "#3c4a1e", 1), (0.5, "#a4b65a", 1), (1, "#3c4a1e", 1)])
    d += linear("e3_armour", [(0, "#6e5a2a", 1), (0.5, "#d8b060", 1), (1, "#6e5a2a", 1)])
    d += linear("e3_gun", [(0, "#4a4a40", 1), (0.5, "#b4b2a0", 1), (1, "#4a4a40", 1)])
    d += radial("e3_win", [(0, "#fff2c0", 1), (0.5, "#ffb030", 1), (1, "#b05a10", 1)])
    d += flame_gradient("e3_glow", cool="#ff7020")
    g = "".join(glow(x, 104, 12, "e3_glow") for x in (-30, 0, 30))
    sponson = [(-38, -52), (-88, -30), (-98, 30), (-76, 78), (-38, 80)]
    for sgn in (-1, 1):
        # side sponson, tapering to the rear
        g += poly([(x * sgn, y) for x, y in sponson], "url(#e3_hull)")
        g += (f'<path d="M{-44 * sgn},-20 L{-88 * sgn},-6 M{-44 * sgn},30 L{-92 * sgn},32" stroke="#2e3816" '
              f'stroke-width="2.5"/>\n')
        g += f'<circle cx="{-76 * sgn}" cy="56" r="6" fill="#ff9030" stroke="{OUTLINE}" stroke-width="2"/>\n'
        # twin cannon at the hammerhead's ends
        g += box(80 * sgn - 7, -118, 14, 40, "url(#e3_gun)", 2)
        g += box(80 * sgn - 9, -98, 18, 6, "#5a5848", 0, 1.5)
    # the hammerhead bar across the bow, then the spine
    g += poly(mirror([(-30, -108), (-62, -102), (-100, -86), (-104, -64), (-60, -56), (-30, -50)]),
              "url(#e3_armour)")
    g += '<path d="M-96,-74 L96,-74" stroke="#6a4a18" stroke-width="2.5"/>\n'
    g += poly(mirror([(0, -118), (-22, -106), (-40, -60), (-42, 70), (-32, 100), (-12, 104)]), "url(#e3_hull)")
    g += '<path d="M-40,0 L40,0 M-41,44 L41,44 M0,-104 L0,-70" stroke="#2e3816" stroke-width="2.5"/>\n'
    for y in (-44, -30):
        for x in (-18, 0, 18):
            g += box(x - 5, y, 10, 9, "url(#e3_win)", 2, 1.5)
    # turret amidships
    g += box(-10, -12, 6, 34, "url(#e3_gun)", 0, 2) + box(4, -12, 6, 34, "url(#e3_gun)", 0, 2)
    g += f'<circle cx="0" cy="30" r="19" fill="url(#e3_armour)" stroke="{OUTLINE}" stroke-width="3"/>\n'
    g += '<circle cx="0" cy="30" r="7" fill="#6a4a18"/>\n'
    g += "".join(nozzle(x, 90, 20, 14, 4) for x in (-30, 0, 30))
    return d, g


def ships_svg():
    defs, body = "", ""
    for i, fn in enumerate((ship_player, ship_raider, ship_warden, ship_bastion)):
        d, g = fn()
        defs += d
        body += cell(i, 256, g)
    return svg_doc(1024, 256, body, defs)


# ---------------------------------------------------------------- shots ----

def shots_svg():
    defs = ""
    defs += radial("sh_glow", [(0, "#ffffff", 0.55), (0.6, "#ffffff", 0.2), (1, "#ffffff", 0)])
    defs += radial("sh_body", [(0, "#ffffff", 1), (0.3, "#f4f4f4", 1), (0.75, "#cccccc", 1), (1, "#a6a6a6", 1)])
    defs += linear("sh_dart", [(0, "#9c9c9c", 1), (0.5, "#e8e8e8", 1), (1, "#9c9c9c", 1)])
    body = ""
    # 0: main gun, a long bolt
    g = '<ellipse rx="30" ry="60" fill="url(#sh_glow)"/>\n'
    g += '<ellipse rx="18" ry="50" fill="url(#sh_body)"/>\n'
    g += '<ellipse rx="8" ry="38" fill="#ffffff"/>\n'
    body += cell(0, 128, g)
    # 1: side gun, a slim dart with a bright tip
    g = '<ellipse rx="22" ry="58" fill="url(#sh_glow)"/>\n'
    dart = mirror([(0, -54), (-9, -20), (-11, 18), (-6, 44), (0, 54)])
    g += f'<polygon points="{pts(dart)}" fill="url(#sh_dart)" stroke="#a8a8a8" stroke-width="2"/>\n'
    g += '<path d="M0,-44 L0,40" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>\n'
    g += '<circle cx="0" cy="-30" r="6" fill="#ffffff"/>\n'
    body += cell(1, 128, g)
    # 2: enemy shot, a four-bladed spinner so its turn shows
    g = '<circle r="58" fill="url(#sh_glow)"/>\n'
    blade = "M0,-12 C14,-30 30,-46 44,-44 C30,-30 22,-14 12,0 Z"
    for k in range(4):
        g += (f'<path d="{blade}" transform="rotate({k * 90})" fill="#c8c8c8" stroke="#969696" '
              f'stroke-width="2" stroke-linejoin="round"/>\n')
    g += '<circle r="17" fill="url(#sh_body)" stroke="#b0b0b0" stroke-width="2"/>\n'
    g += '<circle r="8" fill="#ffffff"/>\n'
    body += cell(2, 128, g)
    # 3: heavy enemy shot, a ringed orb
    g = '<circle r="60" fill="url(#sh_glow)"/>\n'
    g += '<circle r="46" fill="none" stroke="#e6e6e6" stroke-width="4" opacity="0.75"/>\n'
    g += '<circle r="34" fill="url(#sh_body)" stroke="#a8a8a8" stroke-width="2"/>\n'
    g += '<circle r="15" fill="#ffffff"/>\n'
    g += '<ellipse cx="-11" cy="-13" rx="8" ry="5" fill="#ffffff" transform="rotate(-35 -11 -13)"/>\n'
    body += cell(3, 128, g)
    return svg_doc(512, 128, body, defs)


# --------------------------------------------------------------- debris ----

def debris_svg(seed=2604):
    rnd = random.Random(seed)
    defs = radial("scorch", [(0, "#707070", 0.6), (1, "#707070", 0)])
    body = ""
    kinds = ["plate", "strut", "shard", "ring", "plate", "fin", "shard", "plate",
             "strut", "ring", "fin", "plate", "shard", "strut", "fin", "plate"]
    for i, kind in enumerate(kinds):
        gid = f"db{i}"
        ang = rnd.uniform(0, 360)
        defs += (f'<linearGradient id="{gid}" gradientTransform="rotate({ang:.0f} 0.5 0.5)">'
                 f'<stop offset="0" stop-color="#f4f4f4"/><stop offset="1" stop-color="#9e9e9e"/>'
                 f'</linearGradient>\n')
        g = f'<g transform="rotate({rnd.uniform(0, 360):.1f})">\n'
        fill = f'fill="url(#{gid})" stroke="#767676" stroke-width="1.6" stroke-linejoin="round"'
        if kind in ("plate", "shard"):
            n = rnd.randint(5, 8) if kind == "plate" else 3 + rnd.randint(0, 1)
            rmin, rmax = (13, 25) if kind == "plate" else (10, 26)
            corners = []
            for k in range(n):
                a = 2 * math.pi * (k + rnd.uniform(-0.3, 0.3)) / n
                r = rnd.uniform(rmin, rmax)
                corners.append((r * math.cos(a), r * math.sin(a)))
            # torn edges: some sides get a jagged notch
            poly = []
            for k, (x1, y1) in enumerate(corners):
                poly.append((x1, y1))
                if rnd.random() < 0.5:
                    x2, y2 = corners[(k + 1) % n]
                    t = rnd.uniform(0.35, 0.65)
                    dent = rnd.uniform(0.15, 0.3)
                    poly.append((x1 + (x2 - x1) * t - (y2 - y1) * dent * 0.3 * (1 if k % 2 else -1) * 0.5,
                                 y1 + (y2 - y1) * t + (x2 - x1) * dent * 0.3 * (1 if k % 2 else -1) * 0.5))
                    poly[-1] = (poly[-1][0] * (1 - dent), poly[-1][1] * (1 - dent))
            g += f'<polygon points="{pts(poly)}" {fill}/>\n'
            # a panel seam and rivets
            y = rnd.uniform(-5, 5)
            defs += f'<clipPath id="c{i}"><polygon points="{pts(poly)}"/></clipPath>\n'
            g += (f'<line x1="-30" y1="{y:.1f}" x2="30" y2="{y + rnd.uniform(-6, 6):.1f}" stroke="#8a8a8a" '
                  f'stroke-width="1.3" clip-path="url(#c{i})"/>\n')
            for _ in range(rnd.randint(1, 3)):
                rx, ry = rnd.uniform(-7, 7), rnd.uniform(-7, 7)
                g += f'<circle cx="{rx:.1f}" cy="{ry:.1f}" r="1.6" fill="#888888"/>\n'
        elif kind == "strut":
            L, W = rnd.uniform(40, 50), rnd.uniform(7, 10)
            bend = rnd.uniform(-25, 25)
            g += f'<rect x="{-L / 2:.1f}" y="{-W / 2:.1f}" width="{L / 2 + 2:.1f}" height="{W:.1f}" {fill}/>\n'
            g += (f'<rect x="0" y="{-W / 2:.1f}" width="{L / 2:.1f}" height="{W:.1f}" {fill} '
                  f'transform="rotate({bend:.1f})"/>\n')
            for t in (-0.35, -0.15):
                g += f'<circle cx="{t * L:.1f}" cy="0" r="1.8" fill="#888888"/>\n'
            g += f'<polygon points="{pts([(L / 2 - 3, -W / 2), (L / 2 + 3, -W / 2 - 2), (L / 2, W / 2)])}" fill="#c4c4c4" stroke="#767676" stroke-width="1.2" transform="rotate({bend:.1f})"/>\n'
        elif kind == "ring":
            r = rnd.uniform(16, 22)
            cut = rnd.uniform(50, 110)
            a0 = math.radians(cut / 2)
            a1 = math.radians(360 - cut / 2)
            ri = r - rnd.uniform(6, 8)
            p = (f"M{r * math.cos(a0):.2f},{r * math.sin(a0):.2f} A{r:.2f},{r:.2f} 0 1 1 "
                 f"{r * math.cos(a1):.2f},{r * math.sin(a1):.2f} L{ri * math.cos(a1):.2f},{ri * math.sin(a1):.2f} "
                 f"A{ri:.2f},{ri:.2f} 0 1 0 {ri * math.cos(a0):.2f},{ri * math.sin(a0):.2f} Z")
            g += f'<path d="{p}" {fill}/>\n'
        elif kind == "fin":
            h = rnd.uniform(40, 48)
            wdt = rnd.uniform(20, 28)
            poly = [(-wdt / 2, h / 2), (-wdt / 4, -h / 2), (wdt / 4, -h / 2 + 6), (wdt / 2, h / 2 - 4),
                    (wdt / 6, h / 2 - 2 - rnd.uniform(0, 6))]
            g += f'<polygon points="{pts(poly)}" {fill}/>\n'
            g += f'<line x1="{-wdt / 5:.1f}" y1="{h / 2 - 6:.1f}" x2="{-wdt / 10:.1f}" y2="{-h / 2 + 8:.1f}" stroke="#8a8a8a" stroke-width="1.3"/>\n'
        # a scorch mark on some pieces (grey, never black)
        if rnd.random() < 0.5:
            g += (f'<circle cx="{rnd.uniform(-6, 6):.1f}" cy="{rnd.uniform(-6, 6):.1f}" r="{rnd.uniform(6, 10):.1f}" '
                  f'fill="url(#scorch)" clip-path="url(#c{i})"/>\n' if kind in ("plate", "shard") else "")
        g += "</g>\n"
        body += cell(i, 64, g)
    return svg_doc(1024, 64, body, defs)


# ---------------------------------------------------------------- smoke ----

def smoke_svg(seed=26):
    """Four soft puffs: overlapping soft discs, clouded by low-frequency noise.
    Alpha runs out to 0 well inside each cell."""
    rnd = random.Random(seed)
    defs = radial("puff", [(0, "#ffffff", 0.6), (0.45, "#ffffff", 0.38), (1, "#ffffff", 0)])
    body = ""
    # (lobes, spread, stretch): round, two-lobed, drawn-out, ragged
    shapes = [(4, 14, 1.0), (5, 22, 1.0), (5, 16, 1.35), (7, 24, 1.1)]
    for i, (lobes, spread, stretch) in enumerate(shapes):
        x0 = i * 128
        defs += (f'<filter id="tex{i}" filterUnits="userSpaceOnUse" x="{x0}" y="0" width="128" height="128">'
                 f'<feTurbulence type="fractalNoise" baseFrequency="0.028" numOctaves="2" seed="{7 + i * 13}" result="n"/>'
                 f'<feColorMatrix in="n" type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  1.6 0 0 0 -0.35" result="na"/>'
                 f'<feComposite in="SourceGraphic" in2="na" operator="arithmetic" k1="0.6" k2="0.55" k3="0" k4="0"/>'
                 f'</filter>\n')
        blobs = '<circle r="36" fill="url(#puff)"/>\n'
        for _ in range(lobes):
            a = rnd.uniform(0, 2 * math.pi)
            dist = rnd.uniform(spread * 0.5, spread)
            x, y = dist * math.cos(a) * stretch, dist * math.sin(a) / stretch
            r = rnd.uniform(20, 56 - math.hypot(x, y))
            blobs += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="url(#puff)"/>\n'
        body += f'<g filter="url(#tex{i})">\n' + cell(i, 128, blobs) + "</g>\n"
    return svg_doc(512, 128, body, defs)


# ---------------------------------------------------------------- stars ----

def stars_svg():
    defs = radial("st_glow", [(0, "#ffffff", 0.9), (0.25, "#ffffff", 0.45), (1, "#ffffff", 0)])
    defs += radial("st_core", [(0, "#ffffff", 1), (0.6, "#ffffff", 1), (1, "#e4e4e4", 1)])
    defs += linear("st_ray", [(0, "#ffffff", 0), (0.5, "#ffffff", 1), (1, "#ffffff", 0)])
    defs += linear("st_rayv", [(0, "#ffffff", 0), (0.5, "#ffffff", 1), (1, "#ffffff", 0)], 0, 0, 0, 1)
    body = ""
    # 0: four-point sparkle with a smaller diagonal one
    g = '<circle r="34" fill="url(#st_glow)"/>\n'
    g += '<path d="M0,-52 Q5,-5 52,0 Q5,5 0,52 Q-5,5 -52,0 Q-5,-5 0,-52 Z" fill="#ffffff"/>\n'
    g += '<path d="M0,-26 Q3,-3 26,0 Q3,3 0,26 Q-3,3 -26,0 Q-3,-3 0,-26 Z" fill="#ffffff" transform="rotate(45)" opacity="0.85"/>\n'
    body += cell(0, 128, g)
    # 1: a classic five-point star
    g = '<circle r="50" fill="url(#st_glow)"/>\n'
    g += (f'<polygon points="{pts(star_points(5, 42, 18))}" fill="url(#st_core)" stroke="#ffffff" '
          f'stroke-width="5" stroke-linejoin="round"/>\n')
    body += cell(1, 128, g)
    # 2: an eight-ray burst, long and short rays
    g = '<circle r="40" fill="url(#st_glow)"/>\n'
    g += f'<polygon points="{pts(star_points(8, 52, 8))}" fill="#f4f4f4"/>\n'
    g += f'<polygon points="{pts(star_points(4, 36, 7, rot=-45))}" fill="#ffffff"/>\n'
    g += '<circle r="11" fill="#ffffff"/>\n'
    body += cell(2, 128, g)
    # 3: a round glowing star with a faint cross flare
    g = '<circle r="56" fill="url(#st_glow)"/>\n'
    g += '<rect x="-58" y="-2" width="116" height="4" fill="url(#st_ray)"/>\n'
    g += '<rect x="-2" y="-58" width="4" height="116" fill="url(#st_rayv)"/>\n'
    g += '<circle r="15" fill="url(#st_core)"/>\n'
    body += cell(3, 128, g)
    return svg_doc(512, 128, body, defs)


# -------------------------------------------------------------- shields ----

def hex_grid(radius, step):
    """Hexagon cell outlines covering a disc of the given radius."""
    lines = []
    h = step * math.sqrt(3) / 2
    rows = int(radius / h) + 2
    cols = int(radius / (1.5 * step)) + 2
    for cx_i in range(-cols, cols + 1):
        for cy_i in range(-rows, rows + 1):
            cx = cx_i * 1.5 * step
            cy = cy_i * 2 * h + (h if cx_i % 2 else 0)
            if math.hypot(cx, cy) > radius + step:
                continue
            hexp = [(cx + step * math.cos(math.radians(60 * k)), cy + step * math.sin(math.radians(60 * k)))
                    for k in range(6)]
            lines.append("M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in hexp) + " Z")
    return " ".join(lines)


def crack_path(rnd, x, y, length, angle, forks):
    d = f"M{x:.1f},{y:.1f}"
    segs = []
    for _ in range(5):
        angle += rnd.uniform(-30, 30)
        step = length / 5
        x += step * math.cos(math.radians(angle))
        y += step * math.sin(math.radians(angle))
        d += f" L{x:.1f},{y:.1f}"
        segs.append((x, y, angle))
    out = [d]
    for k in range(forks):
        fx, fy, fa = segs[rnd.randint(1, 3)]
        out.extend(crack_path(rnd, fx, fy, length * 0.45, fa + rnd.choice((-50, 50)), 0))
    return out


def shields_svg(seed=77):
    rnd = random.Random(seed)
    R = 114
    defs = ""
    body = ""
    # strength per frame: rim alpha, fill alpha, grid alpha, rim dash, cracks
    frames = [(1.0, 0.50, 0.30, None, 0), (0.85, 0.38, 0.22, None, 1),
              (0.72, 0.26, 0.14, "70 10 40 14", 3), (0.62, 0.14, 0.07, "34 16 18 22 50 26", 6)]
    grid = hex_grid(R, 19)
    for i, (rim, fill, gridA, dash, cracks) in enumerate(frames):
        defs += radial(f"sd_fill{i}", [(0, "#dff0ff", 0), (0.6, "#dff0ff", fill * 0.35),
                                       (0.92, "#e8f6ff", fill), (1, "#ffffff", fill * 1.3)])
        defs += f'<clipPath id="sd_clip{i}"><circle r="{R}"/></clipPath>\n'
        g = f'<circle r="{R}" fill="url(#sd_fill{i})"/>\n'
        g += (f'<path d="{grid}" clip-path="url(#sd_clip{i})" fill="none" stroke="#d8ecff" '
              f'stroke-width="1.6" opacity="{gridA}"/>\n')
        da = f' stroke-dasharray="{dash}"' if dash else ""
        g += f'<circle r="{R - 3}" fill="none" stroke="#ffffff" stroke-width="5" opacity="{rim}"{da}/>\n'
        g += f'<circle r="{R - 10}" fill="none" stroke="#cfe8ff" stroke-width="2" opacity="{rim * 0.5}"{da}/>\n'
        # a highlight arc, upper left
        g += (f'<path d="M{-R * 0.78:.1f},{-R * 0.32:.1f} A{R * 0.85:.1f},{R * 0.85:.1f} 0 0 1 {-R * 0.22:.1f},{-R * 0.80:.1f}" '
              f'fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity="{rim * 0.75}"/>\n')
        cr = ""
        for _ in range(cracks):
            a = rnd.uniform(0, 360)
            sx, sy = (R - 4) * math.cos(math.radians(a)), (R - 4) * math.sin(math.radians(a))
            for p in crack_path(rnd, sx, sy, rnd.uniform(40, 70), a + 180 + rnd.uniform(-25, 25), 1):
                cr += p + " "
        if cr:
            g += (f'<path d="{cr}" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-linejoin="round" '
                  f'stroke-linecap="round" opacity="0.75"/>\n')
        body += cell(i, 256, g)
    return svg_doc(1024, 256, body, defs)


# ----------------------------------------------------------------- menu ----

def planet(prefix, light, mid, dark, ring, band, tilt):
    d = radial(f"{prefix}_body", [(0, light, 1), (0.55, mid, 1), (1, dark, 1)], cx="38%", cy="35%", r="70%")
    d += radial(f"{prefix}_halo", [(0.7, mid, 0), (0.86, mid, 0.4), (1, mid, 0)])
    g = f'<circle r="96" fill="url(#{prefix}_halo)"/>\n'
    back = f'<path d="M-104,0 A104,26 0 0 1 104,0" fill="none" stroke="{ring}" stroke-width="9" opacity="0.85"/>\n'
    front = f'<path d="M-104,0 A104,26 0 0 0 104,0" fill="none" stroke="{ring}" stroke-width="9"/>\n'
    front += '<path d="M-92,4 A92,20 0 0 0 92,4" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.5"/>\n'
    bands = ""
    for y, w in ((-34, 7), (-12, 10), (14, 6), (36, 9)):
        half = math.sqrt(max(66 * 66 - y * y, 0))
        bands += f'<path d="M{-half:.1f},{y} Q0,{y + 10} {half:.1f},{y}" fill="none" stroke="{band}" stroke-width="{w}" opacity="0.45"/>\n'
    g += f'<g transform="rotate({tilt})">\n{back}'
    g += f'<circle r="66" fill="url(#{prefix}_body)" stroke="{dark}" stroke-width="2"/>\n'
    g += f'<g clip-path="url(#{prefix}_clip)">{bands}</g>\n'
    g += f'{front}</g>\n'
    return d, g


def emblem():
    d = radial("em_disc", [(0, "#2b3f86", 1), (0.7, "#16224e", 1), (1, "#0c1432", 1)])
    d += linear("em_ring", [(0, "#fff0b0", 1), (0.5, "#d9a53a", 1), (1, "#8a5a14", 1)], 0, 0, 1, 1)
    d += linear("em_ship", [(0, "#8fa0b8", 1), (0.5, "#f4f8fc", 1), (1, "#8fa0b8", 1)])
    d += radial("em_flame", [(0, "#fff4c0", 1), (0.5, "#ff9a30", 0.9), (1, "#ff5000", 0)])
    g = '<circle r="116" fill="#d9a53a" opacity="0.25"/>\n'
    g += '<circle r="110" fill="url(#em_disc)" stroke="url(#em_ring)" stroke-width="10"/>\n'
    g += '<circle r="98" fill="none" stroke="#d9a53a" stroke-width="2" opacity="0.8"/>\n'
    # notches on the ring
    for k in range(16):
        a = math.radians(k * 22.5)
        g += (f'<line x1="{104 * math.cos(a):.1f}" y1="{104 * math.sin(a):.1f}" x2="{114 * math.cos(a):.1f}" '
              f'y2="{114 * math.sin(a):.1f}" stroke="#6a4410" stroke-width="2"/>\n')
    rnd = random.Random(5)
    for _ in range(28):
        a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(10, 92)
        g += f'<circle cx="{r * math.cos(a):.1f}" cy="{r * math.sin(a):.1f}" r="{rnd.uniform(0.8, 2.2):.1f}" fill="#ffffff" opacity="{rnd.uniform(0.5, 1):.2f}"/>\n'
    # an orbit swoosh behind the ship
    g += '<ellipse rx="86" ry="30" fill="none" stroke="#6fb4ff" stroke-width="4" transform="rotate(-20)" opacity="0.8"/>\n'
    g += '<ellipse rx="86" ry="30" fill="none" stroke="#ff5a4a" stroke-width="2" transform="rotate(-20) scale(0.9)" opacity="0.6"/>\n'
    # the ship, nose up, with its flame
    g += '<ellipse cx="0" cy="62" rx="12" ry="26" fill="url(#em_flame)"/>\n'
    wing = [(-12, -20), (-50, 26), (-52, 40), (-16, 32)]
    for sgn in (-1, 1):
        g += (f'<polygon points="{pts([(x * sgn, y) for x, y in wing])}" fill="url(#em_ship)" '
              f'stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>\n')
    g += (f'<path d="M0,-76 C7,-60 15,-30 16,0 L14,44 L-14,44 L-16,0 C-15,-30 -7,-60 0,-76 Z" '
          f'fill="url(#em_ship)" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>\n')
    g += '<ellipse cx="0" cy="-30" rx="6" ry="15" fill="#55c8f0" stroke="#16224e" stroke-width="2"/>\n'
    g += '<path d="M0,-4 L0,38" stroke="#2f74e0" stroke-width="4"/>\n'
    # a V chevron beneath, the game's mark
    g += (f'<path d="M-60,56 L0,96 L60,56 L48,52 L0,82 L-48,52 Z" fill="url(#em_ring)" '
          f'stroke="#6a4410" stroke-width="2" stroke-linejoin="round"/>\n')
    return d, g


def stroke_text(text, cx, y, h, w, gap, colour, width, under=None):
    """Centred stroke-font text, with an optional darker outline beneath."""
    d = path_d(text_polylines(text, cx - text_width(text, h, w, gap) / 2, y, h, w, gap))
    out = ""
    for c, sw in ((under, width + 4), (colour, width)):
        if c:
            out += (f'<path d="{d}" fill="none" stroke="{c}" stroke-width="{sw}" stroke-linejoin="miter" '
                    f'stroke-linecap="square"/>\n')
    return out


def title_plate():
    d = linear("tp_plate", [(0, "#2a3a62", 0.92), (1, "#121a34", 0.92)], 0, 0, 0, 1)
    d += linear("tp_gold", [(0, "#fff4c8", 1), (0.55, "#f0bc48", 1), (1, "#b87818", 1)], 0, 0, 0, 1)
    plate = [(-112, -104), (112, -104), (122, -94), (122, 84), (112, 94), (-112, 94), (-122, 84), (-122, -94)]
    g = poly(plate, "url(#tp_plate)", 3, "#8fb8ff")
    g += (f'<polygon points="{pts([(x * 0.94, y * 0.93) for x, y in plate])}" fill="none" stroke="#4a6aa8" '
          f'stroke-width="1.5"/>\n')
    g += stroke_text("VANTORRE", 0, -90, 46, 21, 7, "url(#tp_gold)", 6, "#3a2408")
    g += '<path d="M-100,-32 L100,-32" stroke="#8fb8ff" stroke-width="2" opacity="0.8"/>\n'
    # how to start: PRESS, a Space key cap, TO START
    g += stroke_text("PRESS", 0, -22, 13, 10, 4, "#cfe0ff", 2.5)
    g += '<rect x="-84" y="6" width="168" height="54" rx="10" fill="#0e1428" stroke="#8fb8ff" stroke-width="2"/>\n'
    g += '<rect x="-78" y="0" width="156" height="50" rx="9" fill="#dfe8f6" stroke="#5a78b0" stroke-width="2.5"/>\n'
    g += stroke_text("SPACE", 0, 12, 26, 17, 7, "#1c2a52", 5)
    for sgn in (-1, 1):
        ax = 98 * sgn
        g += f'<polygon points="{pts([(ax, 27), (ax - 12 * sgn, 19), (ax - 12 * sgn, 35)])}" fill="#f0bc48"/>\n'
    g += stroke_text("TO START", 0, 68, 13, 10, 4, "#cfe0ff", 2.5)
    return d, g


def menu_svg():
    defs, body = "", ""
    d0, g0 = planet("mp0", "#d8f6ff", "#3a8ee0", "#0c2a66", "#9fd8ff", "#1c5cb0", -18)
    d1, g1 = planet("mp1", "#ffe0b0", "#e0502a", "#5a1010", "#ffb070", "#8a2010", 16)
    for i, (d, g) in enumerate(((d0, g0), (d1, g1), emblem(), title_plate())):
        defs += d
        body += cell(i, 256, g)
    for i, p in enumerate(("mp0", "mp1")):
        defs += f'<clipPath id="{p}_clip"><circle r="65"/></clipPath>\n'
    return svg_doc(1024, 256, body, defs)


STRIPS = {
    # name: (svg builder, cell size, cells, grey: the game tints it, so it has no hue)
    "Menu4x256": (menu_svg, 256, 4, False),
    "Ships4x256": (ships_svg, 256, 4, False),
    "Schweif4x128": (smoke_svg, 128, 4, True),
    "Stars4x128": (stars_svg, 128, 4, True),
    "Schilde4x256": (shields_svg, 256, 4, False),  # white to light blue
    "Shots4x128": (shots_svg, 128, 4, True),
    "Debris16x64": (debris_svg, 64, 16, True),
}
