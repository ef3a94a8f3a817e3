// The browser window: the page's canvas shows the back buffer, the page's title the
// window title, the page itself the overlay text and the note (below the canvas); the
// page's mouse, touch, keyboard and visibility events arrive here as the game's input.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/Window.h"

class WebWindow : public Window {
  public:
    // What the page reports; positions are already in back-buffer pixels.
    enum class Stylus { Down, Move, Up };
    void stylus(Stylus what, int x, int y);
    void key(bool down, int code);
    void close();
    void setVisible(bool visible) { visible_ = visible; }

    bool create(const std::string& title, int width, int height) override;
    void pollEvents(const std::function<void(const InputEvent&)>& deliver) override;
    bool isActive() override { return created_ && visible_; }
    void present(const Surface& backBuffer) override;
    void destroy() override;

    // Off: frames are neither converted nor drawn (a test run, which ends with the
    // screenshot instead). On by default.
    void setDrawEachFrame(bool draw) { drawEachFrame_ = draw; }

  private:
    void showNote();
    void toRgba(const uint16_t* pixels, int rowPixels);
    void draw();

    std::deque<InputEvent> pending_;
    std::vector<uint8_t> rgba_;
    bool drawEachFrame_ = true;
    std::string shownOverlay_;
    std::string shownNoteText_;
    std::string shownNoteTail_;
    int shownNoteStrength_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool created_ = false;
    bool visible_ = true;
    bool stylusDown_ = false;
};
