"""Real-window test kit: a private Xvfb, the program under test, its windows.

Talks to the X server through Debian's python3-xlib (keys through its XTEST
extension) and keeps screenshots as python3-pil images. See README.md beside
this file.
"""

import contextlib
import ctypes
import os
import signal
import subprocess
import tempfile
import time

from PIL import Image
from Xlib import X, XK, Xatom, display, error
from Xlib.ext import xtest
from Xlib.protocol import event

__all__ = ["XSession", "App", "Shot", "HarnessError", "alive"]


class HarnessError(AssertionError):
    """A wait timed out or the X server refused something."""


# ---- screenshots --------------------------------------------------------------

class Shot:
    """A window's client area as RGB rows; pixel(x, y) -> (r, g, b)."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, bytes(rgb)
        self.image = Image.frombytes("RGB", (width, height), self.rgb)
        self._pixels = self.image.load()

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x}, {y}) outside {self.width}x{self.height}")
        return self._pixels[x, y]

    def count(self, rgb, tolerance=0):
        """How many pixels lie within `tolerance` of `rgb` in every channel."""
        return sum(n for n, colour in self.image.getcolors(self.width * self.height)
                   if all(abs(a - b) <= tolerance for a, b in zip(colour, rgb)))

    def save_png(self, path):
        self.image.save(path, "PNG")
        return path


_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # Runs in the child before exec: if the test process is killed (a ctest
    # timeout sends SIGKILL), Xvfb and the program must not outlive it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def alive(pid):
    """True while process `pid` runs (a zombie has ended)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


# ---- the program under test ---------------------------------------------------

class App:
    """A started program. Its stdout and stderr go to files (no pipe can fill)."""

    def __init__(self, argv, env, cwd):
        self._out = tempfile.TemporaryFile()
        self._err = tempfile.TemporaryFile()
        self.argv = list(argv)
        self.proc = subprocess.Popen(self.argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                     stdout=self._out, stderr=self._err,
                                     preexec_fn=_die_with_parent)
        self.pid = self.proc.pid

    def running(self):
        return self.proc.poll() is None

    def wait(self, timeout):
        """The exit code (negative: killed by that signal). A program still
        running after `timeout` seconds is killed with SIGKILL (SDL turns
        SIGTERM into a quit request, which a hung program never reads) and
        HarnessError is raised."""
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise HarnessError(f"{self.argv[0]} still running after {timeout} s; killed\n"
                               + self.output())

    def children(self):
        """The pids of the program's own child processes."""
        pids = []
        for task in os.listdir(f"/proc/{self.pid}/task"):
            with open(f"/proc/{self.pid}/task/{task}/children") as f:
                pids += [int(pid) for pid in f.read().split()]
        return pids

    def kill(self):
        if self.running():
            self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    @contextlib.contextmanager
    def stopped(self):
        """Holds the program (SIGSTOP) inside the block: what is sent to it
        meanwhile waits queued and is read all at once when it goes on."""
        self.proc.send_signal(signal.SIGSTOP)
        try:
            yield self
        finally:
            if self.running():
                self.proc.send_signal(signal.SIGCONT)

    def close(self):
        """Kills the program if it still runs and drops its captured output."""
        self.kill()
        self._out.close()
        self._err.close()

    def _read(self, f):
        # pread leaves the file offset alone: the program shares it, and a seek
        # here would make its next write land over what it wrote before.
        chunks, offset = [], 0
        while chunk := os.pread(f.fileno(), 1 << 16, offset):
            chunks.append(chunk)
            offset += len(chunk)
        return b"".join(chunks).decode("utf-8", "replace")

    def stdout(self):
        return self._read(self._out)

    def stderr(self):
        return self._read(self._err)

    def output(self):
        return f"--- stdout ---\n{self.stdout()}--- stderr ---\n{self.stderr()}"


def _fail_if_exited(app, when):
    if app is not None and not app.running():
        raise HarnessError(f"{app.argv[0]} exited with {app.proc.returncode} {when}\n"
                           + app.output())


# ---- the X session ------------------------------------------------------------

