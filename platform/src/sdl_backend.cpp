// The backends of a real run: an SDL window and renderer, its events, the
// system's millisecond clock and SDL message boxes.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <bitset>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "keymap.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "sdl_renderer.h"

namespace plat {

namespace {
SDL_Window* g_window = nullptr;  // the parent of message boxes

void CloseWindow();

// SIGINT and SIGTERM end a run. They are not the close button, which each
// program answers its own way, so SDL must not turn them into SDL_QUIT.
std::atomic<int> g_signal{0};  // received, for the frame loop to end on
std::atomic<int> g_inBox{0};   // a message box blocks the frame loop
pid_t g_pid = 0;

void OnEndSignal(int sig) {
  g_signal = sig;
  // A box blocks the frame loop until it is answered: end at once. The
  // window goes with the process, and the box with it (BoxDiesWithUs).
  if (g_inBox) {
    signal(sig, SIG_DFL);
    raise(sig);
  }
}

// SDL shows an X11 box from a child process of its own: one forked while a
// box opens is killed when we end, so no box outlives the program.
void BoxDiesWithUs() {
  if (!g_inBox) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != g_pid) _exit(1);  // we ended before that took hold
}

void InstallEndSignals() {
  g_pid = getpid();
  pthread_atfork(nullptr, nullptr, BoxDiesWithUs);
  for (const int sig : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    // One ignored from the start (nohup, a background job) stays ignored.
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction on {};
    on.sa_handler = OnEndSignal;
    sigemptyset(&on.sa_mask);
    on.sa_flags = SA_RESTART;
    sigaction(sig, &on, nullptr);
  }
}

// With a signal received the window closes and the process ends by that
// signal, with the status it would have had without a handler.
void EndIfSignalled() {
  const int sig = g_signal;
  if (sig == 0) return;
  CloseWindow();
  std::fflush(nullptr);
  signal(sig, SIG_DFL);
  raise(sig);
  _exit(128 + sig);
}

class WindowRenderer : public SdlRenderer {
 public:
  ~WindowRenderer() override { Close(); }

  bool Open(const std::string& title, int width, int height) override {
    Close();
    // Hidden until the renderer stands: an OpenGL renderer may recreate the
    // window, and a shown first one would flash up and vanish again.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, SDL_WINDOW_HIDDEN);
    if (!window_) return Fail("cannot create the window");
    // The accelerated driver SDL picks (or SDL_RENDER_DRIVER names), else software.
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return Fail("cannot create a renderer");
    int w = width, h = height;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (w != width || h != height) SDL_RenderSetLogicalSize(r, width, height);
    Attach(r, width, height);
    SDL_ShowWindow(window_);
    g_window = window_;
    return true;
  }

  void SetTitle(const std::string& title) override {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
  }

 private:
  bool Fail(const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
    Close();
    return false;
  }
  void Close() {
    SDL_Renderer* r = sdl_;
    Detach();
    if (r) SDL_DestroyRenderer(r);
    if (window_) SDL_DestroyWindow(window_);
    if (g_window == window_) g_window = nullptr;
    window_ = nullptr;
  }
  SDL_Window* window_ = nullptr;
};

// Virtual-key codes of the keys set in an X key vector (32 bytes, a bit a keycode).
std::set<int> KeysIn(Display* display, const char (&keys)[32]) {
  std::set<int> held;
  for (int code = 8; code < 256; ++code) {
    if (!(keys[code / 8] & (1 << (code % 8)))) continue;
    const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0);
    if (const int vk = VirtualKeyForKeysym(sym)) held.insert(vk);
  }
  return held;
}

// Virtual-key codes of the keys held down right now, as the X server sees
// them; empty where the video driver is not X11.
std::set<int> PhysicallyHeldKeys() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!g_window || !SDL_GetWindowWMInfo(g_window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return {};
  }
  char keys[32] = {};
  XQueryKeymap(info.info.x11.display, keys);
  return KeysIn(info.info.x11.display, keys);
}

class SdlEvents : public EventSource {
 public:
  // The X events come along in order with SDL's own: the key state is then
  // read from them, not from the server's state now, which may be ahead.
  SdlEvents() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

