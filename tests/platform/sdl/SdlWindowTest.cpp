// The SDL window on the offscreen video driver: SDL events put in its queue come out as
// the game's input events, with keys translated, repeats dropped, the left button as the
// stylus in back-buffer pixels at every window size, window keys kept from the game, and
// gamepads (SDL's virtual joystick) read as keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "input/KeyTable.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowScale.h"
#include "support/OffscreenVideo.h"
#include "support/TestGame.h"

namespace {
using Seen = std::vector<std::string>;

// The SDL window titled `title` (the offscreen driver gives no focus to ask).
SDL_Window* windowNamed(const std::string& title) {
    // Ids are tried upward and the first title that matches wins, so with two live windows of the
    // same title the one with the lower id is returned. The answer is null when no window below
    // 1024 matches.
    for (Uint32 id = 1; id < 1024; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && title == SDL_GetWindowTitle(w)) return w;
    return nullptr;
}

// Turns an event into a short text, so that a whole poll compares as one list and a failure prints
// readably. Key events carry the code, stylus events the position, and a close neither.
std::string describe(const InputEvent& e) {
    const std::string at = std::to_string(e.x) + "," + std::to_string(e.y);
    switch (e.kind) {
        case InputEvent::Kind::StylusDown:
            return "down " + at;
        case InputEvent::Kind::StylusMove:
            return "move " + at;
        case InputEvent::Kind::StylusUp:
            return "up " + at;
        case InputEvent::Kind::KeyDown:
            return "keydown " + std::to_string(e.key);
        case InputEvent::Kind::KeyUp:
            return "keyup " + std::to_string(e.key);
        case InputEvent::Kind::Close:
            return "close";
    }
    // Reached by a kind that has no case above; no expected list holds this text, so such an event
    // fails the comparison.
    return "?";
}

// A window on the offscreen driver with its SDL handle and queue helpers.
class OffscreenWindow {
  public:
    // The options go into the window before the body runs, but the SDL window is opened in the
    // body, after the offscreen driver is chosen. A failed creation does not throw: it shows in
    // `created`, which each test asserts before it goes on.
    explicit OffscreenWindow(SdlWindowOptions options = {}, int width = 8, int height = 4)
        : window(std::move(options)) {
        useOffscreenVideo();
        created = window.create("sdl window test", width, height);
        sdl = windowNamed("sdl window test");
        // Without a handle the id stays 0, which SDL gives to no window, so the pushed events
        // would name no window.
        if (sdl) id = SDL_GetWindowID(sdl);
        // Opening a window queues events of its own. They are pumped in and thrown away, so that
        // the first poll sees nothing but what the test pushed. A device attached before this
        // point would lose its arrival event too, so the gamepad test attaches its pad afterwards.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Queues a key event with just the fields set here. The `state` field stays zero, which SDL
    // reads as released, even for SDL_KEYDOWN, so the event's type alone tells a press from a
    // release.
    void key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) const {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    // The position is in window coordinates, as SDL reports it, and not in back-buffer pixels;
    // turning one into the other is what the tests check.
    void button(Uint32 type, Uint8 which, int x, int y) const {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // The mask of held buttons stays zero, so the window can know of a drag only from the button
    // events that came before.
    void motion(int x, int y) const {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // Lets the window work through its queue and returns what it passed on, in order. An event the
    // window keeps or drops leaves no entry. Window actions such as fullscreen and screenshots are
    // also checked after this call.
    Seen poll() {
        Seen seen;
        window.pollEvents([&](const InputEvent& e) { seen.push_back(describe(e)); });
        return seen;
    }
    std::pair<int, int> size() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        return {w, h};
    }

    SdlWindow window;
    bool created = false;
    // Looked up by title and not owned: the fixture never frees it, and it must not be used once
    // `window` is destroyed.
    SDL_Window* sdl = nullptr;
    Uint32 id = 0;
};

// Calls the translation directly, with no window. Left and right modifiers share a code, as do
// both Enter keys. SDL numbers F13 to F24 apart from F1 to F12, so both ends of each run are
// checked: 112 to 123, then 124 to 135. A key without a code gives 0.
TEST(SdlWindow, TranslatesKeysToVirtualKeyCodes) {
    const std::pair<int, int> cases[] = {
        {SDLK_LEFT, 37},       {SDLK_UP, 38},
        {SDLK_RIGHT, 39},      {SDLK_DOWN, 40},
        {SDLK_RETURN, 13},     {SDLK_KP_ENTER, 13},
        {SDLK_SPACE, 32},      {SDLK_LCTRL, 17},
        {SDLK_RSHIFT, 16},     {SDLK_RALT, 18},
        {SDLK_a, 65},          {SDLK_z, 90},
        {SDLK_0, 48},          {SDLK_9, 57},
        {SDLK_F1, 112},        {SDLK_F12, 123},
        {SDLK_F13, 124},       {SDLK_F24, 135},
        {SDLK_ESCAPE, 27},     {SDLK_TAB, 9},
        {SDLK_BACKSPACE, 8},   {SDLK_DELETE, 46},
        {SDLK_INSERT, 45},     {SDLK_HOME, 36},
        {SDLK_END, 35},        {SDLK_PAGEUP, 33},
        {SDLK_PAGEDOWN, 34},   {SDLK_KP_0, 96},
        {SDLK_KP_9, 105},      {SDLK_KP_MULTIPLY, 106},
        {SDLK_KP_PLUS, 107},   {SDLK_KP_MINUS, 109},
        {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111},
        {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},
        {SDLK_COMMA, 188},     {SDLK_MINUS, 189},
        {SDLK_PERIOD, 190},    {SDLK_SLASH, 191},
        {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219},
        {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221},
        {SDLK_QUOTE, 222},     {SDLK_CAPSLOCK, 20},
        {SDLK_PRINTSCREEN, 0}, {SDLK_AUDIOPLAY, 0},
        {SDLK_MODE, 0},
    };
    for (const auto& [sdlKey, code] : cases) {
        SCOPED_TRACE(SDL_GetKeyName(sdlKey));
        EXPECT_EQ(virtualKeyFor(sdlKey), code);
    }
}

TEST(SdlWindow, DeliversInputInBackBufferPixels) {
    OffscreenWindow w;
    ASSERT_TRUE(w.created);
    ASSERT_NE(w.sdl, nullptr);
    EXPECT_TRUE(w.window.isActive());
    const auto [windowWidth, windowHeight] = w.size();
    const int scale = windowWidth / 8;  // The largest whole scale that fits the desktop.
    // With the same scale both ways the picture fills the window without bars, so the positions
    // below need no offset.
    ASSERT_EQ(windowHeight, 4 * scale);

    w.key(SDL_KEYDOWN, SDLK_LEFT);
    w.key(SDL_KEYDOWN, SDLK_LEFT, 0, 1);  // A held-key repeat.
    w.key(SDL_KEYUP, SDLK_LEFT);
    w.key(SDL_KEYDOWN, SDLK_MODE);  // No virtual-key code.
    w.motion(2 * scale, scale);     // Moving without a press is no stylus.
    w.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0);
    w.button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0);  // Released without a press.
    // Half a pixel past column 3 still counts as column 3: the position is divided by the scale
    // and rounded down.
    w.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3 * scale + scale / 2, 2 * scale);
    w.motion(5 * scale, 3 * scale + 1);
    w.motion(20 * scale, -5 * scale);  // Dragged beyond the window.
    // A release outside the window is held to the last pixel: column 8 + 3 = 11 becomes 7 and row
    // 4 + 1 = 5 becomes 3.
    w.button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, windowWidth + 3 * scale, windowHeight + scale);
    // The stylus is up again, so this motion must leave no entry.
    w.motion(scale, scale);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    // Everything was queued before this one poll, so the list also proves the order, and that the
    // repeat, the unmapped key, the right button and the stray release gave nothing.
    EXPECT_EQ(w.poll(), (Seen{"keydown 37", "keyup 37", "down 3,2", "move 5,3", "move 7,0",
                              "up 7,3", "close"}));
    w.window.destroy();
    EXPECT_FALSE(w.window.isActive());
}

