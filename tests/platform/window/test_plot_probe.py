"""plot_probe under Xvfb: plots on the window's renderer read back as on the
offscreen software renderer (see plot_probe.cpp).

Usage: test_plot_probe.py <path to plot_probe> [unittest arguments]
"""

import sys
import unittest

import xharness

PROGRAM = None


class PlotProbe(unittest.TestCase):
    def setUp(self):
        self.x = xharness.XSession()
        self.x.start()
        self.addCleanup(self.x.close)

    def test_window_plots_match_the_offscreen_renderer(self):
        app = self.x.run([PROGRAM])
        code = app.wait(60)
        self.assertEqual(code, 0, app.output())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv.pop(1)
    unittest.main()
