"""vantorre in a real window: title and size, the menu, the quit question,
the F1 overlay, the F2 box, ending with OK, SIGINT and SIGTERM (also with a
box open), a quit box that cannot open, and a missing strip.

Usage: window_vantorre.py <program> [unittest names...]"""

import os
import shutil
import signal
import sys
import tempfile
import time
import unittest

import xharness

TITLE = "Morvi - JVQ#26 - Vantorre"
PROGRAM = None


def lit(shot, x0, y0, x1, y1, level=160):
    """Pixels in the box whose every channel is at least `level`."""
    n = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            r, g, b = shot.pixel(x, y)
            if min(r, g, b) >= level:
                n += 1
    return n


def coloured(shot, x0, y0, x1, y1, level=40):
    """Pixels in the box that are not (nearly) black."""
    n = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            if max(shot.pixel(x, y)) > level:
                n += 1
    return n


class Vantorre(unittest.TestCase):
    def setUp(self):
        self.x = xharness.XSession()
        self.x.start()
        self.addCleanup(self.x.close)

    def start(self, program=None, cwd=None):
        app = self.x.run([program or PROGRAM], cwd=cwd or tempfile.gettempdir())
        win = self.x.wait_window(TITLE, app, timeout=20)
        # The menu's centre sprite shows once the first frames are drawn.
        self.x.wait_for("the menu", lambda: coloured(self.x.screenshot(win), 220, 190, 380, 340) > 200,
                        timeout=20)
        return app, win

    def quit_box(self, app, win, key):
        self.x.key("Escape", win)
        box = self.x.wait_message_box(TITLE, win, app)
        self.x.key(key, box)
        return box

    def test_window_has_its_title_and_client_area(self):
        app, win = self.start()
        self.assertEqual(self.x.title(win), TITLE)
        x, y, width, height = self.x.geometry(win)
        self.assertEqual((width, height), (600, 800))
        # Away from the origin, where a box placed by its window's offset shows it.
        self.assertTrue(x > 0 and y > 0, (x, y))

    def test_menu_shows_its_sprites_and_stars(self):
        app, win = self.start()

        def trails(shot):
            # Red and blue smoke streams out from under the centre sprite.
            reds = blues = 0
            for y in range(60, 470, 3):
                for x in range(100, 500, 3):
                    r, g, b = shot.pixel(x, y)
                    reds += r > 150 and g < 90 and b < 90
                    blues += b > 150 and r < 90 and g < 90
            return reds > 30 and blues > 30
        shot = self.x.wait_for("both trails",
                               lambda: (lambda s: s if trails(s) else None)(self.x.screenshot(win)))
        self.x.keep(shot, "vantorre-menu")
        with self.x.kept_on_failure(shot, "vantorre-menu-failed"):
            # Centre (300, 264) and the sprite at (300, 600), both drawn
            # 192 x 192 pixels.
            self.assertGreater(coloured(shot, 240, 204, 360, 324), 500, "centre sprite")
            self.assertGreater(coloured(shot, 250, 550, 350, 650), 300, "sprite below")

    def test_escape_asks_and_cancel_keeps_it_running(self):
        app, win = self.start()
        box = self.quit_box(app, win, "Escape")
        self.x.wait_gone(box)
        before = self.x.screenshot(win)
        time.sleep(0.5)
        self.assertTrue(app.running(), app.output())
        after = self.x.screenshot(win)
        moved = sum(before.pixel(x, y) != after.pixel(x, y)
                    for y in range(0, 800, 4) for x in range(0, 600, 4))
        self.assertGreater(moved, 50, "frames go on after Cancel")

    def test_f1_shows_the_overlay_while_held(self):
        app, win = self.start()
        # White text over the top-left corner; stars drift through it too,
        # so the overlay is told by the difference it makes.
        box = (10, 10, 250, 71)
        without = lit(self.x.screenshot(win), *box, level=250)
        self.x.key_down("F1", win)
        try:
            shot = self.x.wait_for(
                "the overlay", lambda: (lambda s: s if lit(s, *box, level=250) > without + 150
                                        else None)(self.x.screenshot(win)))
            self.x.keep(shot, "vantorre-f1")
            held = lit(shot, *box, level=250)
        finally:
            self.x.key_up("F1", win)
        self.x.wait_for("the overlay gone",
                        lambda: lit(self.x.screenshot(win), *box, level=250) < held - 150)

    def test_f2_opens_the_particle_box(self):
        app, win = self.start()
        self.x.key("F2", win)
        box = self.x.wait_message_box(TITLE, win, app)
        self.x.keep(self.x.screenshot(box), "vantorre-f2")
        self.x.key("Return", box)
        self.x.wait_gone(box)
        time.sleep(0.3)
        self.assertTrue(app.running(), app.output())

    def test_ok_in_the_quit_box_ends_with_exit_code_0(self):
        app, win = self.start()
        self.quit_box(app, win, "Return")
        self.assertEqual(app.wait(timeout=10), 0, app.output())

    def test_sigint_in_the_menu_ends_it_without_a_box(self):
        app, win = self.start()
        app.proc.send_signal(signal.SIGINT)
        self.assertEqual(app.wait(timeout=2), -signal.SIGINT, app.output())
        self.x.wait_gone(win)  # the server drops it once it sees the connection closed

    def test_sigterm_while_the_quit_box_is_open_ends_it_and_the_box(self):
        app, win = self.start()
        self.x.key("Escape", win)
        box = self.x.wait_message_box(TITLE, win, app)
        # SDL shows the box from a child process: it must not stay behind.
        children = app.children()
        self.assertTrue(children)
        app.proc.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(timeout=2), -signal.SIGTERM, app.output())
        self.x.wait_gone(box)
        self.x.wait_gone(win)  # the server drops it once it sees the connection closed
        self.x.wait_for("the box's process gone", lambda: not any(map(xharness.alive, children)))

    def test_a_quit_box_that_cannot_open_ends_the_program(self):
        # The question cannot be asked: the quit goes ahead, reported.
        app, win = self.start()
        with self.x.refusing_new_clients():
            self.x.key("Escape", win)
            # SDL forks for each way it tries to show the box, and a fork of
            # a sanitized program on a loaded machine is slow.
            self.assertEqual(app.wait(timeout=30), 0, app.output())
        self.assertIn("cannot show a message box", app.stderr())
        self.assertIn("taken as OK: Wirklich beenden?", app.stderr())

    def test_a_missing_strip_stops_with_exit_code_1_naming_it(self):
        # From an install folder of about 200 characters the box fits the
        # screen too: its text is folded, the path broken after a '/'.
        top = tempfile.mkdtemp(prefix="vantorre-window-")
        self.addCleanup(shutil.rmtree, top, True)
        deep = top
        while len(deep) < 200:
            deep = os.path.join(deep, "ein-tiefer-ordner")
        for name, folder in (("a folder", os.path.join(top, "kurz")), ("a deep folder", deep)):
            with self.subTest(name):
                os.makedirs(folder)
                program = os.path.join(folder, "vantorre")
                shutil.copy2(PROGRAM, program)
                shutil.copytree(os.path.join(os.path.dirname(PROGRAM), "Data"),
                                os.path.join(folder, "Data"))
                os.remove(os.path.join(folder, "Data", "Bilder", "Shots4x128.png"))
                app = self.x.run([program], cwd=tempfile.gettempdir())
                win = self.x.wait_window(TITLE, app, timeout=20)
                box = self.x.wait_message_box(TITLE, win, app)  # wholly on the screen
                self.x.key("Return", box)
                self.assertEqual(app.wait(timeout=10), 1, app.output())
                # Named once, by the path looked at, whatever folder it was
                # started from (on stderr folded as in the box).
                missing = os.path.join(folder, "Data", "Bilder", "Shots4x128.png")
                err = app.stderr().replace("\n    ", "")
                self.assertEqual(err.count(missing), 1, app.stderr())
                self.assertNotIn("Data\\Bilder", app.stderr())


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