  // A key held when a message box closes is not a new press until released:
  // SDL reports it as pressed again when the window gets the focus back, and
  // an Escape held in the quit box would then reopen it at once.
  void BoxClosed() { heldThroughBox_ = PhysicallyHeldKeys(); }

  void Pump() override {
    EndIfSignalled();
    if (!inOrder_ && !heldThroughBox_.empty()) KeepOnlyHeld(PhysicallyHeldKeys());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_SYSWMEVENT:
          if (e.syswm.msg->subsystem == SDL_SYSWM_X11) OnXEvent(e.syswm.msg->msg.x11.event);
          break;
        case SDL_KEYDOWN:
          if (const int vk = VirtualKeyFor(e.key.keysym.scancode)) {
            // A press after an unreported release: SDL took the pair for an
            // auto-repeat, but the server sends no fake releases.
            const bool afterRelease = std::exchange(pressAfterRelease_, false);
            if (afterRelease) input::KeyUp(vk);
            input::KeyDown(vk, !afterRelease &&
                                   (e.key.repeat != 0 || heldThroughBox_.count(vk) != 0));
          }
          break;
        case SDL_KEYUP:
          if (lastRelease_) unreported_.reset(std::exchange(lastRelease_, 0));
          if (const int vk = VirtualKeyFor(e.key.keysym.scancode)) input::KeyUp(vk);
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input::FocusLost();
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) input::CloseRequested();
          break;
        case SDL_QUIT:
          input::CloseRequested();
          break;
        default:
          break;
      }
    }
  }

 private:
  void KeepOnlyHeld(const std::set<int>& held) {
    std::erase_if(heldThroughBox_, [&](int vk) { return !held.count(vk); });
  }

  // Each X event comes just before the SDL events made from it.
  void OnXEvent(const XEvent& x) {
    if (!display_) {
      // Without fake releases for held keys every release is a real one.
      display_ = x.xany.display;
      Bool supported = False;
      inOrder_ = XkbSetDetectableAutoRepeat(display_, True, &supported) && supported;
    }
    lastRelease_ = 0;
    if (!inOrder_) return;
    switch (x.type) {
      case KeyPress:
        pressAfterRelease_ = unreported_.test(x.xkey.keycode);
        unreported_.reset(x.xkey.keycode);
        break;
      case KeyRelease: {
        pressAfterRelease_ = false;
        unreported_.set(x.xkey.keycode);  // until SDL reports it
        lastRelease_ = x.xkey.keycode;
        const KeySym sym = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(x.xkey.keycode), 0, 0);
        heldThroughBox_.erase(VirtualKeyForKeysym(sym));
        break;
      }
      case KeymapNotify: {
        // Sent on focus and pointer entry: keys released while others had them.
        KeepOnlyHeld(KeysIn(display_, x.xkeymap.key_vector));
        [[fallthrough]];
      }
      case FocusIn:
      case FocusOut:
        // SDL brings its key state up to date here with events of its own.
        unreported_.reset();
        pressAfterRelease_ = false;
        break;
      default:
        break;
    }
  }

  std::set<int> heldThroughBox_;
  Display* display_ = nullptr;
  bool inOrder_ = false;  // every X key release is a real one
  // X releases (by keycode) that SDL made no SDL_KEYUP of: it folds a release
  // and a press of the same key under 2 ms apart into one repeat, also with
  // other events between them.
  std::bitset<256> unreported_;
  unsigned lastRelease_ = 0;        // keycode of the X release just read
  bool pressAfterRelease_ = false;  // the X press just read came after an unreported release
};

class SystemClock : public Clock {
 public:
  // Milliseconds since the system started, suspend included, cut to 32 bits.
  uint32_t Now() override {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u +
                        static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
  }
  void Sleep(uint32_t ms) override { SDL_Delay(ms); }
};

// SDL 2.26 places an X11 box over its parent by adding the parent's offset
// within its X parent to a point it then translates to the screen, so that
// offset counts twice. In a window manager's frame the offset is the border;
// on the bare root it is the window's whole position, and the box lands off
// to the lower right, or off the screen. There the box goes without a
// parent, and SDL centres it on the screen.
SDL_Window* BoxParent() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!g_window || !SDL_GetWindowWMInfo(g_window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return g_window;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(info.info.x11.display, info.info.x11.window, &root, &parent, &children, &count)) {
    return g_window;
  }
  if (children) XFree(children);
  return parent == root ? nullptr : g_window;
}

