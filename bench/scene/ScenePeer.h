// The whole scene of main.zem written directly in C on SDL2 software surfaces: keyed
// SDL_BlitSurface for tiles and sprites, alpha-modulated blits, SDL_RenderCopyEx on a
// software renderer for rotation, SDL2_ttf for text; optionally with RLE surfaces.
#pragma once

#include <memory>
#include <string>

struct SDL_Surface;

class ScenePeer {
  public:
    // Null when SDL2 or SDL2_ttf cannot set the scene up (the font missing, say).
    static std::unique_ptr<ScenePeer> create(int width, int height, const std::string& fontPath,
                                             bool rle);
    ~ScenePeer();
    ScenePeer(const ScenePeer&) = delete;
    ScenePeer& operator=(const ScenePeer&) = delete;

    void frame(int t);
    // Only the 20 text lines of frame t, rendered and blitted.
    void text(int t);
    SDL_Surface* screen() const;

  private:
    ScenePeer() = default;
    struct Assets;
    std::unique_ptr<Assets> assets_;
};

// Lua's modulo for positive m: the result has the sign of m.
inline int floorMod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}
