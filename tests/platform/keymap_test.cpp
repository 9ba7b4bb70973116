/*
 * Checks that both ways of naming a key, SDL scancodes and X keysyms, give the same Windows
 * virtual-key code for a table of keys. Unknown or out-of-range input must give 0. No two
 * scancodes may share a code, except the main and keypad Enter.
 */
#include <SDL_keyboard.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/testing/keymap.h"
#include "platform/platform.h"

namespace {

// One row per key: the scancode and the keysym must each map to `vk`.
struct Case {
  SDL_Scancode scancode;
  unsigned long keysym;
  int vk;
};

// Both routes to a key (SDL events and the X key map) must agree.
const Case kKeys[] = {
    {SDL_SCANCODE_LCTRL, XK_Control_L, vk::LControl}, {SDL_SCANCODE_RCTRL, XK_Control_R, 163},
    {SDL_SCANCODE_LALT, XK_Alt_L, vk::LMenu},          {SDL_SCANCODE_RALT, XK_Alt_R, 165},
    {SDL_SCANCODE_LSHIFT, XK_Shift_L, vk::LShift},     {SDL_SCANCODE_RSHIFT, XK_Shift_R, 161},
    {SDL_SCANCODE_RETURN, XK_Return, vk::Return},      {SDL_SCANCODE_KP_ENTER, XK_KP_Enter, 13},
    {SDL_SCANCODE_SPACE, XK_space, vk::Space},         {SDL_SCANCODE_ESCAPE, XK_Escape, 27},
    {SDL_SCANCODE_LEFT, XK_Left, vk::Left},            {SDL_SCANCODE_UP, XK_Up, vk::Up},
    {SDL_SCANCODE_RIGHT, XK_Right, vk::Right},         {SDL_SCANCODE_DOWN, XK_Down, vk::Down},
    {SDL_SCANCODE_F1, XK_F1, vk::F1},                  {SDL_SCANCODE_F2, XK_F2, vk::F2},
    {SDL_SCANCODE_F12, XK_F12, 123},                   {SDL_SCANCODE_A, XK_a, 'A'},
    {SDL_SCANCODE_Z, XK_z, 'Z'},                       {SDL_SCANCODE_0, XK_0, '0'},
    {SDL_SCANCODE_9, XK_9, '9'},                       {SDL_SCANCODE_TAB, XK_Tab, vk::Tab},
    {SDL_SCANCODE_BACKSPACE, XK_BackSpace, vk::Back},  {SDL_SCANCODE_DELETE, XK_Delete, 46},
};

TEST(KeyMap, ScancodesAndKeysymsGiveWindowsVirtualKeys) {
  for (const Case& c : kKeys) {
    EXPECT_EQ(plat::VirtualKeyFor(c.scancode), c.vk) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(plat::VirtualKeyForKeysym(c.keysym), c.vk) << SDL_GetScancodeName(c.scancode);
  }
}

TEST(KeyMap, UnknownKeysGiveZero) {
  EXPECT_EQ(plat::VirtualKeyFor(SDL_SCANCODE_UNKNOWN), 0);
  // One below the scancode range and one at its end: both must give 0.
  EXPECT_EQ(plat::VirtualKeyFor(-1), 0);
  EXPECT_EQ(plat::VirtualKeyFor(SDL_NUM_SCANCODES), 0);
  EXPECT_EQ(plat::VirtualKeyForKeysym(XK_VoidSymbol), 0);
}

TEST(KeyMap, NoTwoScancodesShareACodeExceptTheTwoEnterKeys) {
  // Counts per code. Every result must lie in 0..255, and 0 means unmapped, so it is not counted.
  int seen[256] = {};
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    const int v = plat::VirtualKeyFor(sc);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 256);
    if (v) ++seen[v];
  }
  // The table maps both Return and keypad Enter to the same code, so only that code may be counted
  // twice.
  for (int v = 1; v < 256; ++v) EXPECT_LE(seen[v], v == vk::Return ? 2 : 1) << v;
}

}  // namespace
