// SDL's events as key presses, releases, focus and close requests, with the
// X server's own view of the keys where SDL's falls short.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>

#include <bitset>
#include <memory>
#include <set>
#include <utility>

#include "platform/testing/keymap.h"
#include "platform/testing/backend.h"
#include "sdl_backends.h"

namespace plat {

namespace {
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
  SDL_Window* window = OpenWindow();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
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
}  // namespace

std::unique_ptr<EventSource> MakeSdlEvents() { return std::make_unique<SdlEvents>(); }

void MessageBoxClosed() {
  if (auto* events = dynamic_cast<SdlEvents*>(ActiveBackends().events.get())) events->BoxClosed();
}

}  // namespace plat
