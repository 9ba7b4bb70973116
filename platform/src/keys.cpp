#include "core_state.h"
#include "platform/platform.h"

using plat::core::S;

namespace {
bool Valid(int vk) { return vk >= 0 && vk < plat::core::kKeyCount; }

// Left and right modifiers also drive the generic code (Shift 16, Ctrl 17, Alt 18).
int GenericOf(int vk) { return vk >= vk::LShift && vk <= vk::RMenu ? 16 + (vk - 160) / 2 : 0; }

void Press(int vk, bool repeat) {
  plat::core::KeyState& k = S().keys;
  // Repeats, presses while a box is open and keys already held are no hits.
  if (!repeat && !k.down[vk] && !k.modalOpen) ++k.hits[vk];
  k.down[vk] = true;
}
}  // namespace

namespace plat::input {

void KeyDown(int vk, bool repeat) {
  if (!Valid(vk)) return;
  if (const int g = GenericOf(vk)) Press(g, repeat || S().keys.down[vk ^ 1]);
  Press(vk, repeat);
}

void KeyUp(int vk) {
  if (!Valid(vk)) return;
  core::KeyState& k = S().keys;
  k.down[vk] = false;
  // 160/161, 162/163 and 164/165 are pairs: the generic code stays down while the other is.
  if (const int g = GenericOf(vk)) k.down[g] = k.down[vk ^ 1];
}

void FocusLost() { S().keys.down.fill(false); }

void CloseRequested() { S().keys.closePending = true; }

}  // namespace plat::input

int IsKeyDown(int code) { return Valid(code) && S().keys.down[code] ? 1 : 0; }

int KeyHitCount(int code) {
  if (!Valid(code)) return 0;
  const int n = S().keys.hits[code];
  S().keys.hits[code] = 0;
  return n;
}

void ClearKeyState() {
  plat::core::KeyState& k = S().keys;
  k.down.fill(false);
  k.hits.fill(0);
}

int TerminateRequested() {
  if (!S().keys.closePending) return 0;
  S().keys.closePending = false;
  return 1;
}
