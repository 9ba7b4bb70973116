// SIGINT and SIGTERM end a run. They are not the close button, which each
// program answers its own way, so SDL must not turn them into SDL_QUIT.
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "sdl_backends.h"

namespace plat {

namespace {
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
}  // namespace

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

void SetBoxOpen(bool open) { g_inBox = open ? 1 : 0; }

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

}  // namespace plat
