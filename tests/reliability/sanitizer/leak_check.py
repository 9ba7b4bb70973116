"""leak_probe's leaks are reported by LeakSanitizer with lsan.supp in force:
each by our function's name and size, the run fails, and nothing else leaks
(so no third-party leftover is left unhandled either).

Usage: leak_check.py <path to leak_probe> plain|window [unittest arguments]
"""

import re
import subprocess
import sys
import unittest

import xharness

PROGRAM = None
MODE = None

OUR_BLOCK, CALLBACK_BLOCK = 4321, 2345


def leak_reports(stderr):
    """{size: stack text} of every leak LeakSanitizer reported."""
    reports = {}
    for m in re.finditer(r"(?:Direct|Indirect) leak of (\d+) byte\(s\) in 1 object\(s\) "
                         r"allocated from:\n((?:    #.*\n?)+)", stderr):
        reports[int(m.group(1))] = m.group(2)
    return reports


class LeakReported(unittest.TestCase):
    def check(self, code, stderr, expected):
        """expected: {size: functions or modules that must be in that leak's stack}."""
        self.assertNotEqual(code, 0, stderr)
        self.assertIn("ERROR: LeakSanitizer: detected memory leaks", stderr)
        reports = leak_reports(stderr)
        self.assertEqual(sorted(reports), sorted(expected), stderr)
        for size, names in expected.items():
            for name in names:
                # A function ("in [ns::]Name ...") or a module ("(/lib/.../libX.so+0x...)").
                self.assertRegex(reports[size], rf"in (\S*::)?{name}[ (]|\(\S*/{name}",
                                 f"leak of {size} bytes:\n{stderr}")
        total = sum(expected)
        self.assertIn(f"SUMMARY: AddressSanitizer: {total} byte(s) leaked in "
                      f"{len(expected)} allocation(s).", stderr)

    def test_our_leaks_are_reported(self):
        if MODE == "plain":
            run = subprocess.run([PROGRAM, "plain"], capture_output=True, text=True, timeout=60)
            self.check(run.returncode, run.stderr,
                       {OUR_BLOCK: ["LeakFromOurCode", "main"]})
            return
        with xharness.XSession() as x:
            app = x.run([PROGRAM, "window"])
            code = app.wait(90)
            self.assertIn("window renderer:", app.stdout(), app.output())
            self.check(code, app.stderr(), {
                OUR_BLOCK: ["LeakFromOurCode", "Window"],
                # SDL's frames in the stack: no suppression covers them.
                CALLBACK_BLOCK: ["LeakFromOurCode", "LeakFromSdlCallback", "libSDL2"],
            })


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[2] not in ("plain", "window"):
        sys.exit(__doc__)
    PROGRAM = sys.argv.pop(1)
    MODE = sys.argv.pop(1)
    unittest.main()
