"""The SVG source of partikeldemo's picture: a black motif on white.

The render script thresholds it, so only the motif ends up pure black and the
background is painted in light colours afterwards.
"""

from glyphs import path_d, text_polylines, text_width
from strips import pts, star_points

WIDTH, HEIGHT = 400, 300


def rocket():
    """A small rocket climbing to the upper right, with its window cut out."""
    body = "M0,-62 C18,-44 22,-14 20,30 L-20,30 C-22,-14 -18,-44 0,-62 Z"
    fins = (f'<polygon points="{pts([(-20, 4), (-38, 34), (-36, 46), (-18, 30)])}"/>'
            f'<polygon points="{pts([(20, 4), (38, 34), (36, 46), (18, 30)])}"/>')
    flame = '<path d="M-12,36 L12,36 L0,66 Z"/>'
    window = '<circle cx="0" cy="-18" r="9" fill="#ffffff"/>'
    return f'<g transform="translate(78,86) rotate(35)">{fins}<path d="{body}"/>{flame}{window}</g>'


def picture_svg():
    h, w, gap = 92, 50, 14
    text = "Jvq26#"
    tw = text_width(text, h, w, gap)
    lines = text_polylines(text, (WIDTH - tw) / 2, 168, h * 0.78, w, gap)
    body = f'<rect width="{WIDTH}" height="{HEIGHT}" fill="#ffffff"/>\n<g fill="#000000">\n'
    body += (f'<path d="{path_d(lines)}" fill="none" stroke="#000000" stroke-width="15" '
             f'stroke-linejoin="miter" stroke-linecap="square"/>\n')
    body += rocket() + "\n"
    # a ringed planet and a few stars in the sky
    body += '<circle cx="318" cy="70" r="30"/>\n'
    body += ('<ellipse cx="318" cy="70" rx="56" ry="13" fill="none" stroke="#000000" stroke-width="7" '
             'transform="rotate(-18 318 70)"/>\n')
    for x, y, r in ((180, 40, 15), (226, 104, 10), (150, 118, 8), (262, 30, 9)):
        body += f'<polygon points="{pts([(x + px, y + py) for px, py in star_points(5, r, r * 0.45)])}"/>\n'
    body += "</g>\n"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
            f'viewBox="0 0 {WIDTH} {HEIGHT}">\n{body}</svg>\n')
