"""A small chamfered stroke alphabet, so titles render as paths and need no font.

Each glyph sits in a box 60 wide and 100 tall (cap height; y grows down,
baseline at 100, descenders below). A glyph is a list of polylines; a polyline
whose last point equals its first is drawn closed.
"""

GLYPHS = {
    "A": [[(0, 100), (0, 30), (30, 0), (60, 30), (60, 100)], [(0, 60), (60, 60)]],
    "C": [[(60, 0), (15, 0), (0, 15), (0, 85), (15, 100), (60, 100)]],
    "E": [[(60, 0), (0, 0), (0, 100), (60, 100)], [(0, 50), (44, 50)]],
    "J": [[(18, 0), (60, 0)], [(46, 0), (46, 82), (28, 100), (14, 100), (0, 86)]],
    "N": [[(0, 100), (0, 0), (60, 100), (60, 0)]],
    "O": [[(15, 0), (45, 0), (60, 15), (60, 85), (45, 100), (15, 100), (0, 85), (0, 15), (15, 0)]],
    "P": [[(0, 100), (0, 0), (45, 0), (60, 15), (60, 40), (45, 55), (0, 55)]],
    "R": [[(0, 100), (0, 0), (45, 0), (60, 15), (60, 40), (45, 55), (0, 55)], [(28, 55), (60, 100)]],
    "S": [[(60, 0), (15, 0), (0, 15), (0, 36), (14, 50), (46, 50), (60, 64), (60, 85), (45, 100), (0, 100)]],
    "T": [[(0, 0), (60, 0)], [(30, 0), (30, 100)]],
    "V": [[(0, 0), (30, 100), (60, 0)]],
    "v": [[(0, 38), (30, 100), (60, 38)]],
    "q": [[(60, 52), (46, 38), (14, 38), (0, 52), (0, 86), (14, 100), (46, 100), (60, 86)],
          [(60, 38), (60, 136), (72, 136)]],
    "2": [[(0, 16), (16, 0), (44, 0), (60, 16), (60, 38), (0, 100), (62, 100)]],
    "6": [[(54, 0), (22, 0), (0, 22), (0, 85), (15, 100), (45, 100), (60, 85), (60, 64),
           (45, 49), (15, 49), (0, 62)]],
    "#": [[(24, 0), (14, 100)], [(52, 0), (42, 100)], [(0, 32), (66, 32)], [(-4, 68), (62, 68)]],
    " ": [],
}


def text_polylines(text, x, y, height, width=None, gap=None):
    """Polylines (absolute coordinates) for text whose cap height is `height`,
    top left at (x, y). Width and gap default to the alphabet's proportions."""
    s = height / 100.0
    w = width if width is not None else 60 * s
    g = gap if gap is not None else 16 * s
    sx = w / 60.0
    lines = []
    for i, ch in enumerate(text):
        ox = x + i * (w + g)
        for pl in GLYPHS[ch]:
            lines.append([(ox + px * sx, y + py * s) for px, py in pl])
    return lines


def text_width(text, height, width=None, gap=None):
    s = height / 100.0
    w = width if width is not None else 60 * s
    g = gap if gap is not None else 16 * s
    return len(text) * w + (len(text) - 1) * g


def path_d(polylines):
    parts = []
    for pl in polylines:
        closed = len(pl) > 2 and pl[0] == pl[-1]
        pts = pl[:-1] if closed else pl
        parts.append("M" + " L".join(f"{px:.2f},{py:.2f}" for px, py in pts) + (" Z" if closed else ""))
    return " ".join(parts)
