"""Real-window test kit: a private Xvfb, the program under test, its windows.

Talks to the X server through libX11/libXtst (ctypes), so it needs no Python
packages beyond the standard library. See README.md beside this file.
"""

import contextlib
import ctypes
import ctypes.util
import os
import signal
import struct
import subprocess
import tempfile
import time
import zlib

__all__ = ["XSession", "App", "Shot", "HarnessError", "alive"]


class HarnessError(AssertionError):
    """A wait timed out or the X server refused something."""


# ---- Xlib through ctypes ------------------------------------------------------

_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong

_IsViewable = 2
_ZPixmap = 2
_RevertToParent = 2
_ClientMessage = 33
_AllPlanes = ctypes.c_ulong(0xFFFFFFFFFFFFFFFF)


class _XErrorEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p),
                ("resourceid", ctypes.c_ulong), ("serial", ctypes.c_ulong),
                ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
                ("minor_code", ctypes.c_ubyte)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", _Window),
                ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", _Window), ("message_type", _Atom),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p,
                                  ctypes.POINTER(_XErrorEvent))


def _load(name, soname):
    path = ctypes.util.find_library(name) or soname
    return ctypes.CDLL(path)


def _bind(lib, name, restype, *argtypes):
    fn = getattr(lib, name)
    fn.restype = restype
    fn.argtypes = list(argtypes)
    return fn


class _Xlib:
    """The few Xlib calls the harness needs, with typed signatures."""

    def __init__(self):
        x = _load("X11", "libX11.so.6")
        t = _load("Xtst", "libXtst.so.6")
        P, W, A, I, U = ctypes.c_void_p, _Window, _Atom, ctypes.c_int, ctypes.c_uint
        ptr = ctypes.POINTER
        self.XOpenDisplay = _bind(x, "XOpenDisplay", P, ctypes.c_char_p)
        self.XCloseDisplay = _bind(x, "XCloseDisplay", I, P)
        self.XSetErrorHandler = _bind(x, "XSetErrorHandler", P, _ERROR_HANDLER)
        self.XDefaultRootWindow = _bind(x, "XDefaultRootWindow", W, P)
        self.XSync = _bind(x, "XSync", I, P, I)
        self.XFree = _bind(x, "XFree", I, P)
        self.XQueryTree = _bind(x, "XQueryTree", I, P, W, ptr(W), ptr(W), ptr(ptr(W)),
                                ptr(U))
        self.XInternAtom = _bind(x, "XInternAtom", A, P, ctypes.c_char_p, I)
        self.XGetWindowProperty = _bind(
            x, "XGetWindowProperty", I, P, W, A, ctypes.c_long, ctypes.c_long, I, A,
            ptr(A), ptr(I), ptr(ctypes.c_ulong), ptr(ctypes.c_ulong),
            ptr(ptr(ctypes.c_ubyte)))
        self.XGetWindowAttributes = _bind(x, "XGetWindowAttributes", I, P, W,
                                          ptr(_XWindowAttributes))
        self.XTranslateCoordinates = _bind(x, "XTranslateCoordinates", I, P, W, W, I, I,
                                           ptr(I), ptr(I), ptr(W))
        self.XSetInputFocus = _bind(x, "XSetInputFocus", I, P, W, I, ctypes.c_ulong)
        self.XGetInputFocus = _bind(x, "XGetInputFocus", I, P, ptr(W), ptr(I))
        self.XRaiseWindow = _bind(x, "XRaiseWindow", I, P, W)
        self.XMoveWindow = _bind(x, "XMoveWindow", I, P, W, I, I)
        self.XCreateSimpleWindow = _bind(x, "XCreateSimpleWindow", W, P, W, I, I, U, U, U,
                                         ctypes.c_ulong, ctypes.c_ulong)
        self.XReparentWindow = _bind(x, "XReparentWindow", I, P, W, W, I, I)
        self.XMapWindow = _bind(x, "XMapWindow", I, P, W)
        self.XGetTransientForHint = _bind(x, "XGetTransientForHint", I, P, W, ptr(W))
        self.XStringToKeysym = _bind(x, "XStringToKeysym", ctypes.c_ulong, ctypes.c_char_p)
        self.XKeysymToKeycode = _bind(x, "XKeysymToKeycode", ctypes.c_ubyte, P,
                                      ctypes.c_ulong)
        self.XGetImage = _bind(x, "XGetImage", ptr(_XImage), P, W, I, I, U, U,
                               ctypes.c_ulong, I)
        self.XDestroyImage = _bind(x, "XDestroyImage", I, ptr(_XImage))
        self.XSendEvent = _bind(x, "XSendEvent", I, P, W, I, ctypes.c_long, ptr(_XEvent))
        self.XChangeProperty = _bind(x, "XChangeProperty", I, P, W, A, A, I, I,
                                     ctypes.c_char_p, I)
        self.XTestFakeKeyEvent = _bind(t, "XTestFakeKeyEvent", I, P, U, I, ctypes.c_ulong)


