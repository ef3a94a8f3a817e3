// The C peer of the scene benchmark: the same tiles, sprites, rotations, blended sprites
// and text lines as main.zem, per frame, through SDL2 and SDL2_ttf.
#include "ScenePeer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

// Paints every picture of the scene once at start-up and then redraws the whole screen from the
// frame number alone, so the same t gives the same picture. create fills Assets, and frame layers
// tiles, sprites, rotated sprites, faded sprites and text over a cleared screen. Direct blits and
// the software renderer share that one screen surface, so their order decides what covers what.
// Members start null, so the destructor can release a half-built set when create gives up early;
// it frees the texture and renderer before the surface they draw on.
struct ScenePeer::Assets {
    int width = 0, height = 0;
    SDL_Surface* screen = nullptr;
    SDL_Surface* strip = nullptr;
    SDL_Surface* sprite = nullptr;
    SDL_Surface* faded = nullptr;  // The sprite again, alpha-modulated to 128.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* spriteTexture = nullptr;
    TTF_Font* font = nullptr;
    int ascent = 0;

    ~Assets() {
        if (font) TTF_CloseFont(font);
        if (spriteTexture) SDL_DestroyTexture(spriteTexture);
        if (renderer) SDL_DestroyRenderer(renderer);
        for (SDL_Surface* s : {faded, sprite, strip, screen})
            if (s) SDL_FreeSurface(s);
    }
};

namespace {
SDL_Surface* rgb565(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
}

Uint32 colour(SDL_Surface* s, int r, int g, int b) {
    return SDL_MapRGB(s->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                      static_cast<Uint8>(b));
}

// Paints one horizontal run per row, as wide as half² + dy² <= radius² allows. With radius 3, row
// dy = 0 gets half = 3 and 7 pixels, dy = 2 gets half = 2 and 5 pixels, and dy = 3 a single pixel.
void fillCircle(SDL_Surface* s, int cx, int cy, int radius, Uint32 c) {
    for (int dy = -radius; dy <= radius; ++dy) {
        int half = 0;
        while ((half + 1) * (half + 1) + dy * dy <= radius * radius) ++half;
        SDL_Rect run{cx - half, cy + dy, 2 * half + 1, 1};
        SDL_FillRect(s, &run, c);
    }
}

// Tile k: a filled square with an outline, as main.zem paints it.
SDL_Surface* makeStrip() {
    SDL_Surface* strip = rgb565(256, 16);
    for (int k = 0; k < 16; ++k) {
        const int x = k * 16;
        SDL_Rect all{x, 0, 16, 16};
        // The factors keep each channel within 8 bits for k up to 15: the last tile gets 220, 80,
        // 165.
        SDL_FillRect(strip, &all, colour(strip, 40 + k * 12, 200 - k * 8, 90 + (k * 37) % 160));
        const Uint32 edge = colour(strip, 255 - k * 10, 255, 8 + k * 15);
        SDL_Rect sides[] = {
            {x + 2, 2, 12, 1}, {x + 2, 13, 12, 1}, {x + 2, 2, 1, 12}, {x + 13, 2, 1, 12}};
        for (SDL_Rect& r : sides) SDL_FillRect(strip, &r, edge);
    }
    // Fill and outline cover each tile and are not black, so no pixel drops out; the key is there
    // to make the blits keyed ones.
    SDL_SetColorKey(strip, SDL_TRUE, 0);
    return strip;
}

SDL_Surface* makeSprite() {
    SDL_Surface* sprite = rgb565(32, 32);
    SDL_FillRect(sprite, nullptr, 0);
    fillCircle(sprite, 16, 16, 15, colour(sprite, 255, 160, 40));
    fillCircle(sprite, 13, 13, 8, colour(sprite, 255, 220, 120));
    fillCircle(sprite, 11, 11, 3, colour(sprite, 255, 255, 255));
    // Black is the background here, so only the circles are drawn when the sprite is blitted.
    SDL_SetColorKey(sprite, SDL_TRUE, 0);
    return sprite;
}
}  // namespace

