// The X side of the real-window latency bench: its own connection to the X server, key
// events sent to the SDL window's X window, and the stamps of press and reaction. Kept
// apart because Xlib's names (Window, Display) clash with the runtime's.
#include "XKeySender.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

namespace {
using Steady = std::chrono::steady_clock;

// The X window of the first SDL window; 0 when there is none.
::Window firstXWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (!window) continue;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
            return info.info.x11.window;
    }
    return 0;
}
}  // namespace

struct XKeySender::State {
    int presses;
    int period;
    ::Window target = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable shownCondition;
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    bool waiting = false;
    bool shownWhite = false;
    Steady::time_point pressedAt;
    std::vector<double> latencies;

    bool enough() const { return static_cast<int>(latencies.size()) >= presses; }

    void send(Display* display, KeyCode code, unsigned long& time) {
        for (const int type : {KeyPress, KeyRelease}) {
            XEvent e{};
            e.xkey.type = type;
            e.xkey.display = display;
            e.xkey.window = target;
            e.xkey.root = DefaultRootWindow(display);
            e.xkey.time = time++;
            e.xkey.keycode = code;
            e.xkey.same_screen = True;
            XSendEvent(display, target, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        }
        XFlush(display);
    }

    void run() {
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            failed = true;
            return;
        }
        const KeyCode code = XKeysymToKeycode(display, XK_a);
        std::minstd_rand random(12345);
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * period));
        unsigned long time = 1;
        while (!stop) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (enough()) break;
                waiting = true;
                pressedAt = Steady::now();
            }
            send(display, code, time);
            std::unique_lock<std::mutex> lock(mutex);
            if (!shownCondition.wait_for(lock, std::chrono::seconds(2),
                                         [this] { return !waiting || stop; })) {
                failed = true;  // The window never showed it: no keys reach it.
                break;
            }
            lock.unlock();
            std::this_thread::sleep_for(
                std::chrono::microseconds(2000 * period + random() % (1000 * period)));
        }
        XCloseDisplay(display);
    }
};

XKeySender::XKeySender(int presses, int periodMs) : state_(new State) {
    state_->presses = presses;
    state_->period = periodMs;
}

XKeySender::~XKeySender() {
    state_->stop = true;
    state_->shownCondition.notify_all();
    if (state_->thread.joinable()) state_->thread.join();
}

bool XKeySender::start() {
    state_->target = firstXWindow();
    // The thread has a connection of its own, so Xlib needs no locking between them.
    if (!state_->target) return false;
    state_->thread = std::thread([this] { state_->run(); });
    return true;
}

void XKeySender::shown(bool white) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->waiting || white == state_->shownWhite) return;
    state_->shownWhite = white;
    state_->waiting = false;
    state_->latencies.push_back(
        std::chrono::duration<double, std::milli>(Steady::now() - state_->pressedAt).count() /
        state_->period);
    state_->shownCondition.notify_all();
}

bool XKeySender::done() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->enough() || state_->failed;
}

bool XKeySender::failed() const {
    return state_->failed;
}

std::vector<double> XKeySender::latencies() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->latencies;
}
