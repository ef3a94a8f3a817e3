// The keyboard's virtual-key codes: one table from SDL key codes to the codes a game
// receives in its button callbacks.
#pragma once

// The virtual-key code of an SDL key code, or 0 for a key that has none (it is dropped).
int virtualKeyFor(int sdlKeycode);
