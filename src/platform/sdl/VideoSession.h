// SDL's video, started for the whole of a windowed run, and whether a real display is
// behind it. Without a window system SDL quietly falls back to a driver that shows
// nothing (offscreen or dummy); a run there would be an invisible process.
#pragma once

class VideoSession {
  public:
    VideoSession();
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    // True when no window system was reached and the driver was not asked for by name
    // (SDL_VIDEODRIVER); a driver asked for is used as it is, whatever it shows.
    bool noDisplay() const { return noDisplay_; }

  private:
    bool started_ = false;
    bool noDisplay_ = false;
};
