// Helpers shared by the text tests: the test face and a tiny bitmap face, an archive
// in a temp folder for the engine, log capture, screenshots read back as RGB565, and
// pixel grids written one character per colour.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "raster/DrawState.h"
#include "raster/Surface.h"
#include "support/GameFolder.h"
#include "support/TestGame.h"

// "HI." in the built-in font on a 9 x 7 area, ink as '#': the glyphs keyed, each followed
// by one pixel of pen advance.
inline constexpr const char* kHiDotPicture =
    ".........\n"
    "#..#.#...\n"
    "#..#.#...\n"
    "####.#...\n"
    "#..#.#...\n"
    "#..#.#.#.\n"
    ".........";

inline const char* const kDejaVuPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint8_t> readFileBytes(const std::string& path);
std::vector<uint8_t> dejaVuBytes();
// The test face with its cmap and post tables renamed: FreeType then finds no
// character map at all.
std::vector<uint8_t> dejaVuWithoutCharmap();
// A one-strike 8-pixel bitmap face whose only glyph, A, is 3 x 4 pixels of 1-bit ink
// ("###", "#.#", "###", "#.#") in rows one byte apart.
std::string tinyBitmapFace();

// An image entry (16-byte header, then rows at the surface stride) from rows of
// characters: '.' black, anything else white.
std::vector<uint8_t> imageEntry(const std::vector<std::string>& rows);

// Writes zem.dat with the entries into a temp folder and makes it the executable
// directory for the scope, so the engine reads from a real archive.
class ScopedArchive {
  public:
    explicit ScopedArchive(const std::vector<ArchiveInput>& entries);

  private:
    GameFolder folder_;
};

// Collects the log lines for the scope.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    int count(const std::string& line) const;
    int countStartingWith(const std::string& prefix) const;
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

// A PNG written by --screenshot, turned back into exact RGB565; null when unreadable.
std::unique_ptr<Surface> readScreenshot(const std::string& path);

// A surface of one colour.
std::unique_ptr<Surface> filledSurface(int width, int height, uint16_t colour);

// The pixels of `area` as rows of characters, one per colour as `legend` names them
// ('?' for any other colour), rows joined by '\n'.
std::string pixelGrid(const Surface& surface, Rect area, const std::map<uint16_t, char>& legend);
