// A small program for the real-window tests: a known picture, and the quit
// confirmation that both programs use (Escape or the close button, OK ends).
#include "platform/platform.h"

namespace {

void Body() {
  SetApplicationTitle("Fensterprobe");
  OpenGraphicsWindow(320, 240, 0, 60, 0);
  SetClsColor(0, 0, 64);
  for (;;) {
    Cls();
    SetColor(255, 128, 0);
    DrawRect(40, 30, 50, 20);
    SetColor(255, 255, 255);
    DrawTextAt("Fensterprobe", 8, 200);
    // Both must be queried every frame: an unread hit would open the box later.
    const bool escape = KeyHitCount(vk::Escape) > 0;
    const bool close = TerminateRequested() != 0;
    if ((escape || close) && Confirm("Wirklich beenden?", 0)) TerminateProgram();
    Flip(-1);
  }
}

}  // namespace

int main(int argc, char** argv) { return plat::RunProgram(argc, argv, Body); }
