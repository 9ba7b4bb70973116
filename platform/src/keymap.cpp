/*
 * Translates physical keys, given as SDL scancodes or X11 keysyms, into the virtual-key numbers
 * the key state is indexed by, with 0 for a key that has none. Scancodes go through an array built
 * once from ranges and a table. Keysyms are matched by range first, then by a linear search of a
 * second table.
 */
#include "platform/testing/keymap.h"

#include <SDL_scancode.h>
#include <X11/keysym.h>

#include <array>

namespace plat {

namespace {
// One scancode and the virtual key it yields; several scancodes may share a key, as both Enter
// keys give 13.
struct Entry {
  SDL_Scancode scancode;
  int vk;
};

// Keys by position (scancode); the left and right modifiers stay apart.
constexpr Entry kTable[] = {
    {SDL_SCANCODE_BACKSPACE, 8},   {SDL_SCANCODE_TAB, 9},           {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_KP_ENTER, 13},   {SDL_SCANCODE_PAUSE, 19},        {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, 27},     {SDL_SCANCODE_SPACE, 32},        {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_PAGEDOWN, 34},   {SDL_SCANCODE_END, 35},          {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_LEFT, 37},       {SDL_SCANCODE_UP, 38},           {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_DOWN, 40},       {SDL_SCANCODE_PRINTSCREEN, 44},  {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},     {SDL_SCANCODE_0, '0'},           {SDL_SCANCODE_1, '1'},
    {SDL_SCANCODE_2, '2'},         {SDL_SCANCODE_3, '3'},           {SDL_SCANCODE_4, '4'},
    {SDL_SCANCODE_5, '5'},         {SDL_SCANCODE_6, '6'},           {SDL_SCANCODE_7, '7'},
    {SDL_SCANCODE_8, '8'},         {SDL_SCANCODE_9, '9'},           {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},       {SDL_SCANCODE_APPLICATION, 93},  {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_1, 97},       {SDL_SCANCODE_KP_2, 98},         {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100},      {SDL_SCANCODE_KP_5, 101},        {SDL_SCANCODE_KP_6, 102},
    {SDL_SCANCODE_KP_7, 103},      {SDL_SCANCODE_KP_8, 104},        {SDL_SCANCODE_KP_9, 105},
    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107},   {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PERIOD, 110}, {SDL_SCANCODE_KP_DIVIDE, 111},   {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145}, {SDL_SCANCODE_LSHIFT, 160},     {SDL_SCANCODE_RSHIFT, 161},
    {SDL_SCANCODE_LCTRL, 162},     {SDL_SCANCODE_RCTRL, 163},       {SDL_SCANCODE_LALT, 164},
    {SDL_SCANCODE_RALT, 165},      {SDL_SCANCODE_SEMICOLON, 186},   {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},     {SDL_SCANCODE_MINUS, 189},       {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},     {SDL_SCANCODE_GRAVE, 192},       {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

// Letters and F-keys run in order in both codings.
std::array<int, SDL_NUM_SCANCODES> BuildMap() {
  // Zero-filled, so every scancode that the loops and the table leave out gives 0.
  std::array<int, SDL_NUM_SCANCODES> map{};
  for (int i = 0; i < 26; ++i) map[SDL_SCANCODE_A + i] = 'A' + i;
  for (int i = 0; i < 12; ++i) map[SDL_SCANCODE_F1 + i] = 112 + i;
  // F13 starts its own run because its scancode does not follow F12's; it continues at 124, so F1
  // to F24 give 112 to 135.
  for (int i = 0; i < 12; ++i) map[SDL_SCANCODE_F13 + i] = 124 + i;
  // The table is applied after the ranges, so an entry would win over a range value for the same
  // scancode.
  for (const Entry& e : kTable) map[e.scancode] = e.vk;
  return map;
}
}  // namespace

namespace {
// Counterpart of Entry for keys that arrive as X11 keysyms rather than scancodes.
struct SymEntry {
  unsigned long keysym;
  int vk;
};
// Holds only keys outside the letter, digit and function ranges; keypad digits and punctuation are
// not listed, so they map to 0. ISO_Level3_Shift shares 165 with right Alt.
constexpr SymEntry kSymTable[] = {
    {XK_BackSpace, 8},  {XK_Tab, 9},         {XK_Return, 13},    {XK_KP_Enter, 13},
    {XK_Pause, 19},     {XK_Caps_Lock, 20},  {XK_Escape, 27},    {XK_space, 32},
    {XK_Prior, 33},     {XK_Next, 34},       {XK_End, 35},       {XK_Home, 36},
    {XK_Left, 37},      {XK_Up, 38},         {XK_Right, 39},     {XK_Down, 40},
    {XK_Print, 44},     {XK_Insert, 45},     {XK_Delete, 46},    {XK_Super_L, 91},
    {XK_Super_R, 92},   {XK_Menu, 93},       {XK_Num_Lock, 144}, {XK_Scroll_Lock, 145},
    {XK_Shift_L, 160},  {XK_Shift_R, 161},   {XK_Control_L, 162}, {XK_Control_R, 163},
    {XK_Alt_L, 164},    {XK_Alt_R, 165},     {XK_ISO_Level3_Shift, 165},
};
}  // namespace

int VirtualKeyForKeysym(unsigned long keysym) {
  // Only lowercase letter keysyms fall in this range, and uppercase ones are not in the table, so
  // they give 0. XK_c gives 'A' + 2, which is 67.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>('A' + (keysym - XK_a));
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>('0' + (keysym - XK_0));
  // XK_F1 to XK_F24 run in order, giving 112 to 135, the same numbers as the scancode map.
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<int>(112 + (keysym - XK_F1));
  // The first match wins, found by a linear search over a few dozen entries.
  for (const SymEntry& e : kSymTable) {
    if (e.keysym == keysym) return e.vk;
  }
  // 0 means no virtual key, the same as for an unmapped scancode.
  return 0;
}

int VirtualKeyFor(int sdlScancode) {
  // Built once, on the first call, and kept for the rest of the process.
  static const std::array<int, SDL_NUM_SCANCODES> map = BuildMap();
  // Negative or too-large scancodes give 0 and never index the map.
  return sdlScancode >= 0 && sdlScancode < SDL_NUM_SCANCODES ? map[sdlScancode] : 0;
}

}  // namespace plat
