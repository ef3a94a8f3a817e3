// The browser window: the page's canvas shows the back buffer, and the page's mouse,
// touch, keyboard and visibility events arrive here as the game's input.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "framework/Window.h"

class WebWindow : public Window {
  public:
    // What the page reports; positions are already in back-buffer pixels.
    enum class Stylus { Down, Move, Up };
    void stylus(Stylus what, int x, int y);
    void key(bool down, int code);
    void close();
    void setVisible(bool visible) { visible_ = visible; }

    bool create(const std::string& title, int width, int height, int orientation) override;
    void pollEvents(const std::function<void(const InputEvent&)>& deliver) override;
    bool isActive() override { return created_ && visible_; }
    void present(const Surface& backBuffer) override;
    void destroy() override;
    void showFatalError(const std::string& title, const std::string& message) override;

    // Off: frames are kept, not drawn, until rgba() is asked for (a test run, which
    // wants the last picture only). On by default.
    void setDrawEachFrame(bool draw) { drawEachFrame_ = draw; }
    // The last presented back buffer as RGBA, 4 bytes a pixel, rows top first (empty
    // before the window was created).
    const std::vector<uint8_t>& rgba();

  private:
    void toRgba(const uint16_t* pixels, int rowPixels);
    void draw();

    std::deque<InputEvent> pending_;
    std::vector<uint8_t> rgba_;
    std::vector<uint16_t> shown_;  // The last frame while frames are not drawn.
    bool drawEachFrame_ = true;
    bool rgbaStale_ = false;
    std::string shownOverlay_;
    int width_ = 0;
    int height_ = 0;
    bool created_ = false;
    bool visible_ = true;
    bool stylusDown_ = false;
};
