// The real window on SDL2: the back buffer shown at the largest integer scale that fits
// the desktop, the left mouse button as the stylus, keys as virtual-key codes.
#pragma once

#include "framework/Window.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlWindow : public Window {
  public:
    ~SdlWindow() override;
    bool create(const std::string& title, int width, int height, int orientation) override;
    void pollEvents(const std::function<void(const InputEvent&)>& deliver) override;
    void waitEvents() override;
    bool isActive() override;
    void present(const Surface& backBuffer) override;
    void destroy() override;
    void showFatalError(const std::string& title, const std::string& message) override;

    // The virtual-key code of an SDL key, or 0 when the key has none.
    static int virtualKey(int sdlKeycode);

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;  // The back buffer's size, which stylus positions stay inside.
    int height_ = 0;
    bool stylusDown_ = false;
    bool videoStarted_ = false;
};
