"""windowprobe in a real window under Xvfb: title, client size, pixels, the
quit confirmation and where it opens, and the exit code.

Usage: test_windowprobe.py <path to windowprobe> [unittest arguments]
"""

import contextlib
import sys
import unittest

import xharness

PROGRAM = None
TITLE = "Fensterprobe"
ORANGE = (255, 128, 0)
BACKGROUND = (0, 0, 64)
WHITE = (255, 255, 255)


class WindowProbe(unittest.TestCase):
    def setUp(self):
        self.x = xharness.XSession()
        self.x.start()
        self.addCleanup(self.x.close)
        self.start()

    def start(self):
        self.app = self.x.run([PROGRAM])
        self.win = self.x.wait_window(TITLE, self.app)

    def frame(self):
        """A screenshot once the probe has drawn its first frame."""
        return self.x.wait_pixel(self.win, 45, 35, ORANGE)

    def box(self):
        return self.x.wait_message_box(TITLE, self.win, self.app)

    def assert_still_running(self):
        self.assertTrue(self.app.running(), self.app.output())
        self.assertEqual(self.x.windows(TITLE), [self.win])

    def test_window_shows_title_size_and_drawing(self):
        self.assertEqual(self.x.title(self.win), TITLE)
        x, y, width, height = self.x.geometry(self.win)
        self.assertEqual((width, height), (320, 240))
        # Away from the origin, where a box placed by its window's offset shows it.
        self.assertTrue(x > 0 and y > 0, (x, y))
        shot = self.frame()
        with self.x.kept_on_failure(shot, "windowprobe"):
            # The rect covers x 40..89, y 30..49 exactly.
            cases = [((40, 30), ORANGE), ((89, 49), ORANGE), ((90, 35), BACKGROUND),
                     ((45, 50), BACKGROUND), ((39, 35), BACKGROUND), ((5, 5), BACKGROUND)]
            for (px, py), rgb in cases:
                self.assertEqual(shot.pixel(px, py), rgb, f"pixel ({px}, {py})")
            # The text line: white glyph pixels inside its 12 8x16 cells, none elsewhere.
            text_white = sum(1 for y in range(200, 216) for x in range(8, 8 + 12 * 8)
                             if shot.pixel(x, y) == WHITE)
            self.assertGreater(text_white, 12 * 4)
            self.assertEqual(shot.count(WHITE), text_white)

    def test_escape_asks_cancel_keeps_running_ok_exits_0(self):
        self.frame()
        self.x.key("Escape", self.win)
        box = self.box()
        self.x.key("Escape", box)  # Escape in the box answers Cancel
        self.x.wait_gone(box)
        self.assert_still_running()

        self.x.key("Escape", self.win)
        box = self.box()
        self.x.key("Return", box)  # Enter answers OK
        self.assertEqual(self.app.wait(timeout=10), 0, self.app.output())

    def test_close_button_asks_too(self):
        self.frame()
        self.x.request_close(self.win)
        box = self.box()
        self.x.key("Escape", box)
        self.x.wait_gone(box)
        self.assert_still_running()

        self.x.request_close(self.win)
        self.x.key("Return", self.box())
        self.assertEqual(self.app.wait(timeout=10), 0, self.app.output())

    def test_the_box_opens_on_the_screen_wherever_the_window_is(self):
        # wait_message_box fails for a box not wholly on the screen.
        sw, sh = self.x.screen_size()
        cases = [("bare, in the lower right corner", False,
                  lambda: self.x.move(self.win, sw - 320, sh - 240)),
                 ("framed by a window manager", True,
                  lambda: self.x.frame(self.win, 300, 200))]
        for i, (name, framed, place) in enumerate(cases):
            with self.subTest(name):
                if i:
                    self.app.kill()
                    self.start()
                self.frame()
                place()
                self.x.key("Escape", self.win)
                box = self.box()
                if framed:
                    # A dialog of the window, over it.
                    self.assertEqual(self.x.transient_for(box), self.win)
                    wx, wy, ww, wh = self.x.geometry(self.win)
                    bx, by, bw, bh = self.x.geometry(box)
                    self.assertTrue(wx <= bx + bw // 2 <= wx + ww and wy <= by + bh // 2 <= wy + wh,
                                    (self.x.geometry(box), self.x.geometry(self.win)))
                self.x.key("Return", box)
                self.assertEqual(self.app.wait(timeout=10), 0, self.app.output())

    def test_escape_held_through_the_box_is_no_new_press(self):
        # How the held Escape is released and pressed again over the window.
        # A stopped program reads what came meanwhile at once: the release
        # together with the new press, or the press while the key is down again.
        cases = [("one after the other", "up down up"),
                 ("release and press read together", "stop up down up"),
                 ("another event between release and press", "stop up other down up"),
                 ("press read while down again", "stop up down")]
        steps = {"up": lambda: self.x.key_up("Escape"),
                 "down": lambda: self.x.key_down("Escape"),
                 "other": lambda: self.x.set_text_property(self.win, "PROBE_NOTE", "-")}
        for i, (name, script) in enumerate(cases):
            with self.subTest(name):
                if i:
                    self.app.kill()
                    self.start()
                self.hold_escape_through_the_box()
                words = script.split()
                stop = words[0] == "stop"
                with self.app.stopped() if stop else contextlib.nullcontext():
                    for word in words[stop:]:
                        steps[word]()
                box = self.box()  # a new press asks again
                if words[-1] == "down":
                    self.x.key_up("Escape")
                self.x.key("Return", box)
                self.assertEqual(self.app.wait(timeout=10), 0, self.app.output())

    def hold_escape_through_the_box(self):
        self.frame()
        self.x.key_down("Escape", self.win)
        box = self.box()
        self.x.focus(box)
        self.x.wait_gone(box)  # the held key's repeat answers Cancel
        # Still held, so the game must not see a press and ask again; nor when
        # the window gets the focus back, as a window manager would give it.
        def no_box():
            return self.x.windows(TITLE) == [self.win]
        self.x.steady("no second box while Escape is held", no_box, seconds=0.5)
        self.x.focus(self.win)
        self.x.steady("no second box on the focus back", no_box, seconds=0.5)

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv.pop(1)
    unittest.main()
