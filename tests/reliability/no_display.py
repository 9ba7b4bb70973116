"""The real programs where no display opens: DISPLAY unset, empty, or naming
a display nobody serves. Each must stop at once with exit code 1 and one line
on stderr giving SDL's reason, instead of running unseen on SDL's offscreen
driver. A driver asked for by name (SDL_VIDEODRIVER) is still used.

Usage: no_display.py <program>..."""

import os
import sys
import tempfile
import unittest

import xharness

PROGRAMS = []


def free_display():
    """A display number no X server here listens on."""
    n = 4000 + os.getpid() % 1000
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return f":{n}"


def environment(display, **extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    if display is not None:
        env["DISPLAY"] = display
    env.update(extra)
    return env


class NoDisplay(unittest.TestCase):
    def run_program(self, program, env):
        app = xharness.App([program], env, tempfile.gettempdir())
        self.addCleanup(app.close)
        return app

    def test_without_a_display_each_program_stops_with_the_reason(self):
        free = free_display()
        # (case, DISPLAY, how the line names it)
        cases = [("DISPLAY unset", None, "(DISPLAY is not set)"),
                 ("DISPLAY empty", "", "(DISPLAY is empty)"),
                 ("no server at DISPLAY", free, f"(DISPLAY={free})")]
        for program in PROGRAMS:
            # Asked for by name, the dummy driver runs the program unseen.
            asked = self.run_program(program, environment(None, SDL_VIDEODRIVER="dummy"))
            for name, display, named in cases:
                with self.subTest(program=os.path.basename(program), case=name):
                    app = self.run_program(program, environment(display))
                    self.assertEqual(app.wait(timeout=10), 1, app.output())
                    lines = app.stderr().splitlines()
                    self.assertEqual(len(lines), 1, app.output())
                    self.assertRegex(lines[0], r"^cannot open a window: .*not available")
                    self.assertIn(named, lines[0])
            with self.subTest(program=os.path.basename(program), case="dummy asked for"):
                self.assertTrue(asked.running(), asked.output())
                self.assertNotIn("cannot open a window", asked.stderr())


if __name__ == "__main__":
    PROGRAMS = [os.path.abspath(p) for p in sys.argv[1:]]
    unittest.main(argv=[sys.argv[0]], verbosity=2)
