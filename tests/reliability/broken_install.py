"""A damaged installation of a real program: one image file missing, empty,
cut short, not a PNG, a PNG too small for what is read from it, a PNG
header claiming huge dimensions, the real file swollen to gigabytes by
sparse text chunks, or a named pipe or a link to a device in its place.
Each must stop in order: the file named once on stderr, by its absolute
path, with the reason; a message box; exit code 1 within seconds, no
signal.

Usage: broken_install.py <program> <image file relative to the program> [seconds]
Each case runs on its own copy of the program's folder and must end within
`seconds` (15) of its start: the sanitizer build, whose programs start
several times slower and look for leaks on the way out, allows more."""

import os
import shutil
import struct
import sys
import tempfile
import time
import unittest
import zlib

import xharness

PROGRAM = os.path.abspath(sys.argv[1])
IMAGE = sys.argv[2]
SECONDS = float(sys.argv[3]) if len(sys.argv) > 3 else 15.0
TITLES = {"vantorre": "Morvi - JVQ#26 - Vantorre", "partikeldemo": "Jvq26# - Partikel Pellar"}
TITLE = TITLES[os.path.basename(PROGRAM)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, rows=None):
    """An 8-bit RGB PNG; without rows only the header and the end."""
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    if rows is not None:
        out += chunk(b"IDAT", zlib.compress(rows))
    return out + chunk(b"IEND", b"")


def small_png():
    # Smaller than one cell of any strip, and than the demo's 400x300.
    return png(48, 32, b"".join(b"\0" + b"\x80" * 48 * 3 for _ in range(32)))


def sparse_text_chunks(original):
    """The file with four text chunks of 2 GB after its header, their data
    holes: 8 GB on a few KB of disk, tens of seconds to read past."""
    def make(path):
        length = 0x7FFFFFF0
        with open(path, "wb") as f:
            f.write(original[:33])
            for _ in range(4):
                f.write(struct.pack(">I", length) + b"tEXtComment\0")
                f.seek(length - 8 + 4, os.SEEK_CUR)
            f.write(original[33:])
    return make


def corruptions(original):
    """(name, what takes the file's place, reason on stderr). The place is
    bytes, None for no file, or a function that makes it at the path."""
    return [
        ("missing", None, "file not found"),
        ("empty", b"", "empty file"),
        ("truncated", original[: len(original) // 2], "truncated"),
        ("not_a_png", b"<html>404 Not Found</html>\n", "not a PNG file"),
        ("too_small", small_png(), None),
        ("huge_header", png(100000, 100000), "too large"),
        ("sparse_gigabytes", sparse_text_chunks(original), "picture can use"),
        # A pipe with no writer blocked the loader in open() for good.
        ("named_pipe", os.mkfifo, "not a regular file"),
        ("link_to_device", lambda path: os.symlink("/dev/zero", path), "not a regular file"),
    ]


class BrokenInstall(unittest.TestCase):
    def test_every_damage_stops_in_order_naming_the_file(self):
        source = os.path.dirname(PROGRAM)
        with open(os.path.join(source, IMAGE), "rb") as f:
            original = f.read()
        with xharness.XSession() as x:
            for name, content, reason in corruptions(original):
                with self.subTest(damage=name), tempfile.TemporaryDirectory() as folder:
                    shutil.copy2(PROGRAM, folder)
                    for entry in ("Data", "bild.png"):
                        path = os.path.join(source, entry)
                        if os.path.isdir(path):
                            shutil.copytree(path, os.path.join(folder, entry))
                        elif os.path.exists(path):
                            shutil.copy2(path, folder)
                    target = os.path.join(folder, IMAGE)
                    os.remove(target)
                    if callable(content):
                        content(target)
                    elif content is not None:
                        with open(target, "wb") as f:
                            f.write(content)
                    started = time.monotonic()
                    app = x.run([os.path.join(folder, os.path.basename(PROGRAM))], cwd="/")
                    main = x.wait_window(TITLE, app, timeout=SECONDS)
                    box = x.wait_message_box(TITLE, main, app, timeout=SECONDS)
                    x.key("Return", box)
                    code = app.wait(timeout=SECONDS)
                    elapsed = time.monotonic() - started
                    err = app.stderr()
                    self.assertEqual(code, 1, f"exit code {code}\n" + app.output())
                    # Named once, by the absolute path the program tried.
                    tried = os.path.join(os.path.realpath(folder), IMAGE)
                    self.assertEqual(err.count(tried + ":"), 1, app.output())
                    self.assertEqual(err.count(os.path.basename(IMAGE)), 1, app.output())
                    if reason:
                        self.assertIn(reason, err, app.output())
                    self.assertLess(elapsed, SECONDS)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
