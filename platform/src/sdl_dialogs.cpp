// SDL message boxes over the program's window.
#include <SDL.h>
#include <SDL_syswm.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/testing/backend.h"
#include "sdl_backends.h"

namespace plat {

namespace {
bool g_inBox = false;  // a box is opening or open
pid_t g_pid = 0;              // ours; SDL shows an X11 box from a child
// Set by a box's child whose X connection broke (its window was killed): the
// box was shown and went without an answer. Shared: the child cannot write
// our memory.
int* g_boxLost = nullptr;
XIOErrorHandler g_xlibOnLost = nullptr;  // Xlib's own, for our connection

// A child forked while a box opens is killed when we end, so no box
// outlives the program.
void InBoxChild() {
  if (!g_inBox) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != g_pid) _exit(1);  // we ended before that took hold
}

// A box's child holds copies of our X connection and of all our state.
// Xlib's handler would end it with exit, whose teardown there destroys the
// game's window over that copy: the child must end with _exit.
int OnConnectionLost(Display* display) {
  if (getpid() != g_pid) {
    if (g_boxLost) *g_boxLost = 1;
    _exit(1);
  }
  return g_xlibOnLost ? g_xlibOnLost(display) : 0;
}

// SDL 2.26 places an X11 box over its parent by adding the parent's offset
// within its X parent to a point it then translates to the screen, so that
// offset counts twice. In a window manager's frame the offset is the border;
// on the bare root it is the window's whole position, and the box lands off
// to the lower right, or off the screen. There the box goes without a
// parent, and SDL centres it on the screen.
SDL_Window* BoxParent() {
  SDL_Window* window = OpenWindow();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return window;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(info.info.x11.display, info.info.x11.window, &root, &parent, &children, &count)) {
    return window;
  }
  if (children) XFree(children);
  return parent == root ? nullptr : window;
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
    if (g_boxLost) *g_boxLost = 0;
    g_inBox = true;
    const int shown = SDL_ShowMessageBox(&box, &pressed);
    g_inBox = false;
    MessageBoxClosed();
    const bool lost = g_boxLost && *g_boxLost;
    if (shown != 0 && !lost) {
      // A question that cannot be asked must not block what the user asked
      // for (with Cancel the quit question could never be answered): it goes
      // ahead, and there is nothing to save that OK could lose.
      std::fprintf(stderr, "cannot show a message box (%s)%s: %s\n", SDL_GetError(),
                   confirm ? ", taken as OK" : "", text.c_str());
      return confirm ? 1 : 0;
    }
    // Closed any other way than by a button, or killed: Cancel.
    return shown == 0 && pressed == 1 ? 1 : 0;
  }
};
}  // namespace

// Once a run, before any box.
std::unique_ptr<Dialogs> MakeSdlDialogs() {
  g_pid = getpid();
  void* shared =
      mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared != MAP_FAILED) g_boxLost = static_cast<int*>(shared);
  g_xlibOnLost = XSetIOErrorHandler(OnConnectionLost);
  pthread_atfork(nullptr, nullptr, InBoxChild);
  return std::make_unique<SdlDialogs>();
}

}  // namespace plat
