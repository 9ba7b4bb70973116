"""A hidden window costs far less than a shown one: while it is unmapped
neither program draws or presents (its frames, pacing and clock go on), and
it draws again at once when mapped.

Usage: hidden_window.py <vantorre> <partikeldemo>"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

import xharness

PROGRAMS = []
TITLES = {"vantorre": "Morvi - JVQ#26 - Vantorre", "partikeldemo": "Jvq26# - Partikel Pellar"}
# Hidden, at most this share of the CPU it takes shown. The demo steers its
# particles on all cores each frame, seen or not: drawing is only a part of
# what it costs.
AT_MOST = {"vantorre": 1 / 3, "partikeldemo": 3 / 4}


def cpu_seconds(pid):
    """User and system time of the process, all its threads."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_share(pid, seconds=3.0):
    """The share of one core the process takes over `seconds`."""
    used, started = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - used) / (time.monotonic() - started)


def menu_shown(shot):
    """vantorre's menu: its centre sprite, coloured."""
    return sum(1 for y in range(190, 340, 2) for x in range(220, 380, 2)
               if max(shot.pixel(x, y)) > 40) > 200


def help_line_shown(shot):
    """The demo's white help line at the top left."""
    return sum(1 for y in range(16) for x in range(304)
               if shot.pixel(x, y) == (255, 255, 255)) > 300


PICTURES = {"vantorre": menu_shown, "partikeldemo": help_line_shown}


class HiddenWindow(unittest.TestCase):
    def xdotool(self, x, *args):
        subprocess.run(["xdotool", *args], env=x.env(), check=True, timeout=10)

    def test_hidden_it_draws_nothing_and_shown_again_it_draws_at_once(self):
        for program in PROGRAMS:
            name = os.path.basename(program)
            with self.subTest(name), xharness.XSession() as x:
                app = x.run([program], cwd=tempfile.gettempdir())
                win = x.wait_window(TITLES[name], app, timeout=20)
                drawn = PICTURES[name]
                x.wait_for("the first frames", lambda: drawn(x.screenshot(win)), timeout=20)
                shown = cpu_share(app.pid)
                self.xdotool(x, "windowunmap", "--sync", str(win))
                hidden = cpu_share(app.pid)
                self.assertLess(hidden, shown * AT_MOST[name],
                                f"CPU shown {shown:.3f}, hidden {hidden:.3f}")
                self.assertTrue(app.running(), app.output())
                self.xdotool(x, "windowmap", "--sync", str(win))
                # Drawn anew, not what the window held before it was hidden.
                first = x.screenshot(win)
                x.wait_for("frames drawn again",
                           lambda: (lambda s: drawn(s) and s.rgb != first.rgb)(x.screenshot(win)),
                           timeout=5)


if __name__ == "__main__":
    PROGRAMS = [os.path.abspath(p) for p in sys.argv[1:]]
    unittest.main(argv=[sys.argv[0]], verbosity=2)
