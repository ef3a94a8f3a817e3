// Letterbox arithmetic for the SDL window.
#include "platform/sdl/WindowScale.h"

#include <algorithm>

PictureRect fitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    PictureRect r;
    // For an empty window or picture the rectangle stays all zeros, and the divisions below never
    // see a zero side.
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return r;
    // The smaller whole factor fits both axes: 320 × 240 in a 1000 × 700 window gives 3 and 2, so
    // 640 × 480 at (180, 110). Zero means some side does not fit even at 1×.
    const int scale = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    if (scale >= 1) {
        r.width = pictureWidth * scale;
        r.height = pictureHeight * scale;
    } else if (static_cast<long long>(windowWidth) * pictureHeight <=
               static_cast<long long>(windowHeight) * pictureWidth) {
        // The window is narrower than the picture's aspect: the width decides.
        r.width = windowWidth;
        // Multiplying first, in 64 bits, keeps precision without overflow: 320 × 240 in 200 × 300
        // becomes 200 × 150.
        r.height = std::max(1, static_cast<int>(static_cast<long long>(pictureHeight) *
                                                windowWidth / pictureWidth));
    } else {
        r.height = windowHeight;
        r.width = std::max(1, static_cast<int>(static_cast<long long>(pictureWidth) * windowHeight /
                                               pictureHeight));
    }
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

void windowToPicture(const PictureRect& place, int pictureWidth, int pictureHeight, int x, int y,
                     int& outX, int& outY) {
    auto axis = [](int position, int start, int length, int side) {
        if (length <= 0 || side <= 0) return 0;
        // Offset removed, then scaled back: position 183 with start 180, length 640 and side 320
        // gives pixel 1.
        const long long pixel = (static_cast<long long>(position) - start) * side / length;
        return static_cast<int>(std::clamp<long long>(pixel, 0, side - 1));
    };
    outX = axis(x, place.x, place.width, pictureWidth);
    outY = axis(y, place.y, place.height, pictureHeight);
}
