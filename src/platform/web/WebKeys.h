// The browser's physical key names (KeyboardEvent.code) as the handheld's virtual-key
// codes, the same codes the desktop window gives for the same keys.
#pragma once

#include <string_view>

// 0 for a key the game never sees.
int webVirtualKey(std::string_view code);