_xlib = None
_errors = []  # (code, request, resource) of X errors not yet reported


@_ERROR_HANDLER
def _on_error(_dpy, event):
    # Xlib's default handler would end the test process; a window that went
    # away between two calls is normal here.
    e = event.contents
    _errors.append((e.error_code, e.request_code, e.resourceid))
    return 0


def _lib():
    global _xlib
    if _xlib is None:
        _xlib = _Xlib()
    return _xlib


# ---- screenshots --------------------------------------------------------------

class Shot:
    """A window's client area as RGB rows; pixel(x, y) -> (r, g, b)."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, bytes(rgb)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x}, {y}) outside {self.width}x{self.height}")
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def count(self, rgb, tolerance=0):
        """How many pixels lie within `tolerance` of `rgb` in every channel."""
        r, g, b = rgb
        px = self.rgb
        n = 0
        for i in range(0, len(px), 3):
            if (abs(px[i] - r) <= tolerance and abs(px[i + 1] - g) <= tolerance
                    and abs(px[i + 2] - b) <= tolerance):
                n += 1
        return n

    def save_png(self, path):
        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride]
                       for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height,
                                               8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))
        return path


def _shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift


def _ximage_to_rgb(img):
    w, h, bpl = img.width, img.height, img.bytes_per_line
    if img.bits_per_pixel != 32:
        raise HarnessError(f"screenshot: {img.bits_per_pixel} bits per pixel not handled")
    data = ctypes.string_at(img.data, bpl * h)
    order = "<" if img.byte_order == 0 else ">"
    shifts = [_shift_of(m) for m in (img.red_mask, img.green_mask, img.blue_mask)]
    out = bytearray(w * h * 3)
    if (bpl == w * 4 and order == "<"
            and (img.red_mask, img.green_mask, img.blue_mask) == (0xFF0000, 0xFF00, 0xFF)):
        # The usual 24-bit layout, bytes B G R x: slice instead of a pixel loop.
        out[0::3], out[1::3], out[2::3] = data[2::4], data[1::4], data[0::4]
        return out
    o = 0
    for y in range(h):
        for v in struct.unpack_from(f"{order}{w}I", data, y * bpl):
            out[o] = (v >> shifts[0]) & 0xFF
            out[o + 1] = (v >> shifts[1]) & 0xFF
            out[o + 2] = (v >> shifts[2]) & 0xFF
            o += 3
    return out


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
        x = _lib()
        x.XSetErrorHandler(_on_error)
        self._dpy = x.XOpenDisplay(self.display.encode())
        if not self._dpy:
            self.close()
            raise HarnessError(f"cannot connect to Xvfb on {self.display}")
        self._root = x.XDefaultRootWindow(self._dpy)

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
            _lib().XCloseDisplay(self._dpy)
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
        _lib().XSync(self._dpy, 0)
        if _errors:
            errors = list(_errors)
            _errors.clear()
            raise HarnessError(f"{what}: X error(s) {errors}")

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
        return _lib().XInternAtom(self._dpy, name.encode(), 0)

    def top_windows(self):
        """Mapped top-level windows, bottom to top. Without a window manager
        they are the root's children, message boxes included."""
        x = _lib()
        root, parent = _Window(), _Window()
        children = ctypes.POINTER(_Window)()
        n = ctypes.c_uint()
        if not x.XQueryTree(self._dpy, self._root, ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(n)):
            return []
        ids = [children[i] for i in range(n.value)]
        if children:
            x.XFree(children)
        return [w for w in ids if self._viewable(w)]

    def _viewable(self, win):
        attrs = _XWindowAttributes()
        ok = _lib().XGetWindowAttributes(self._dpy, win, ctypes.byref(attrs))
        _errors.clear()  # the window may have gone meanwhile
        return bool(ok) and attrs.map_state == _IsViewable

    def _property(self, win, name, kind):
        x = _lib()
        actual, fmt = _Atom(), ctypes.c_int()
        nitems, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        status = x.XGetWindowProperty(self._dpy, win, self._atom(name), 0, 4096, 0, kind,
                                      ctypes.byref(actual), ctypes.byref(fmt),
                                      ctypes.byref(nitems), ctypes.byref(after),
                                      ctypes.byref(data))
        _errors.clear()
        if status != 0 or not data:
            return None
        try:
            if fmt.value != 8:
                return None
            return ctypes.string_at(data, nitems.value)
        finally:
            x.XFree(data)

    def title(self, win):
        """The window's title: _NET_WM_NAME (UTF-8), else WM_NAME (Latin-1)."""
        raw = self._property(win, "_NET_WM_NAME", self._atom("UTF8_STRING"))
        if raw is not None:
            return raw.decode("utf-8", "replace")
        raw = self._property(win, "WM_NAME", 0)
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
        attrs = _XWindowAttributes()
        _lib().XGetWindowAttributes(self._dpy, self._root, ctypes.byref(attrs))
        self._checked("screen size")
        return attrs.width, attrs.height

    def geometry(self, win):
        """(x, y, width, height) of the client area, x and y on the screen."""
        x = _lib()
        attrs = _XWindowAttributes()
        if not x.XGetWindowAttributes(self._dpy, win, ctypes.byref(attrs)):
            self._checked("geometry")
            raise HarnessError(f"geometry: no window {win:#x}")
        ax, ay, child = ctypes.c_int(), ctypes.c_int(), _Window()
        x.XTranslateCoordinates(self._dpy, win, self._root, 0, 0, ctypes.byref(ax),
                                ctypes.byref(ay), ctypes.byref(child))
        self._checked("geometry")
        return ax.value, ay.value, attrs.width, attrs.height

    def move(self, win, x, y):
        """Puts a top-level window's client area at (x, y), as a user could
        with a window manager, and waits until it is there."""
        lib = _lib()
        attrs = _XWindowAttributes()
        lib.XGetWindowAttributes(self._dpy, win, ctypes.byref(attrs))
        # The window's corner is that of its border.
        lib.XMoveWindow(self._dpy, win, x - attrs.border_width, y - attrs.border_width)
        self._checked("move")
        self.wait_for(f"window {win:#x} at {x:+d}{y:+d}",
                      lambda: self.geometry(win)[:2] == (x, y))

    def frame(self, win, x, y, inset=(4, 20)):
        """Does what a reparenting window manager does: puts `win` into a
        frame window at (x, y), its client area `inset` from the frame's
        corner. Returns the frame."""
        lib = _lib()
        _, _, w, h = self.geometry(win)
        dx, dy = inset
        frame = lib.XCreateSimpleWindow(self._dpy, self._root, x, y, w + 2 * dx, h + dx + dy,
                                        0, 0, 0x808080)
        lib.XReparentWindow(self._dpy, win, frame, dx, dy)
        lib.XMapWindow(self._dpy, frame)
        self._checked("frame")
        self.wait_for(f"window {win:#x} in its frame",
                      lambda: self.geometry(win)[:2] == (x + dx, y + dy)
                      and self._viewable(win))
        return frame

    def transient_for(self, win):
        """The window `win` is a dialog of (WM_TRANSIENT_FOR), or None."""
        owner = _Window()
        found = _lib().XGetTransientForHint(self._dpy, win, ctypes.byref(owner))
        _errors.clear()
        return owner.value if found else None

    # -- keys

    def focus(self, win, timeout=None):
        """Gives `win` the keyboard focus and waits until the server reports
        it. Without a window manager nothing else would: a new message box in
        particular does not take the focus by itself."""
        x = _lib()

        def focused():
            x.XRaiseWindow(self._dpy, win)
            x.XSetInputFocus(self._dpy, win, _RevertToParent, 0)
            try:
                self._checked("focus")
            except HarnessError:
                return False  # not viewable yet: try again
            current, revert = _Window(), ctypes.c_int()
            x.XGetInputFocus(self._dpy, ctypes.byref(current), ctypes.byref(revert))
            return current.value == win
        self.wait_for(f"focus on window {win:#x}", focused, timeout)

    def _keycode(self, name):
        x = _lib()
        sym = x.XStringToKeysym(name.encode())
        code = x.XKeysymToKeycode(self._dpy, sym) if sym else 0
        if not code:
            raise HarnessError(f"no key named '{name}' (use X keysym names: Escape, "
                               "Return, space, Control_L, Alt_L, Left, F1 ...)")
        return code

    def key_down(self, name, win=None):
        if win is not None:
            self.focus(win)
        _lib().XTestFakeKeyEvent(self._dpy, self._keycode(name), 1, 0)
        self._checked(f"key down {name}")

    def key_up(self, name, win=None):
        if win is not None:
            self.focus(win)
        _lib().XTestFakeKeyEvent(self._dpy, self._keycode(name), 0, 0)
        self._checked(f"key up {name}")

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
        ev = _XEvent()
        ev.xclient.type = _ClientMessage
        ev.xclient.window = win
        ev.xclient.message_type = self._atom("WM_PROTOCOLS")
        ev.xclient.format = 32
        ev.xclient.l[0] = self._atom("WM_DELETE_WINDOW")
        ev.xclient.l[1] = 0
        _lib().XSendEvent(self._dpy, win, 0, 0, ctypes.byref(ev))
        self._checked("close request")

    def set_text_property(self, win, name, text):
        """Sets a STRING property on `win`. Its program gets a PropertyNotify:
        an event that means nothing to it, among those that do."""
        data = text.encode("latin-1")
        _lib().XChangeProperty(self._dpy, win, self._atom(name), self._atom("STRING"), 8,
                               0, data, len(data))
        self._checked("property change")

    @contextlib.contextmanager
    def refusing_new_clients(self):
        """Inside the block the server is at its client limit: a program's
        connection stays, but a new one (an SDL message box opens its own)
        is refused."""
        x = _lib()
        held = []
        try:
            while len(held) < 4096:
                dpy = x.XOpenDisplay(self.display.encode())
                if not dpy:
                    break
                held.append(dpy)
            else:
                raise HarnessError("the server takes any number of clients")
            yield
        finally:
            for dpy in held:
                x.XCloseDisplay(dpy)

    # -- pixels

    def screenshot(self, win):
        """The client area of `win` as it is on the screen now."""
        x = _lib()
        _, _, w, h = self.geometry(win)
        img = x.XGetImage(self._dpy, win, 0, 0, w, h, _AllPlanes, _ZPixmap)
        self._checked("screenshot")
        if not img:
            raise HarnessError(f"screenshot: cannot read window {win:#x}")
        try:
            return Shot(w, h, _ximage_to_rgb(img.contents))
        finally:
            x.XDestroyImage(img)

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
