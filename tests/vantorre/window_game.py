"""vantorre played in a real window: Space starts a game with the ship and
both bars, the arrows move the ship, left Ctrl fires, a wave arrives after
ten seconds, Escape with OK goes back to the menu, which shows the last
result, and a box killed from outside counts as Cancel.

Usage: window_game.py <program> [unittest names...]"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

import xharness

TITLE = "Morvi - JVQ#26 - Vantorre"
PROGRAM = None


def count(shot, box, test, step=2):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step)
               if test(*shot.pixel(x, y)))


def coloured(r, g, b):
    return max(r, g, b) > 40


def silver(r, g, b):
    return min(r, g, b) >= 120


def half_red(r, g, b):
    return 90 <= r <= 170 and g < 50 and b < 50


def half_blue(r, g, b):
    return 90 <= b <= 170 and r < 50 and g < 50


def red(r, g, b):
    return r > 200 and g < 60 and b < 60


def green(r, g, b):
    return g > 110 and r < 60 and b < 60


def orange(r, g, b):
    return r > 180 and 50 < g < 200 and b < 90


# The ship is drawn at half size (128 px) around (x, 720); the bars fill
# x 0..16 and 584..600 from the bottom up.
SHIP_BAND = (16, 670, 584, 740)
HULL_BAR = (0, 100, 16, 790)
SHIELD_BAR = (584, 100, 600, 790)
MENU_CENTRE = (220, 190, 380, 340)
RESULT_LINE = (92, 706, 508, 736)
WAVE_TEXT = (60, 360, 540, 440)  # "! Vantorre !" at five times the font size


def ship_x(shot):
    """Centre of the silver pixels in the ship's band, or None. The median,
    so a white star drifting through the band does not pull it aside."""
    xs = sorted(x for y in range(SHIP_BAND[1], SHIP_BAND[3], 2)
                for x in range(SHIP_BAND[0], SHIP_BAND[2], 2) if silver(*shot.pixel(x, y)))
    return xs[len(xs) // 2] if len(xs) > 40 else None


class Game(unittest.TestCase):
    def setUp(self):
        self.x = xharness.XSession()
        self.x.start()
        self.addCleanup(self.x.close)
        self.app = self.x.run([PROGRAM], cwd=tempfile.gettempdir())
        self.win = self.x.wait_window(TITLE, self.app, timeout=20)
        self.wait_shot("the menu", lambda s: count(s, MENU_CENTRE, coloured) > 200)

    def wait_shot(self, what, predicate, timeout=20):
        """Polls screenshots until `predicate` holds; returns that one."""
        last = [None]

        def check():
            last[0] = self.x.screenshot(self.win)
            return predicate(last[0])
        try:
            self.x.wait_for(what, check, timeout)
        except xharness.HarnessError as e:
            path = self.x.keep(last[0], "vantorre-game-failed") if last[0] else None
            raise AssertionError(f"{e}; screenshot: {path}; output: {self.app.output()}") from None
        return last[0]

    def start_game(self):
        self.started = time.time()  # the game cannot start earlier
        self.x.key("space", self.win)
        return self.wait_shot("the game with its bars and ship",
                              lambda s: count(s, HULL_BAR, half_red) > 250
                              and count(s, SHIELD_BAR, half_blue) > 250
                              and ship_x(s) is not None)

    def test_space_starts_a_game_with_the_ship_and_both_bars(self):
        shot = self.start_game()
        self.x.keep(shot, "vantorre-game")
        with self.x.kept_on_failure(shot, "vantorre-game-start-failed"):
            self.assertAlmostEqual(ship_x(shot), 300, delta=12)
            # Full hull and shield: both bars run the whole window height, so
            # each fills most of its top 40 rows. Most, for the stars drawn
            # over the bars: one star's glow can take a good part of a patch.
            for name, x0, colour in [("hull", 0, half_red), ("shield", 584, half_blue)]:
                top = count(shot, (x0, 0, x0 + 16, 40), colour, step=1)
                self.assertGreater(top, 16 * 40 // 2, f"{name} bar's top")
            # The menu's sprites are gone.
            self.assertLess(count(shot, MENU_CENTRE, silver), 200)

    def hold_until(self, key, what, predicate):
        """Holds `key` until a screenshot shows `predicate`: the ship moves a
        step a frame, and a loaded machine draws fewer frames a second."""
        self.x.key_down(key, self.win)
        try:
            return self.wait_shot(what, predicate)
        finally:
            self.x.key_up(key)

    def test_arrows_move_the_ship(self):
        self.start_game()
        left = self.hold_until("Left", "the ship moved left", lambda s: (ship_x(s) or 300) < 240)
        right = self.hold_until("Right", "the ship moved right",
                                lambda s: (ship_x(s) or 0) > 340)
        self.x.keep(right, "vantorre-game-moved")
        self.assertLess(ship_x(left), ship_x(right))

    def test_left_ctrl_fires(self):
        before = self.start_game()
        above = (260, 300, 340, 660)
        self.assertLess(count(before, above, orange), 5)
        shot = self.hold_until("Control_L", "main-gun shots above the ship",
                               lambda s: count(s, above, orange, step=1) > 20)
        self.x.keep(shot, "vantorre-game-fire")

    def test_a_wave_arrives_ten_seconds_into_the_game(self):
        self.start_game()
        shot = self.wait_shot("the wave's warning text",
                              lambda s: count(s, WAVE_TEXT, red) > 400, timeout=30)
        self.assertGreater(time.time() - self.started, 9.0)
        self.x.keep(shot, "vantorre-game-wave")
        # The enemies come down from above the window, leaving green exhaust.
        shot = self.wait_shot("enemies and their exhaust in the upper part",
                              lambda s: count(s, (16, 0, 584, 480), green) > 100, timeout=20)
        self.x.keep(shot, "vantorre-game-enemies")

    def test_escape_and_ok_go_back_to_the_menu_with_the_last_result(self):
        self.start_game()
        self.x.key("Escape", self.win)
        box = self.x.wait_message_box(TITLE, self.win, self.app)
        self.x.key("Return", box)
        self.x.wait_gone(box)
        shot = self.wait_shot("the menu with the result line",
                              lambda s: count(s, MENU_CENTRE, coloured) > 200
                              and count(s, RESULT_LINE, silver, step=1) > 300
                              and count(s, HULL_BAR, half_red) < 20)
        self.x.keep(shot, "vantorre-game-back-in-menu")
        self.assertTrue(self.app.running(), self.app.output())

    def kill_box(self):
        """Kills the box's X client, as xkill would, and waits until the
        game has had time to go down with it (it took about two seconds)."""
        box = self.x.wait_message_box(TITLE, self.win, self.app)
        subprocess.run(["xdotool", "windowkill", str(box)], env=self.x.env(), check=True,
                       timeout=10)
        self.x.wait_gone(box)
        self.x.steady("the game runs on", self.app.running, seconds=3)

    def in_game(self, shot):
        return count(shot, HULL_BAR, half_red) > 250 and count(shot, SHIELD_BAR, half_blue) > 250

    def test_a_killed_box_counts_as_cancel_and_play_goes_on(self):
        # The quit question and the particle box in the menu.
        for key in ("Escape", "F2"):
            with self.subTest(box=key):
                self.x.key(key, self.win)
                self.kill_box()
                before = self.x.screenshot(self.win)
                self.wait_shot("frames going on", lambda s: s.rgb != before.rgb)
        # The back-to-menu question: the game goes on, and asks again.
        self.start_game()
        self.x.key("Escape", self.win)
        self.kill_box()
        self.wait_shot("the game going on", self.in_game)
        self.x.key("Escape", self.win)
        box = self.x.wait_message_box(TITLE, self.win, self.app)
        self.x.key("Escape", box)
        self.x.wait_gone(box)
        time.sleep(0.5)
        self.assertTrue(self.in_game(self.x.screenshot(self.win)), "Cancel keeps the game")
        self.assertTrue(self.app.running(), self.app.output())


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
