"""partikeldemo in a real window: title and size, the help line, the picture
assembling out of the centre, random colouring switched by Space, Escape,
SIGTERM, and an orderly stop when bild.png cannot be used."""

import os
import shutil
import signal
import sys
import tempfile
import time
import unittest

import xharness

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngpixels  # noqa: E402

PROGRAM = None
TITLE = "Jvq26# - Partikel Pellar"
WHITE = (255, 255, 255)
HELP_LINE_WIDTH = len("Random Color(Partikel): aus/an = Space") * 8


def colours(shot):
    """Pixel counts per colour."""
    counts = {}
    px = shot.rgb
    for i in range(0, len(px), 3):
        c = (px[i], px[i + 1], px[i + 2])
        counts[c] = counts.get(c, 0) + 1
    return counts


def background_and_particles(shot):
    """The clear colour and the particles' colour: the two commonest colours
    but white (the help line; neither colour can be white)."""
    ranked = sorted(((n, c) for c, n in colours(shot).items() if c != WHITE), reverse=True)
    background = ranked[0][1] if ranked else None
    particles = ranked[1][1] if len(ranked) > 1 else None
    return background, particles


def near(points, radius, width=400, height=300):
    """Every pixel of the window within `radius` (in both axes) of one of
    `points`: a square dilation, done by rows and then by columns."""
    rows = [bytearray(width) for _ in range(height)]
    for x, y in points:
        if 0 <= x < width and 0 <= y < height:
            rows[y][x] = 1
    wide = []
    for row in rows:
        marks = [x for x in range(width) if row[x]]
        out = bytearray(width)
        for x in marks:
            out[max(0, x - radius):x + radius + 1] = b"\x01" * (min(width, x + radius + 1) - max(0, x - radius))
        wide.append(out)
    result = set()
    for x in range(width):
        column = [y for y in range(height) if wide[y][x]]
        for y in column:
            for yy in range(max(0, y - radius), min(height, y + radius + 1)):
                result.add((x, yy))
    return result


class DemoWindow(unittest.TestCase):
    def setUp(self):
        self.x = xharness.XSession()
        self.x.start()
        self.addCleanup(self.x.close)

    def start(self, folder=None):
        program = PROGRAM
        if folder:
            program = os.path.join(folder, os.path.basename(PROGRAM))
            shutil.copy2(PROGRAM, program)
        app = self.x.run([program], cwd="/")
        return app, self.x.wait_window(TITLE, app)

    def shot_after(self, win, seconds):
        time.sleep(seconds)
        return self.x.screenshot(win)

    def particle_colour(self, win):
        return background_and_particles(self.x.screenshot(win))[1]

    def test_titled_window_with_help_line_assembles_the_picture(self):
        app, win = self.start()
        x, y, width, height = self.x.geometry(win)
        self.assertEqual((width, height), (400, 300))
        # Away from the origin, where a box placed by its window's offset shows it.
        self.assertTrue(x > 0 and y > 0, (x, y))
        # The picture is assembled within about 60 frames; give it a margin.
        shot = self.shot_after(win, 3.0)
        with self.x.kept_on_failure(shot, "demo-assembled"):
            help_white = sum(1 for y in range(16) for x in range(HELP_LINE_WIDTH)
                             if shot.pixel(x, y) == WHITE)
            self.assertGreater(help_white, 300, "the white help line at the top left")
            self.assertEqual(sum(1 for y in range(16, 300) for x in range(400)
                                 if shot.pixel(x, y) == WHITE), 0)

            background, particles = background_and_particles(shot)
            target = pngpixels.selected(os.path.join(os.path.dirname(PROGRAM), "bild.png"))
            drawn = {(x, y) for y in range(300) for x in range(400)
                     if shot.pixel(x, y) == particles}
            # Every particle swings within its speed (under 6 pixels) of its pixel.
            stray = drawn - near(target, 6)
            self.assertLess(len(stray), len(drawn) // 100, f"{len(stray)} stray particle pixels")
            covered = target & near(drawn, 6)
            self.assertGreater(len(covered), len(target) * 0.97,
                               f"only {len(covered)} of {len(target)} pixels reached")
            self.assertGreater(len(drawn), len(target) // 4, "the motif is drawn densely")
            self.x.keep(shot, "demo-assembled")
        self.assertTrue(app.running())

    def test_space_holds_the_colour_and_switches_changing_back_on(self):
        app, win = self.start()
        time.sleep(1.5)
        seen = {self.particle_colour(win)}
        self.x.wait_for("a new particle colour while random colouring is on",
                        lambda: self.particle_colour(win) not in seen, timeout=4)

        self.x.key("space", win)
        time.sleep(0.2)
        held = self.particle_colour(win)
        for _ in range(6):
            time.sleep(0.5)
            self.assertEqual(self.particle_colour(win), held, "colour held while off")

        self.x.key("space", win)
        self.x.wait_for("a new particle colour after switching on",
                        lambda: self.particle_colour(win) != held, timeout=3)
        self.assertTrue(app.running())

    def test_holding_escape_ends_with_exit_code_0(self):
        app, win = self.start()
        self.x.request_close(win)  # the close button does nothing
        time.sleep(0.5)
        self.assertTrue(app.running(), app.output())
        # Held until it ends: the demo looks at the key once a frame, and a
        # loaded machine can take longer than a short hold for one.
        self.x.key_down("Escape", win)
        try:
            self.assertEqual(app.wait(timeout=10), 0, app.output())
        finally:
            self.x.key_up("Escape")

    def test_sigterm_ends_it_as_the_signal_does(self):
        app, win = self.start()
        self.x.wait_for("the first frames", lambda: background_and_particles(
            self.x.screenshot(win))[1] is not None)
        app.proc.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=2), -signal.SIGTERM, app.output())
        self.x.wait_gone(win)  # the server drops it once it sees the connection closed

    def unusable_picture(self, make, mentions):
        folder = tempfile.mkdtemp(prefix="partikeldemo-window-")
        self.addCleanup(shutil.rmtree, folder, True)
        make(os.path.join(folder, "bild.png"))
        app, win = self.start(folder)
        box = self.x.wait_message_box(TITLE, win, app)
        self.x.key("Return", box)
        self.assertEqual(app.wait(timeout=10), 1, app.output())
        err = app.stderr()
        for m in ["bild.png"] + mentions:
            self.assertIn(m, err)

    def test_missing_picture_stops_with_exit_code_1(self):
        self.unusable_picture(lambda path: None, [])

    def test_too_small_picture_stops_with_exit_code_1(self):
        def small(path):
            xharness.Shot(200, 100, bytes(200 * 100 * 3)).save_png(path)
        self.unusable_picture(small, ["200x100", "400x300"])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
