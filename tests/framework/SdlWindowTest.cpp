// The SDL window on the dummy video driver: SDL events put in its queue come out as the
// game's input events, with keys translated, repeats dropped, the left button as the
// stylus and positions in back-buffer pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/SdlWindow.h"

namespace {
// The SDL id of the window titled `title` (the dummy driver gives no focus to ask).
Uint32 windowIdOf(const std::string& title) {
    for (Uint32 id = 1; id < 1024; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && title == SDL_GetWindowTitle(w)) return id;
    return 0;
}

std::string describe(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::StylusDown:
            return "down " + std::to_string(e.x) + "," + std::to_string(e.y);
        case InputEvent::Kind::StylusMove:
            return "move " + std::to_string(e.x) + "," + std::to_string(e.y);
        case InputEvent::Kind::StylusUp:
            return "up " + std::to_string(e.x) + "," + std::to_string(e.y);
        case InputEvent::Kind::KeyDown:
            return "keydown " + std::to_string(e.key);
        case InputEvent::Kind::KeyUp:
            return "keyup " + std::to_string(e.key);
        case InputEvent::Kind::Close:
            return "close";
    }
    return "?";
}

TEST(SdlWindow, TranslatesKeysToVirtualKeyCodes) {
    const std::pair<int, int> cases[] = {
        {SDLK_LEFT, 37},   {SDLK_UP, 38},      {SDLK_RIGHT, 39}, {SDLK_DOWN, 40},
        {SDLK_RETURN, 13}, {SDLK_SPACE, 32},   {SDLK_LCTRL, 17}, {SDLK_RSHIFT, 16},
        {SDLK_a, 65},      {SDLK_z, 90},       {SDLK_0, 48},     {SDLK_9, 57},
        {SDLK_F1, 112},    {SDLK_CAPSLOCK, 0},
    };
    for (const auto& [sdlKey, code] : cases) {
        SCOPED_TRACE(sdlKey);
        EXPECT_EQ(SdlWindow::virtualKey(sdlKey), code);
    }
}

TEST(SdlWindow, DeliversInputInBackBufferPixels) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlWindow window;
    ASSERT_TRUE(window.create("sdl input test", 8, 4, 0));
    EXPECT_TRUE(window.isActive());
    const Uint32 id = windowIdOf("sdl input test");
    ASSERT_NE(id, 0u);
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(id), &windowWidth, &windowHeight);
    const int scale = windowWidth / 8;  // The largest integer scale that fits the desktop.
    ASSERT_EQ(windowHeight, 4 * scale);

    auto key = [&](Uint32 type, SDL_Keycode sym, Uint8 repeat) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    };
    auto button = [&](Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    auto motion = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    };
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    key(SDL_KEYDOWN, SDLK_LEFT, 0);
    key(SDL_KEYDOWN, SDLK_LEFT, 1);  // A held-key repeat.
    key(SDL_KEYUP, SDLK_LEFT, 0);
    key(SDL_KEYDOWN, SDLK_CAPSLOCK, 0);  // No virtual-key code.
    motion(2 * scale, scale);            // Moving without a press is no stylus.
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0);  // Released without a press.
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3 * scale + scale / 2, 2 * scale);
    motion(5 * scale, 3 * scale + 1);
    motion(20 * scale, -5 * scale);  // Dragged beyond the window.
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, windowWidth + 3 * scale, windowHeight + scale);
    motion(scale, scale);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    std::vector<std::string> seen;
    window.pollEvents([&](const InputEvent& e) { seen.push_back(describe(e)); });
    EXPECT_EQ(seen, (std::vector<std::string>{"keydown 37", "keyup 37", "down 3,2", "move 5,3",
                                              "move 7,0", "up 7,3", "close"}));
    window.destroy();
    EXPECT_FALSE(window.isActive());
}
}  // namespace
