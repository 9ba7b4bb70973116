"""Ctrl+C (SIGINT) and SIGTERM end both programs at once, by the signal,
whatever they wait in: a frame, a message box, or an X server that has
stopped answering. A box's process goes with them. A signal ignored from the
start (nohup, a background job) stays ignored.

Usage: signals.py <vantorre> <partikeldemo>"""

import contextlib
import os
import signal
import sys
import tempfile
import time
import unittest

import xharness

PROGRAMS = []
TITLES = {"vantorre": "Morvi - JVQ#26 - Vantorre", "partikeldemo": "Jvq26# - Partikel Pellar"}


def title_of(program):
    return TITLES[os.path.basename(program)]


def server_pid():
    """The private Xvfb: the process of that name this test started."""
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        name, rest = stat[stat.index("(") + 1:stat.rindex(")")], stat[stat.rindex(")") + 2:]
        if name == "Xvfb" and int(rest.split()[1]) == os.getpid():
            return int(entry)
    raise AssertionError("no Xvfb started by this test")


@contextlib.contextmanager
def server_stopped():
    """The X server held (SIGSTOP) inside the block: every client's next
    round trip to it waits until it goes on."""
    pid = server_pid()
    os.kill(pid, signal.SIGSTOP)
    try:
        time.sleep(0.5)  # long enough for a frame to be caught waiting on it
        yield
    finally:
        os.kill(pid, signal.SIGCONT)


class Signals(unittest.TestCase):
    def setUp(self):
        self.x = xharness.XSession()
        self.x.start()
        self.addCleanup(self.x.close)

    def start(self, program, argv=None):
        app = self.x.run(argv or [program], cwd=tempfile.gettempdir())
        win = self.x.wait_window(title_of(program), app, timeout=20)
        time.sleep(0.5)  # into the frame loop
        return app, win

    def test_each_signal_ends_either_program_while_the_server_is_stopped(self):
        cases = [(program, sig, with_box)
                 for program in PROGRAMS for sig in (signal.SIGTERM, signal.SIGINT)
                 for with_box in ((False, True) if "vantorre" in program else (False,))]
        for program, sig, with_box in cases:
            with self.subTest(program=os.path.basename(program), signal=sig.name, box=with_box):
                app, win = self.start(program)
                self.addCleanup(app.close)
                children = []
                if with_box:
                    self.x.key("Escape", win)
                    self.x.wait_message_box(title_of(program), win, app)
                    children = app.children()
                    self.assertTrue(children)
                with server_stopped():
                    app.proc.send_signal(sig)
                    self.assertEqual(app.wait(timeout=2), -sig, app.output())
                self.x.wait_for("the box's process gone",
                                lambda: not any(map(xharness.alive, children)), timeout=5)
                self.x.wait_gone(win)

    def test_a_signal_ignored_from_the_start_stays_ignored(self):
        program = PROGRAMS[-1]
        app, win = self.start(program, ["/bin/sh", "-c", 'trap "" TERM INT; exec "$0"', program])
        for sig in (signal.SIGTERM, signal.SIGINT):
            app.proc.send_signal(sig)
        time.sleep(1)
        self.assertTrue(app.running(), app.output())
        self.assertEqual(self.x.windows(title_of(program)), [win])


if __name__ == "__main__":
    PROGRAMS = [os.path.abspath(p) for p in sys.argv[1:]]
    unittest.main(argv=[sys.argv[0]], verbosity=2)