class SdlDialogs : public Dialogs {
 public:
  int Show(const std::string& title, const std::string& text, bool confirm,
           bool serious) override {
    // Enter answers OK; Escape Cancel, or OK when that is the only button.
    Uint32 okKeys = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (!confirm) okKeys |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    const SDL_MessageBoxButtonData ok{okKeys, 1, "OK"};
    const SDL_MessageBoxButtonData cancel{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"};
    const SDL_MessageBoxButtonData buttons[2] = {ok, cancel};
    SDL_MessageBoxData box{};
    box.flags = (serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION) |
                SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = BoxParent();
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = confirm ? 2 : 1;
    box.buttons = buttons;
    int pressed = -1;
    g_inBox = 1;
    EndIfSignalled();  // one that came just before
    const int shown = SDL_ShowMessageBox(&box, &pressed);
    g_inBox = 0;
    if (auto* events = dynamic_cast<SdlEvents*>(ActiveBackends().events.get())) {
      events->BoxClosed();
    }
    if (shown != 0) {
      // A question that cannot be asked must not block what the user asked
      // for (with Cancel the quit question could never be answered): it goes
      // ahead, and there is nothing to save that OK could lose.
      std::fprintf(stderr, "cannot show a message box (%s)%s: %s\n", SDL_GetError(),
                   confirm ? ", taken as OK" : "", text.c_str());
      return confirm ? 1 : 0;
    }
    // Closed any other way than by a button: Cancel.
    return pressed == 1 ? 1 : 0;
  }
};

// Only video drivers that show something on a screen, unless SDL_VIDEODRIVER
// names one: SDL would otherwise fall back to its offscreen driver when no
// display opens, and the program would run unseen.
void AskForDisplayDrivers() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && *asked) return;
  // Wayland cannot connect without a runtime folder or a socket named
  // outright, and libwayland would print a complaint of its own.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool waylandReachable = (runtime && *runtime) || (wayland && *wayland == '/') ||
                                std::getenv("WAYLAND_SOCKET");
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !waylandReachable) continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Ends the run: the renderer and the window close at once. SDL_Quit is left
// out on purpose: at the process end it would only unload the GL driver and
// drop dbus state, whose leftovers the leak checker can then no longer name
// (and so not tell from ours); the process end frees all of it anyway.
void CloseWindow() { ActiveBackends().renderer.reset(); }

class SdlProcess : public Process {
 public:
  void Terminate(int exitCode) override {
    CloseWindow();  // this object goes with the other backends at exit
    std::fflush(nullptr);
    std::exit(exitCode);
  }
};

// The program's own folder, from /proc/self/exe (argv[0] as a fallback).
std::string OwnFolder(const char* argv0) {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string(argv0 ? argv0 : "");
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string(".") : exe.substr(0, slash ? slash : 1);
}
}  // namespace

std::unique_ptr<Renderer> MakeWindowRenderer() { return std::make_unique<WindowRenderer>(); }

int RunProgram(int argc, char** argv, void (*body)()) {
  const std::string folder = OwnFolder(argc > 0 ? argv[0] : nullptr);
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "cannot change to the program's folder %s\n", folder.c_str());
  }
  // Our pacing does the waiting, so no vsync; and batching must be asked for
  // whenever SDL_RENDER_DRIVER picks the driver.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  AskForDisplayDrivers();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // No box: without a video driver there is nothing to show one on.
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "cannot open a window: %s (%s%s)\n", SDL_GetError(),
                 display && *display ? "DISPLAY=" : "DISPLAY is not set", display ? display : "");
    return 1;
  }
  InstallEndSignals();
  Backends b;
  b.renderer = MakeWindowRenderer();
  b.events = std::make_unique<SdlEvents>();
  b.clock = std::make_unique<SystemClock>();
  b.dialogs = std::make_unique<SdlDialogs>();
  b.random = MakeDefaultRandom();
  b.process = std::make_unique<SdlProcess>();
  InstallBackends(std::move(b));
  body();
  CloseWindow();
  return 0;
}

}  // namespace plat
