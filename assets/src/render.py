"""Renders every picture of both programs from the sources in this folder.

Writes the SVG sources to assets/src/svg/, renders them with rsvg-convert and
post-processes with ImageMagick's convert:
- strips: RGBA 8-bit; transparent and faint texels take the colour of the
  nearest visible texel, so filtered drawing shows no dark fringe at sprite edges;
- bild.png: RGB 8-bit without alpha; the motif thresholded to pure black on a
  light background that never comes near black.
Then it checks what the programs rely on (sizes, clear cell borders, solid
texels in every cell, no pure black where the loader would mask it, no hue in
the strips the game tints, the picture's black-pixel count).
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from picture import HEIGHT as PIC_H, WIDTH as PIC_W, picture_svg  # noqa: E402
from strips import STRIPS  # noqa: E402

ASSETS = os.path.dirname(HERE)
SVG_DIR = os.path.join(HERE, "svg")
STRIP_DIR = os.path.join(ASSETS, "vantorre", "Data", "Bilder")
PICTURE = os.path.join(ASSETS, "partikeldemo", "bild.png")
CONVERT = "/usr/bin/convert"
RSVG = "rsvg-convert"
# Texels of alpha 128 or more count as solid (the overlap test's threshold).
SOLID = 128
BORDER = 3  # clear margin every cell keeps


def run(*args, data=None):
    return subprocess.run(args, input=data, stdout=subprocess.PIPE, check=True).stdout


def raster(svg_path, width, height, channels):
    """The SVG rendered to raw 8-bit pixels ("rgba" or "gray")."""
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "r.png")
        run(RSVG, "-w", str(width), "-h", str(height), "-o", png, svg_path)
        return bytearray(run(CONVERT, png, "-depth", "8", f"{channels}:-"))


# Below this alpha a texel's colour is mostly rounding noise (dark colours come
# out as pure black), so it takes its neighbours' colour instead.
FAINT = 8


def bleed(px, width, height, rings=6):
    """Gives transparent and faint texels the mean colour of their visible
    neighbours, ring by ring outwards; texels beyond the last ring take the
    mean colour."""
    n = width * height
    known = [px[4 * i + 3] >= FAINT for i in range(n)]
    total = [0, 0, 0]
    count = 0
    for i in range(n):
        if known[i]:
            count += 1
            for c in range(3):
                total[c] += px[4 * i + c]
    mean = [t // max(count, 1) for t in total]
    frontier = [i for i in range(n) if not known[i]]
    for _ in range(rings):
        updates = []
        rest = []
        for i in frontier:
            x, y = i % width, i // width
            acc = [0, 0, 0]
            k = 0
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (-1, -1), (1, -1), (-1, 1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < width and 0 <= ny < height and known[ny * width + nx]:
                    j = 4 * (ny * width + nx)
                    acc[0] += px[j]
                    acc[1] += px[j + 1]
                    acc[2] += px[j + 2]
                    k += 1
            if k:
                updates.append((i, [a // k for a in acc]))
            else:
                rest.append(i)
        for i, rgb in updates:
            px[4 * i:4 * i + 3] = bytes(rgb)
            known[i] = True
        frontier = rest
    for i in frontier:
        px[4 * i:4 * i + 3] = bytes(mean)


def check_strip(name, px, width, height, size, grey):
    problems = []
    cols, rows = width // size, height // size
    for cy in range(rows):
        for cx in range(cols):
            solid = 0
            edge = 0
            black = 0
            hue = 0
            for y in range(size):
                for x in range(size):
                    i = 4 * ((cy * size + y) * width + cx * size + x)
                    a = px[i + 3]
                    if a >= SOLID:
                        solid += 1
                    if a and not (px[i] or px[i + 1] or px[i + 2]):
                        black += 1
                    if grey and a and max(px[i:i + 3]) - min(px[i:i + 3]) > 2:
                        hue += 1
                    if a and (x < BORDER or y < BORDER or x >= size - BORDER or y >= size - BORDER):
                        edge += 1
            cellno = cy * cols + cx
            if solid == 0:
                problems.append(f"{name} cell {cellno}: no solid texels")
            if black:
                problems.append(f"{name} cell {cellno}: {black} visible pure black texels (masked away)")
            if hue:
                problems.append(f"{name} cell {cellno}: {hue} coloured texels in a strip the game tints")
            if edge:
                problems.append(f"{name} cell {cellno}: {edge} visible texels in its {BORDER}px margin")
    return problems


def render_strips():
    problems = []
    os.makedirs(STRIP_DIR, exist_ok=True)
    for name, (build, size, cells, grey) in STRIPS.items():
        svg = os.path.join(SVG_DIR, name + ".svg")
        with open(svg, "w") as f:
            f.write(build())
        width, height = size * min(cells, 16), size * ((cells + 15) // 16)
        px = raster(svg, width, height, "rgba")
        bleed(px, width, height)
        problems += check_strip(name, px, width, height, size, grey)
        out = os.path.join(STRIP_DIR, name + ".png")
        run(CONVERT, "-size", f"{width}x{height}", "-depth", "8", "rgba:-",
            "-define", "png:color-type=6", "-strip", "PNG32:" + out, data=bytes(px))
        print(f"{out}: {width}x{height}, {cells} cells of {size}")
    return problems


def background(x, y):
    """A light sky: pale blue at the top, warm cream at the bottom."""
    t = y / (PIC_H - 1)
    top, bottom = (206, 226, 248), (252, 240, 214)
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))


def render_picture():
    svg = os.path.join(SVG_DIR, "bild.svg")
    with open(svg, "w") as f:
        f.write(picture_svg())
    grey = raster(svg, PIC_W, PIC_H, "gray")
    ink = [[grey[y * PIC_W + x] < 128 for x in range(PIC_W)] for y in range(PIC_H)]

    def inked(x, y):
        return 0 <= x < PIC_W and 0 <= y < PIC_H and ink[y][x]

    # thin tips can threshold into lone pixels: specks, not motif
    for y in range(PIC_H):
        for x in range(PIC_W):
            if ink[y][x] and not (inked(x - 1, y) or inked(x + 1, y) or inked(x, y - 1) or inked(x, y + 1)):
                ink[y][x] = False
    rgb = bytearray(3 * PIC_W * PIC_H)
    black = 0
    for y in range(PIC_H):
        for x in range(PIC_W):
            i = y * PIC_W + x
            if ink[y][x]:
                black += 1
            else:
                rgb[3 * i:3 * i + 3] = bytes(background(x, y))
    os.makedirs(os.path.dirname(PICTURE), exist_ok=True)
    run(CONVERT, "-size", f"{PIC_W}x{PIC_H}", "-depth", "8", "rgb:-",
        "-define", "png:color-type=2", "-strip", "PNG24:" + PICTURE, data=bytes(rgb))
    print(f"{PICTURE}: {PIC_W}x{PIC_H}, {black} black pixels")
    return [] if 10000 <= black <= 40000 else [f"bild.png: {black} black pixels, want 10000 to 40000"]


def main():
    os.makedirs(SVG_DIR, exist_ok=True)
    problems = render_strips() + render_picture()
    for p in problems:
        print("problem:", p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