TEST(SdlWindow, PictureFitsAtAWholeScaleOrScaledDown) {
    struct Case {
        int windowWidth, windowHeight;
        PictureRect expected;
    };
    // At 1000 x 700 the width allows 4 times and the height 2, so the picture is 480 x 640 with
    // bars of (1000 - 480) / 2 = 260 and (700 - 640) / 2 = 30. At 719 x 959 both sides are one
    // short of 3 times, and the odd space of 239 rounds down to 119. Below full size the tighter
    // side decides: 100 of 320 rows makes 240 columns 75. A side never shrinks to 0 at 1 x 1, but
    // a window without width gives an empty picture.
    const Case cases[] = {
        {240, 320, {0, 0, 240, 320}},
        {480, 640, {0, 0, 480, 640}},
        {1000, 700, {260, 30, 480, 640}},
        {719, 959, {119, 159, 480, 640}},
        {120, 100, {22, 0, 75, 100}},
        {60, 400, {0, 160, 60, 80}},
        {1, 1, {0, 0, 1, 1}},
        {0, 50, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        EXPECT_EQ(fitPicture(c.windowWidth, c.windowHeight, 240, 320), c.expected);
    }
}

TEST(SdlWindow, StylusMapsToTheScreenInEverySize) {
    // A 240 × 320 screen on the offscreen driver's 1024 × 768 desktop.
    enum class Change { None, Resize, Fullscreen };
    struct Case {
        const char* name;
        int scale;
        bool startFullscreen;
        Change change;
        int resizeWidth, resizeHeight;
        std::pair<int, int> size;
        int clickX, clickY;
        std::string down;
    };
    // The click loses the bar's offset, is divided by the scale and is then held to the screen. In
    // the bars, 10 lies left of 260 and gives 0, while (699 - 30) / 2 = 334 is cut to 319. Below
    // 1x, (59 - 22) * 240 / 75 = 118.4 gives 118. Fullscreen fits 2 times into 1024 x 768 with
    // bars of 272 and 64, whatever the scale option says, so (372 - 272) / 2 = 50.
    const Case cases[] = {
        {"--scale 2", 2, false, Change::None, 0, 0, {480, 640}, 241, 321, "down 120,160"},
        {"--scale 1", 1, false, Change::None, 0, 0, {240, 320}, 239, 0, "down 239,0"},
        {"resized wider", 2, false, Change::Resize, 1000, 700, {1000, 700}, 260, 30, "down 0,0"},
        {"in the bars", 2, false, Change::Resize, 1000, 700, {1000, 700}, 10, 699, "down 0,319"},
        {"below 1x", 2, false, Change::Resize, 120, 100, {120, 100}, 59, 50, "down 118,160"},
        {"fullscreen", 1, false, Change::Fullscreen, 0, 0, {1024, 768}, 372, 264, "down 50,100"},
        {"--fullscreen", 3, true, Change::None, 0, 0, {1024, 768}, 751, 703, "down 239,319"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdlWindowOptions options;
        options.scale = c.scale;
        options.fullscreen = c.startFullscreen;
        OffscreenWindow w(options, 240, 320);
        ASSERT_TRUE(w.created);
        // Resizes through SDL directly, without telling the window object.
        if (c.change == Change::Resize) SDL_SetWindowSize(w.sdl, c.resizeWidth, c.resizeHeight);
        if (c.change == Change::Fullscreen) w.window.setFullscreen(true);
        EXPECT_EQ(w.window.isFullscreen(), c.startFullscreen || c.change == Change::Fullscreen);
        EXPECT_EQ(w.size(), c.size);
        SDL_PumpEvents();
        // Drops the events of the resize or the switch to fullscreen before the window polls, so
        // the click must map correctly although pollEvents never saw them.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        w.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.clickX, c.clickY);
        EXPECT_EQ(w.poll(), Seen{c.down});
    }
}

TEST(SdlWindow, WindowKeysNeverReachTheGame) {
    struct Case {
        const char* name;
        bool f12Screenshots;
        SDL_Keycode sym;
        Uint16 mod;
        Seen seen;
        bool fullscreenAfter;
        int screenshots;
    };
    // `seen` is what the game gets. Enter and F12 appear both kept and passed on, since the held
    // Alt or the screenshot option decides whose key it is.
    const Case cases[] = {
        {"Alt+Enter", false, SDLK_RETURN, KMOD_LALT, {}, true, 0},
        {"Alt+keypad Enter", false, SDLK_KP_ENTER, KMOD_RALT, {}, true, 0},
        {"Enter", false, SDLK_RETURN, 0, {"keydown 13", "keyup 13"}, false, 0},
        {"PrintScreen", false, SDLK_PRINTSCREEN, 0, {}, false, 1},
        {"F12 is the game's", false, SDLK_F12, 0, {"keydown 123", "keyup 123"}, false, 0},
        {"--screenshot-key f12", true, SDLK_F12, 0, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        SdlWindowOptions options;
        options.f12Screenshots = c.f12Screenshots;
        options.screenshotFolder = folder.path() + "screenshots/";
        OffscreenWindow w(options);
        ASSERT_TRUE(w.created);
        w.key(SDL_KEYDOWN, c.sym, c.mod);
        w.key(SDL_KEYUP, c.sym);  // The release comes after Alt is let go.
        // The poll is what handles the keys, so it has to come before the checks of fullscreen and
        // of the files.
        EXPECT_EQ(w.poll(), c.seen);
        EXPECT_EQ(w.window.isFullscreen(), c.fullscreenAfter);
        int written = 0;
        // The folder may not exist when no screenshot was taken, and iterating over a missing
        // folder throws.
        if (folder.exists("screenshots"))
            for (const auto& f : std::filesystem::directory_iterator(options.screenshotFolder))
                written += f.path().extension() == ".png";
        EXPECT_EQ(written, c.screenshots);
    }
}

TEST(SdlWindow, GamepadButtonsAndStickGiveKeys) {
    // SDL drops pad presses for an unfocused window, and offscreen windows never get focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    OffscreenWindow w;
    ASSERT_TRUE(w.created);
    // The virtual pad has every axis and button of SDL's controller enums, so their values serve
    // directly as indices below. It has no hats, so the D-pad arrives as buttons.
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    // This handle is the test's own, used to set the pad's state; the window opens the pad for
    // itself during its first poll.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(w.poll(), Seen{});  // Plugged in: opened, no keys yet.

    const std::pair<SDL_GameControllerButton, int> buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 38},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 40},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 37}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 39},
        {SDL_CONTROLLER_BUTTON_A, 13},         {SDL_CONTROLLER_BUTTON_B, 32},
        {SDL_CONTROLLER_BUTTON_X, 17},         {SDL_CONTROLLER_BUTTON_Y, 16},
        {SDL_CONTROLLER_BUTTON_START, 13},     {SDL_CONTROLLER_BUTTON_BACK, 27},
    };
    // Each button is let go before the next is pressed, because A and Start give the same key, and
    // a key that is still held would not be reported again.
    for (const auto& [button, key] : buttons) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(button));
        SDL_JoystickSetVirtualButton(stick, button, 1);
        EXPECT_EQ(w.poll(), Seen{"keydown " + std::to_string(key)});
        SDL_JoystickSetVirtualButton(stick, button, 0);
        EXPECT_EQ(w.poll(), Seen{"keyup " + std::to_string(key)});
    }
    struct StickCase {
        SDL_GameControllerAxis axis;
        Sint16 value;
        Seen seen;
    };
    // The rows run in order and each starts from the stick position the last one left. A swing
    // from left to right releases 37 before it presses 39. The values place the dead zone's edge
    // somewhere between 5000 and 20000 without fixing it exactly.
    const StickCase sticks[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -20000, {"keydown 37"}},
        {SDL_CONTROLLER_AXIS_LEFTX, -30000, {}},  // Still left: no repeat.
        {SDL_CONTROLLER_AXIS_LEFTX, 20000, {"keyup 37", "keydown 39"}},
        {SDL_CONTROLLER_AXIS_LEFTX, 5000, {"keyup 39"}},  // Inside the dead zone.
        {SDL_CONTROLLER_AXIS_LEFTY, -20000, {"keydown 38"}},
        {SDL_CONTROLLER_AXIS_LEFTY, 0, {"keyup 38"}},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, {"keydown 40"}},
        {SDL_CONTROLLER_AXIS_LEFTY, -3000, {"keyup 40"}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},  // The right stick is not mapped.
    };
    for (const StickCase& c : sticks) {
        SCOPED_TRACE(std::to_string(c.axis) + " " + std::to_string(c.value));
        SDL_JoystickSetVirtualAxis(stick, c.axis, c.value);
        EXPECT_EQ(w.poll(), c.seen);
    }
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 0);

    // Two sources of one key press it once; unplugging releases what was held.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    // The stick now holds the same key as the D-pad, so letting go of the D-pad below must not
    // release it.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    EXPECT_EQ(w.poll(), Seen{"keydown 37"});
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    EXPECT_EQ(w.poll(), Seen{});
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    EXPECT_EQ(w.poll(), Seen{"keydown 32"});
    SDL_JoystickClose(stick);
    // The pad goes away while its stick still holds 37 and B holds 32, with no release from the
    // pad itself.
    SDL_JoystickDetachVirtual(device);
    Seen released = w.poll();
    // The order in which held keys are released is left open, so the list is sorted before it is
    // compared.
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (Seen{"keyup 32", "keyup 37"}));
}
}  // namespace