class XSession:
    """A private Xvfb on a free display, with the programs started in it.

    Use as a context manager: everything started is killed and the server
    stopped on exit, also when a test fails."""

    def __init__(self, screen="1280x1024x24", timeout=10.0):
        self.screen = screen
        self.timeout = timeout
        self.display = None
        self.apps = []
        self._server = None
        self._dpy = None
        self._errors = []  # X errors of requests without a reply, not yet reported

    # -- life cycle

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        read_fd, write_fd = os.pipe()
        self._server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.screen,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True,
            preexec_fn=_die_with_parent)
        os.close(write_fd)
        number = self._read_display_number(read_fd)
        self.display = f":{number}"
        try:
            self._dpy = display.Display(self.display)
        except error.DisplayError as e:
            self.close()
            raise HarnessError(f"cannot connect to Xvfb on {self.display}: {e}") from None
        # The default handler only prints; a window that went away between two
        # calls is normal here, and the rest is reported by _checked.
        self._dpy.set_error_handler(lambda err, request: self._errors.append(err))
        self._root = self._dpy.screen().root

    def _read_display_number(self, fd):
        # Xvfb writes the display it chose, then a newline, once it accepts clients.
        deadline = time.monotonic() + self.timeout
        text = b""
        with os.fdopen(fd, "rb", buffering=0) as pipe:
            while not text.endswith(b"\n"):
                if time.monotonic() > deadline or self._server.poll() is not None:
                    self.close()
                    raise HarnessError("Xvfb did not start")
                chunk = pipe.read(16)
                if not chunk:
                    self.close()
                    raise HarnessError("Xvfb exited before choosing a display")
                text += chunk
        return int(text.strip())

    def close(self):
        for app in self.apps:
            app.close()
        self.apps = []
        if self._dpy:
            self._dpy.close()
            self._dpy = None
        if self._server and self._server.poll() is None:
            # SIGTERM lets Xvfb remove its socket; SIGKILL only if it hangs.
            self._server.terminate()
            try:
                self._server.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self._server.kill()
                self._server.wait()

    def _checked(self, what):
        self._dpy.sync()
        if self._errors:
            errors = [str(e) for e in self._errors]
            self._errors.clear()
            raise HarnessError(f"{what}: X error(s) {errors}")

    def _window(self, win):
        return self._dpy.create_resource_object("window", win)

    # -- programs

    def env(self, extra=None):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("WAYLAND_DISPLAY", None)
        env.update(extra or {})
        return env

    def run(self, argv, cwd=None, env=None):
        """Starts a program on this display; returns its App."""
        app = App(argv, self.env(env), cwd)
        self.apps.append(app)
        return app

    # -- windows

    def _atom(self, name):
        return self._dpy.intern_atom(name)

    def top_windows(self):
        """Mapped top-level windows, bottom to top. Without a window manager
        they are the root's children, message boxes included."""
        return [w.id for w in self._root.query_tree().children if self._viewable(w.id)]

    def _viewable(self, win):
        try:
            return self._window(win).get_attributes().map_state == X.IsViewable
        except error.XError:
            return False  # the window may have gone meanwhile

    def _property(self, win, name, kind):
        try:
            prop = self._window(win).get_full_property(self._atom(name), kind)
        except error.XError:
            return None
        if prop is None or prop.format != 8:
            return None
        return bytes(prop.value)

    def title(self, win):
        """The window's title: _NET_WM_NAME (UTF-8), else WM_NAME (Latin-1)."""
        raw = self._property(win, "_NET_WM_NAME", self._atom("UTF8_STRING"))
        if raw is not None:
            return raw.decode("utf-8", "replace")
        raw = self._property(win, "WM_NAME", X.AnyPropertyType)
        return raw.decode("latin-1") if raw is not None else ""

    def windows(self, title):
        """Mapped top-level windows with exactly this title, bottom to top."""
        return [w for w in self.top_windows() if self.title(w) == title]

    def wait_for(self, what, predicate, timeout=None):
        """Polls `predicate` until it gives a true value, which it returns."""
        deadline = time.monotonic() + (self.timeout if timeout is None else timeout)
        while True:
            value = predicate()
            if value:
                return value
            if time.monotonic() > deadline:
                raise HarnessError(f"timed out waiting for {what}")
            time.sleep(0.05)

    def steady(self, what, predicate, seconds):
        """Polls `predicate` for `seconds` and fails as soon as it is false:
        for what must not happen (a box that must not reopen)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not predicate():
                raise HarnessError(f"no longer true: {what}")
            time.sleep(0.02)

    def wait_window(self, title, app=None, timeout=None):
        """The first mapped window titled `title`. With `app`, fails early
        (with its output) if the program exits first."""
        def found():
            _fail_if_exited(app, f"before showing '{title}'")
            wins = self.windows(title)
            return wins[0] if wins else None
        return self.wait_for(f"a window titled '{title}'", found, timeout)

    def wait_message_box(self, title, main, app=None, timeout=None):
        """A message box: a second mapped top-level window with the caption
        `title` beside the program's window `main`. Fails if any of it lies
        off the screen."""
        def found():
            _fail_if_exited(app, "while waiting for its message box")
            boxes = [w for w in self.windows(title) if w != main]
            return boxes[-1] if boxes else None
        box = self.wait_for(f"a message box captioned '{title}'", found, timeout)
        bx, by, bw, bh = self.geometry(box)
        sw, sh = self.screen_size()
        if bx < 0 or by < 0 or bx + bw > sw or by + bh > sh:
            mx, my, mw, mh = self.geometry(main)
            raise HarnessError(f"message box {bw}x{bh}{bx:+d}{by:+d} lies off the "
                               f"{sw}x{sh} screen (its window: {mw}x{mh}{mx:+d}{my:+d})")
        return box

    def wait_gone(self, win, timeout=None):
        """Waits until `win` is no longer mapped."""
        self.wait_for(f"window {win:#x} to close",
                      lambda: win not in self.top_windows(), timeout)

    def screen_size(self):
        """(width, height) of the screen."""
        screen = self._dpy.screen()
        return screen.width_in_pixels, screen.height_in_pixels

    def geometry(self, win):
        """(x, y, width, height) of the client area, x and y on the screen."""
        try:
            size = self._window(win).get_geometry()
            corner = self._root.translate_coords(win, 0, 0)
        except error.XError:
            raise HarnessError(f"geometry: no window {win:#x}") from None
        return corner.x, corner.y, size.width, size.height

    def move(self, win, x, y):
        """Puts a top-level window's client area at (x, y), as a user could
        with a window manager, and waits until it is there."""
        window = self._window(win)
        # The window's corner is that of its border.
        border = window.get_geometry().border_width
        window.configure(x=x - border, y=y - border)
        self._checked("move")
        self.wait_for(f"window {win:#x} at {x:+d}{y:+d}",
                      lambda: self.geometry(win)[:2] == (x, y))

    def frame(self, win, x, y, inset=(4, 20)):
        """Does what a reparenting window manager does: puts `win` into a
        frame window at (x, y), its client area `inset` from the frame's
        corner. Returns the frame."""
        _, _, w, h = self.geometry(win)
        dx, dy = inset
        frame = self._root.create_window(x, y, w + 2 * dx, h + dx + dy, 0, X.CopyFromParent,
                                         background_pixel=0x808080)
        self._window(win).reparent(frame, dx, dy)
        frame.map()
        self._checked("frame")
        self.wait_for(f"window {win:#x} in its frame",
                      lambda: self.geometry(win)[:2] == (x + dx, y + dy)
                      and self._viewable(win))
        return frame.id

    def transient_for(self, win):
        """The window `win` is a dialog of (WM_TRANSIENT_FOR), or None."""
        try:
            owner = self._window(win).get_wm_transient_for()
        except error.XError:
            return None
        return owner.id if owner else None

    # -- keys

    def focus(self, win, timeout=None):
        """Gives `win` the keyboard focus and waits until the server reports
        it. Without a window manager nothing else would: a new message box in
        particular does not take the focus by itself."""
        window = self._window(win)

        def focused():
            window.raise_window()
            window.set_input_focus(X.RevertToParent, X.CurrentTime)
            try:
                self._checked("focus")
            except HarnessError:
                return False  # not viewable yet: try again
            current = self._dpy.get_input_focus().focus
            return getattr(current, "id", current) == win
        self.wait_for(f"focus on window {win:#x}", focused, timeout)

    def _keycode(self, name):
        sym = XK.string_to_keysym(name)
        code = self._dpy.keysym_to_keycode(sym) if sym else 0
        if not code:
            raise HarnessError(f"no key named '{name}' (use X keysym names: Escape, "
                               "Return, space, Control_L, Alt_L, Left, F1 ...)")
        return code

    def _fake_key(self, kind, name, win):
        if win is not None:
            self.focus(win)
        xtest.fake_input(self._dpy, kind, self._keycode(name))
        self._checked(f"key {'down' if kind == X.KeyPress else 'up'} {name}")

    def key_down(self, name, win=None):
        self._fake_key(X.KeyPress, name, win)

    def key_up(self, name, win=None):
        self._fake_key(X.KeyRelease, name, win)

    def key(self, name, win=None):
        """Presses and releases a key (X keysym name), focusing `win` first."""
        self.key_down(name, win)
        self.key_up(name)

    def hold(self, name, seconds, win=None):
        """Holds a key down for about `seconds`."""
        self.key_down(name, win)
        try:
            time.sleep(seconds)
        finally:
            self.key_up(name)

    def request_close(self, win):
        """What a window manager sends for the close button: WM_DELETE_WINDOW."""
        message = event.ClientMessage(
            window=win, client_type=self._atom("WM_PROTOCOLS"),
            data=(32, [self._atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        self._window(win).send_event(message)
        self._checked("close request")

    def set_text_property(self, win, name, text):
        """Sets a STRING property on `win`. Its program gets a PropertyNotify:
        an event that means nothing to it, among those that do."""
        self._window(win).change_property(self._atom(name), Xatom.STRING, 8,
                                          text.encode("latin-1"))
        self._checked("property change")

    @contextlib.contextmanager
    def refusing_new_clients(self):
        """Inside the block the server is at its client limit: a program's
        connection stays, but a new one (an SDL message box opens its own)
        is refused."""
        held = []
        try:
            while len(held) < 4096:
                try:
                    held.append(display.Display(self.display))
                except error.DisplayError:
                    break
            else:
                raise HarnessError("the server takes any number of clients")
            yield
        finally:
            for dpy in held:
                dpy.close()

    # -- pixels

    def screenshot(self, win):
        """The client area of `win` as it is on the screen now."""
        _, _, w, h = self.geometry(win)
        try:
            image = self._window(win).get_image(0, 0, w, h, X.ZPixmap, 0xFFFFFFFF)
        except error.XError as e:
            raise HarnessError(f"screenshot: cannot read window {win:#x}: {e}") from None
        # The layout of a 24-bit screen: 32 bits a pixel, blue in the low byte.
        if (image.depth != 24 or len(image.data) != w * h * 4
                or self._dpy.display.info.image_byte_order != X.LSBFirst):
            raise HarnessError(f"screenshot: {image.depth}-bit image of {len(image.data)} "
                               f"bytes for {w}x{h} not handled")
        rgb = Image.frombytes("RGB", (w, h), image.data, "raw", "BGRX").tobytes()
        return Shot(w, h, rgb)

    def wait_pixel(self, win, x, y, rgb, tolerance=0, timeout=None):
        """Waits until pixel (x, y) of `win` is `rgb` (within `tolerance`);
        returns that screenshot. On a timeout the last one is written to
        $WINDOW_TEST_ARTIFACTS (or the temp folder) and named in the error."""
        last = [None]

        def matches():
            last[0] = self.screenshot(win)
            got = last[0].pixel(x, y)
            return all(abs(a - b) <= tolerance for a, b in zip(got, rgb))
        try:
            self.wait_for(f"pixel ({x}, {y}) to become {rgb}", matches, timeout)
        except HarnessError as e:
            path = self.keep(last[0], "wait_pixel") if last[0] else None
            got = last[0].pixel(x, y) if last[0] else None
            raise HarnessError(f"{e}; last seen {got}; screenshot: {path}") from None
        return last[0]

    @contextlib.contextmanager
    def kept_on_failure(self, shot, name):
        """Writes `shot` (see keep) when an assertion inside the block fails,
        and names the file in the failure."""
        try:
            yield shot
        except AssertionError as e:
            raise AssertionError(f"{e}\nscreenshot: {self.keep(shot, name)}") from None

    @staticmethod
    def keep(shot, name):
        """Writes a screenshot where a failing run can be looked at."""
        folder = os.environ.get("WINDOW_TEST_ARTIFACTS") or tempfile.gettempdir()
        os.makedirs(folder, exist_ok=True)
        return shot.save_png(os.path.join(folder, f"{name}-{os.getpid()}.png"))
