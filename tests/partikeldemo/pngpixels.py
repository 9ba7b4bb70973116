"""Reads the pixels of a PNG as (r, g, b, a) rows, so a test can tell which
pixels the demo selects."""

from PIL import Image


def read_rgba(path):
    """Returns (width, height, pixels, has_alpha), pixels[y][x] = (r, g, b, a)."""
    with Image.open(path) as image:
        has_alpha = "A" in image.getbands()
        rgba = image.convert("RGBA")
    width, height = rgba.size
    values = list(rgba.getdata())
    rows = [values[y * width:(y + 1) * width] for y in range(height)]
    return width, height, rows, has_alpha


def selected(path, width=400, height=300):
    """The pixels the demo makes particles for: transparent black, which in a
    picture without alpha is every black pixel (masked with black)."""
    _, _, rows, has_alpha = read_rgba(path)
    zero = (0, 0, 0, 0) if has_alpha else (0, 0, 0, 255)
    return {(x, y) for y in range(height) for x in range(width) if rows[y][x] == zero}
