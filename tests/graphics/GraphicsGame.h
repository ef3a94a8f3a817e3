// The fixtures of the graphics script tests: a game with a small screen, magenta as the
// transparent colour, and a few images packed as entries.
#pragma once

#include <string>
#include <vector>

#include "graphics/ImageEntryBuilder.h"
#include "support/ScriptOutput.h"
#include "support/TestGame.h"

inline constexpr uint16_t kMagenta = 0xF81F;  // The transparent colour of these games.

// 16 x 16: a gradient disc on keyed corners, a yellow square in its upper left quarter so
// that turning and mirroring show.
inline std::vector<uint8_t> spriteEntry() {
    return imageEntry(16, 16, [](int x, int y) -> uint16_t {
        const double dx = x - 7.5, dy = y - 7.5;
        if (dx * dx + dy * dy > 7.9 * 7.9) return kMagenta;
        if (x >= 3 && x <= 6 && y >= 3 && y <= 6) return 0xFFE0;
        return static_cast<uint16_t>(((x * 2) << 11) | ((y * 4) << 5) | 12);
    });
}

// 11 x 7 (an odd width, so rows carry padding): an arrow pointing right.
inline std::vector<uint8_t> arrowEntry() {
    return imageEntry(11, 7, [](int x, int y) -> uint16_t {
        const int off = y > 3 ? y - 3 : 3 - y;
        if (x >= 6) return off <= (10 - x) * 3 / 4 ? 0xF800 : kMagenta;
        return off <= 1 ? 0xFFFF : kMagenta;
    });
}

// A game whose screen is `width` x `height` with the fixtures above packed.
inline void setUpGraphicsGame(TestGame& game, int width, int height) {
    game.setIni("[startup]\nfps=0\nwindowswidth=" + std::to_string(width) + "\nwindowsheight=" +
                std::to_string(height) + "\ntrans_1=255\ntrans_2=0\ntrans_3=255\n");
    game.addEntry("sprite.img", spriteEntry());
    game.addEntry("arrow.img", arrowEntry());
    game.addEntry("ship.img", solidImageEntry(4, 2, 0x1234));
    game.addEntry("wide.img", solidImageEntry(5, 3, 0x4321));
}