std::unique_ptr<ScenePeer> ScenePeer::create(int width, int height, const std::string& fontPath,
                                             bool rle) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    auto peer = std::unique_ptr<ScenePeer>(new ScenePeer());
    peer->assets_ = std::make_unique<Assets>();
    Assets& p = *peer->assets_;
    p.width = width;
    p.height = height;
    p.screen = rgb565(width, height);
    p.strip = makeStrip();
    p.sprite = makeSprite();
    p.faded = makeSprite();
    if (!p.screen || !p.strip || !p.sprite || !p.faded) return nullptr;
    SDL_SetSurfaceAlphaMod(p.faded, 128);
    if (rle) {
        // The screen is left out: it is the target that changes with each blit.
        for (SDL_Surface* s : {p.strip, p.sprite, p.faded}) SDL_SetSurfaceRLE(s, 1);
    }
    p.renderer = SDL_CreateSoftwareRenderer(p.screen);
    if (!p.renderer) return nullptr;
    // Made after makeSprite has set the colour key, which SDL carries over into the texture as
    // transparency.
    p.spriteTexture = SDL_CreateTextureFromSurface(p.renderer, p.sprite);
    p.font = TTF_OpenFont(fontPath.c_str(), 12);
    if (!p.spriteTexture || !p.font) return nullptr;
    p.ascent = TTF_FontAscent(p.font);
    return peer;
}

ScenePeer::~ScenePeer() = default;

SDL_Surface* ScenePeer::screen() const {
    return assets_->screen;
}

void ScenePeer::text(int t) {
    Assets& p = *assets_;
    const SDL_Color white{255, 255, 255, 255};
    for (int j = 0; j < 20; ++j) {
        char line[64];
        // The remainder keeps the score to seven digits: t = 100, j = 2 gives 3700 + 2002, printed
        // as 0005702.
        std::snprintf(line, sizeof line, "LINE %02d FRAME %06d SCORE %07d", j, t,
                      (t * 37 + j * 1001) % 10000000);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(p.font, line, white);
        if (!rendered) continue;
        // The runtime's pen is on the baseline; SDL2_ttf places the line's top.
        SDL_Rect at{4, 14 + j * 15 - p.ascent, 0, 0};
        SDL_BlitSurface(rendered, nullptr, p.screen, &at);
        SDL_FreeSurface(rendered);
    }
}

void ScenePeer::frame(int t) {
    Assets& p = *assets_;
    const int w = p.width, h = p.height;
    SDL_FillRect(p.screen, nullptr, 0);

    // The grid: only the cells that touch the screen, one keyed blit each.
    const int worldX = (t * 3) % 1600, worldY = (t * 2) % 1600;
    // Starts at the cell under the top left corner, shifted back by the part already scrolled off.
    // At t = 10, worldX is 30, so col starts at 1 and sx at -14, leaving 2 pixels of that column
    // visible.
    for (int row = worldY / 16, sy = -(worldY % 16); sy < h; ++row, sy += 16) {
        for (int col = worldX / 16, sx = -(worldX % 16); sx < w; ++col, sx += 16) {
            const int cell = (col * 7 + row * 13) % 16;
            SDL_Rect from{cell * 16, 0, 16, 16};
            SDL_Rect to{sx, sy, 0, 0};
            SDL_BlitSurface(p.strip, &from, p.screen, &to);
        }
    }
    for (int i = 0; i < 500; ++i) {
        // Positions run from -32 to w - 1, so a sprite slides fully out before it wraps. On a 320
        // wide screen, sprite 0 is at -32 for t = 0 and, moving left by 3, at 317 for t = 1.
        SDL_Rect to{floorMod(i * 97 + t * ((i % 7) - 3), w + 32) - 32,
                    floorMod(i * 57 + t * ((i % 5) - 2), h + 32) - 32, 0, 0};
        SDL_BlitSurface(p.sprite, nullptr, p.screen, &to);
    }
    for (int i = 0; i < 50; ++i) {
        const int cx = (i * 131 + t) % w, cy = (i * 71 + t * 2) % h;
        const SDL_Rect to{cx - 16, cy - 16, 32, 32};
        // SDL turns clockwise; the runtime counter-clockwise.
        SDL_RenderCopyEx(p.renderer, p.spriteTexture, nullptr, &to, -((t * 3 + i * 37) % 360),
                         nullptr, SDL_FLIP_NONE);
    }
    // The renderer may queue its copies, while the blits below write to the screen at once;
    // without the flush the rotated sprites could land on top of them.
    SDL_RenderFlush(p.renderer);
    for (int i = 0; i < 50; ++i) {
        SDL_Rect to{floorMod(i * 53 + t * 2, w + 32) - 32, floorMod(i * 29 + t, h + 32) - 32, 0, 0};
        SDL_BlitSurface(p.faded, nullptr, p.screen, &to);
    }
    text(t);
}
