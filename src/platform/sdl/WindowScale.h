// Where the picture sits in a window of any size: the largest whole scale that fits,
// centred with black bars around it, or scaled down to fit when the window is smaller
// than the picture; and the way back from a window position to a picture pixel.
#pragma once

struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PictureRect&) const = default;
};

// The picture's place in a window of windowWidth × windowHeight. At 1× and above the
// scale is a whole number; below 1× the picture keeps its aspect and fills the window's
// narrower side. Never smaller than 1 × 1 while the picture has pixels.
PictureRect fitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// The picture pixel under the window position (x, y), clamped to the picture, so a
// position in the bars or beyond the window gives the nearest edge pixel.
void windowToPicture(const PictureRect& place, int pictureWidth, int pictureHeight, int x, int y,
                     int& outX, int& outY);

// The window size that shows the picture at `scale` (at least 1).
inline int scaledSide(int side, int scale) {
    return side * (scale < 1 ? 1 : scale);
}
