"""The harness itself, against plain X programs (xev, xmessage): keys reach
the focused window, the close request, screenshots, message-box style answers,
a box off the screen, and that nothing outlives a session. Screenshots'
pixels, counts and PNG files also without a server."""

import os
import socket
import tempfile
import time
import unittest

from PIL import Image

import xharness

TITLE = "Harness Probe"


def stale_socket(path):
    """True for a socket file nobody listens on, left by a server that died.
    Xvfb -displayfd takes no lock file: another test's server may hold the
    freed display number, and so the same path, a moment later."""
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        sock.connect(path)
        return False
    except FileNotFoundError:
        return False
    except ConnectionRefusedError:
        return True
    finally:
        sock.close()


class Harness(unittest.TestCase):
    def setUp(self):
        self.x = xharness.XSession()
        self.x.start()
        self.addCleanup(self.x.close)

    def xev(self):
        app = self.x.run(["xev", "-name", TITLE, "-geometry", "200x150+10+20",
                          "-event", "keyboard", "-event", "structure"])
        win = self.x.wait_window(TITLE, app)
        # Keys sent before the window is mapped cannot be focused on it and get lost.
        self.x.wait_for("xev's window to be mapped", lambda: "MapNotify" in app.stdout())
        return app, win

    def test_keys_reach_the_focused_window_in_order(self):
        app, win = self.xev()
        self.assertEqual(self.x.title(win), TITLE)
        # xev draws a 2-pixel border: the client area starts inside it.
        self.assertEqual(self.x.geometry(win), (12, 22, 200, 150))
        self.x.key("Escape", win)
        self.x.hold("Control_L", 0.05, win)
        expected = ["KeyPress", "Escape", "KeyRelease", "Escape",
                    "KeyPress", "Control_L", "KeyRelease", "Control_L"]

        def events():
            seen = [w.strip(",)") for w in app.stdout().split()
                    if w.startswith("Key") or w.strip(",)") in ("Escape", "Control_L")]
            return [w for w in seen if w in expected] == expected
        self.x.wait_for("the key events in xev's output", events)

    def test_keys_sent_to_a_stopped_program_wait_until_it_goes_on(self):
        app, win = self.xev()
        self.x.focus(win)
        with app.stopped():
            self.x.key("Escape")
            time.sleep(0.3)
            self.assertNotIn("Escape", app.stdout())
        self.x.wait_for("the key in xev's output", lambda: "Escape" in app.stdout())

    def test_close_request_reaches_the_program(self):
        app, win = self.xev()
        self.x.request_close(win)  # xev exits on WM_DELETE_WINDOW
        self.assertEqual(app.wait(timeout=5), 0, app.output())

    def test_screenshot_and_answer_by_key(self):
        # Three different channels: any mix-up of them shows.
        app = self.x.run(["xmessage", "-title", TITLE, "-bg", "#ff8020", "-geometry", "+300+300",
                          "-buttons", "OK:0,Abbrechen:3", "-default", "OK", "Wirklich?"])
        win = self.x.wait_window(TITLE, app)
        shot = self.x.screenshot(win)
        self.assertEqual((shot.width, shot.height), self.x.geometry(win)[2:])
        self.assertEqual(shot.pixel(1, 1), (255, 128, 32))
        self.assertGreater(shot.count((255, 128, 32)), shot.width * shot.height // 4)
        self.x.key("Return", win)  # the default button
        self.assertEqual(app.wait(timeout=5), 0)
        self.x.wait_gone(win)

    def test_a_message_box_off_the_screen_fails(self):
        def message(geometry):
            return self.x.run(["xmessage", "-title", TITLE, "-geometry", geometry, "Wirklich?"])
        main_app = message("+10+10")
        main = self.x.wait_window(TITLE, main_app)
        self.x.move(main, 300, 200)
        self.assertEqual(self.x.geometry(main)[:2], (300, 200))
        past_the_edge = message("+1200+500")
        with self.assertRaisesRegex(xharness.HarnessError, r"lies off the 1280x1024 screen"):
            self.x.wait_message_box(TITLE, main, past_the_edge)
        past_the_edge.kill()
        self.x.wait_for("the box gone", lambda: self.x.windows(TITLE) == [main])
        inside = message("+600+500")
        self.x.wait_message_box(TITLE, main, inside)

    def test_hung_program_is_killed_and_reported(self):
        # Ignores SIGTERM, like an SDL program that no longer reads its events.
        app = self.x.run(["sh", "-c", "trap '' TERM; exec sleep 60"])
        started = time.monotonic()
        with self.assertRaises(xharness.HarnessError):
            app.wait(timeout=0.5)
        self.assertLess(time.monotonic() - started, 5)
        self.assertEqual(app.proc.returncode, -9)

    def test_output_read_while_the_program_writes_stays_whole(self):
        app = self.x.run(["sh", "-c", "i=0; while [ $i -lt 3000 ]; do i=$((i+1)); echo $i; done"])
        while app.running():
            app.stdout()
        self.assertEqual(app.wait(timeout=10), 0)
        self.assertEqual(app.stdout().split(), [str(i) for i in range(1, 3001)])

    def test_program_exiting_before_its_window_fails_fast_with_its_output(self):
        app = self.x.run(["sh", "-c", "echo cannot start >&2; exit 3"])
        with self.assertRaisesRegex(xharness.HarnessError, r"exited with 3(.|\n)*cannot start"):
            self.x.wait_window(TITLE, app, timeout=30)

    def test_close_leaves_nothing_running(self):
        app, _ = self.xev()
        server = self.x._server.pid
        display = self.x.display
        self.x.close()
        self.assertFalse(xharness.alive(app.pid))
        self.assertFalse(xharness.alive(server))
        self.assertFalse(stale_socket(f"/tmp/.X11-unix/X{display[1:]}"))


class ShotPixels(unittest.TestCase):
    def test_pixels_counts_and_png_file(self):
        # A red, a near-red and a blue pixel over three black ones.
        shot = xharness.Shot(3, 2, bytes([255, 0, 0, 250, 4, 0, 0, 0, 255] + [0] * 9))
        self.assertEqual([shot.pixel(x, 0) for x in range(3)],
                         [(255, 0, 0), (250, 4, 0), (0, 0, 255)])
        self.assertEqual(shot.pixel(2, 1), (0, 0, 0))
        for rgb, tolerance, n in [((255, 0, 0), 0, 1), ((255, 0, 0), 5, 2),
                                  ((255, 0, 0), 4, 1), ((0, 0, 0), 0, 3),
                                  ((3, 3, 3), 3, 3), ((0, 0, 250), 5, 1)]:
            with self.subTest(rgb=rgb, tolerance=tolerance):
                self.assertEqual(shot.count(rgb, tolerance), n)
        for x, y in [(3, 0), (0, 2), (-1, 0), (0, -1)]:
            with self.subTest(outside=(x, y)), self.assertRaises(IndexError):
                shot.pixel(x, y)
        with tempfile.TemporaryDirectory() as folder:
            path = shot.save_png(os.path.join(folder, "shot.png"))
            with Image.open(path) as image:
                self.assertEqual((image.format, image.mode, image.size), ("PNG", "RGB", (3, 2)))
                self.assertEqual(image.tobytes(), shot.rgb)


if __name__ == "__main__":
    unittest.main()
