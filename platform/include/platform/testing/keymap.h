// SDL scancodes to the Windows virtual-key codes the programs ask for.
#pragma once

namespace plat {

// 0 for keys that have no virtual-key code here.
int VirtualKeyFor(int sdlScancode);

// The same for an X11 keysym of the unshifted key (for the key map that X reports).
int VirtualKeyForKeysym(unsigned long keysym);

}  // namespace plat
