// The grid core on small surfaces: world offsets and where columns and rows land, region
// fills, cell access at the edges, a keyed and blended picture cut to its rectangle, and
// extreme offsets and rectangles that must neither hang nor overflow.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "grid/GameGrid.h"
#include "grid/GridDrawing.h"
#include "raster/Display.h"
#include "raster/Raster.h"
#include "raster/RasterReference.h"

namespace {
constexpr uint16_t kBackground = 0x8410;

// A strip of `count` square tiles of side `tile`, tile n filled with the colour n + 1.
std::unique_ptr<Surface> numberedStrip(int count, int tile) {
    auto strip = Surface::create(count * tile, tile);
    for (int y = 0; y < strip->height; ++y)
        for (int x = 0; x < strip->width; ++x)
            strip->row(y)[x] = static_cast<uint16_t>(x / tile + 1);
    return strip;
}

std::unique_ptr<Display> clearedDisplay(int width, int height) {
    auto display = Display::create(width, height);
    raster::clear(display->state(), kBackground);
    return display;
}

// The pixels of a surface as text, one character per pixel through `names`; '?' for
// a colour without a name.
std::vector<std::string> picture(const Surface& s, const std::map<uint16_t, char>& names) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.height; ++y) {
        std::string row;
        for (int x = 0; x < s.width; ++x) {
            const auto it = names.find(s.row(y)[x]);
            row += it == names.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

// A line of pixels given as runs of one character each.
std::string runs(std::initializer_list<std::pair<char, int>> parts) {
    std::string line;
    for (const auto& [c, n] : parts) line.append(static_cast<size_t>(n), c);
    return line;
}

TEST(GameGrid, WorldOffsetPlacesColumnsAndRows) {
    // Tiles of 16 on a 48-pixel line: what each screen position along the axis shows, as
    // the tile number of the column (or row) there, '.' for none.
    struct Case {
        int32_t world;
        int32_t first;
        int32_t offset;
        std::string seen;
    };
    const Case cases[] = {
        {0, 0, 0, runs({{'1', 16}, {'2', 16}, {'3', 16}})},
        {20, 1, 4, runs({{'2', 12}, {'3', 16}, {'.', 20}})},             // Column 1 starts at -4.
        {-5, 0, -5, runs({{'.', 5}, {'1', 16}, {'2', 16}, {'3', 11}})},  // Column 0 at 5.
        {-20, -1, -4, runs({{'.', 20}, {'1', 16}, {'2', 12}})},
        {47, 2, 15, runs({{'3', 1}, {'.', 47}})},
        {-47, -2, -15, runs({{'.', 47}, {'1', 1}})},
        {48, 3, 0, runs({{'.', 48}})},
    };
    const std::map<uint16_t, char> names{{kBackground, '.'}, {1, '1'}, {2, '2'}, {3, '3'}};
    const auto strip = numberedStrip(3, 16);
    for (const Case& c : cases) {
        for (const bool vertical : {false, true}) {
            SCOPED_TRACE("world " + std::to_string(c.world) + (vertical ? " rows" : " columns"));
            // Cell (x, y) shows tile x for the column case and tile y for the row case.
            auto grid = GameGrid::create(0, 3, 3, 16, 16);
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y) grid->setCell(x, y, vertical ? y : x);
            if (vertical)
                grid->setWorldY(c.world);
            else
                grid->setWorldX(c.world);
            EXPECT_EQ(vertical ? grid->firstRow() : grid->firstColumn(), c.first);
            EXPECT_EQ(vertical ? grid->rowOffset() : grid->columnOffset(), c.offset);
            EXPECT_EQ(vertical ? grid->worldY() : grid->worldX(), c.world);

            auto display = clearedDisplay(48, 48);
            drawGrid(*display, *grid, strip.get(), 0, 0, 48, 48);
            const auto pixels = picture(display->backBuffer(), names);
            std::string seen;
            for (int i = 0; i < 48; ++i) seen += vertical ? pixels[i][8] : pixels[8][i];
            EXPECT_EQ(seen, c.seen);
        }
    }
}

TEST(GameGrid, FillRegionReplacesOutsideCoordinatesByZero) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::string> cells;  // Rows 0..2 of a 10 x 10 grid; rows 3..9 stay empty.
    };
    const Case cases[] = {
        {2, 2, 50, 50, {"..........", "..........", ".........."}},  // 50 becomes 0: 2 > 0.
        {-3, 0, 4, 0, {"#####.....", "..........", ".........."}},
        {3, 12, 5, 1, {"...###....", "...###....", ".........."}},
        {7, 0, 7, -1, {".......#..", "..........", ".........."}},
        {9, 9, 0, 0, {"..........", "..........", ".........."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " " +
                     std::to_string(c.x2) + "," + std::to_string(c.y2));
        auto grid = GameGrid::create(0, 10, 10, 8, 8);
        grid->fillRegion(7, c.x1, c.y1, c.x2, c.y2);
        for (int y = 0; y < 10; ++y) {
            std::string row;
            for (int x = 0; x < 10; ++x) row += grid->cell(x, y) == 7 ? '#' : '.';
            EXPECT_EQ(row, y < 3 ? c.cells[static_cast<size_t>(y)] : "..........") << "row " << y;
        }
    }
    auto grid = GameGrid::create(0, 3, 2, 8, 8);
    grid->fill(4);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(grid->cell(x, y), 4);
}

TEST(GameGrid, CellsAtAndBeyondTheEdges) {
    auto grid = GameGrid::create(0, 4, 3, 8, 8);
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{0, 0, true},   {3, 2, true},   {4, 0, false},       {0, 3, false},
                          {-1, 0, false}, {0, -1, false}, {INT_MAX, 0, false}, {0, INT_MIN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(grid->cell(c.x, c.y), -1);
        EXPECT_EQ(grid->setCell(c.x, c.y, 9), c.inside);
        EXPECT_EQ(grid->cell(c.x, c.y), c.inside ? 9 : -1);
    }
    // Column-major storage must not mix up neighbours across a column boundary.
    EXPECT_EQ(grid->cell(3, 0), -1);
    EXPECT_EQ(grid->cell(0, 2), -1);
}

TEST(GameGrid, CreationRefusesBadSizes) {
    EXPECT_FALSE(GameGrid::create(0, 0, 5, 16, 16));
    EXPECT_FALSE(GameGrid::create(0, 5, -1, 16, 16));
    EXPECT_FALSE(GameGrid::create(0, 5, 5, 0, 16));
    EXPECT_FALSE(GameGrid::create(0, 5, 5, 16, -3));
    EXPECT_FALSE(GameGrid::create(0, INT_MAX, INT_MAX, 16, 16));  // Far beyond any memory.
    EXPECT_TRUE(GameGrid::create(0, 1, 1, INT_MAX, INT_MAX));
}

// Tiles of 2 x 2 in a strip 5 pixels wide: tile 0 with a key-coloured corner, tile 1,
// tile 2 with only its left column inside the strip, tile 3 wholly beyond it.
struct KeyedScene {
    static constexpr uint16_t kA = 0xF800, kB = 0x07E0, kC = 0x001F, kKey = 0xF81F;
    std::unique_ptr<Surface> strip = Surface::create(5, 2);
    std::unique_ptr<GameGrid> grid = GameGrid::create(0, 4, 3, 2, 2);

    KeyedScene() {
        const char* rows[] = {"AABBC", "AKBBC"};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x)
                strip->row(y)[x] = rows[y][x] == 'A'   ? kA
                                   : rows[y][x] == 'B' ? kB
                                   : rows[y][x] == 'C' ? kC
                                                       : kKey;
        strip->colourKey = kKey;
        const int cells[3][4] = {{0, 1, 2, 3}, {1, -1, 0, 2}, {0, 0, 0, 0}};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) grid->setCell(x, y, cells[y][x]);
        // Column 0 starts at screen x 0 and row 0 at screen y 2 for a rectangle at (1, 1).
        grid->setWorldX(1);
        grid->setWorldY(-1);
    }
};

TEST(GameGrid, DrawsKeyedBlendedTilesCutToTheRectangleAndRestoresTheClip) {
    // Column 0 and row 2 lie partly or wholly outside the rectangle (1, 1)-(8, 6); the
    // strip's cut tile 2 gives one column, tile 3 nothing, the key leaves the background.
    const std::vector<std::string> expected = {
        "..........",  //
        "..........",  //
        ".ABBC.....",  //
        "..BBC.....",  //
        ".B..AAC...",  //
        ".B..A.C...",  //
        "..........",  //
        "..........",  //
    };
    for (const int alpha : {255, 128}) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        KeyedScene scene;
        auto display = clearedDisplay(10, 8);
        display->setBlending(static_cast<uint8_t>(alpha));
        const Rect scriptClip{1, 0, 9, 7};
        display->setClip(scriptClip);
        drawGrid(*display, *scene.grid, scene.strip.get(), 1, 1, 7, 5);
        EXPECT_EQ(display->clip(), scriptClip);
        const auto shown = [&](uint16_t c) { return raster::blend(c, kBackground, alpha); };
        const std::map<uint16_t, char> names{{kBackground, '.'},
                                             {shown(KeyedScene::kA), 'A'},
                                             {shown(KeyedScene::kB), 'B'},
                                             {shown(KeyedScene::kC), 'C'}};
        EXPECT_EQ(picture(display->backBuffer(), names), expected);
    }
}

TEST(GameGrid, DrawsNothingWithoutTilesOrWithAnEmptyRectangle) {
    const std::vector<std::string> untouched(8, "..........");
    const std::map<uint16_t, char> names{{kBackground, '.'}};
    struct Case {
        const char* name;
        bool tiles;
        int x, y, width, height;
    };
    const Case cases[] = {
        {"no tile image", false, 0, 0, 10, 8},     {"zero width", true, 1, 1, 0, 5},
        {"negative height", true, 1, 1, 7, -5},    {"left of the target", true, -20, 0, 20, 8},
        {"below the target", true, 0, 8, 10, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedScene scene;
        auto display = clearedDisplay(10, 8);
        const Rect scriptClip{2, 2, 6, 6};
        display->setClip(scriptClip);
        drawGrid(*display, *scene.grid, c.tiles ? scene.strip.get() : nullptr, c.x, c.y, c.width,
                 c.height);
        EXPECT_EQ(display->clip(), scriptClip);
        EXPECT_EQ(picture(display->backBuffer(), names), untouched);
    }
}

// The drawing loop written out plainly: row bands from y - row offset while they start at
// or above y + height, tiles from x - column offset while they start at or left of
// x + width, a band ending once its column reaches the column count and the loop once its
// row reaches the last row; every cell of the grid holding n >= 0 is one keyed blit of
// tile n, the clip being the screen rectangle (nothing drawn when that is empty).
void drawGridPlainly(Display& display, const GameGrid& grid, const Surface& tiles, int x, int y,
                     int width, int height) {
    const Rect saved = display.clip();
    display.setClip(Rect{x, y, x + width, y + height});
    const int tw = grid.tileWidth(), th = grid.tileHeight();
    if (!display.clip().empty()) {
        int gy = grid.firstRow();
        for (int sy = y - grid.rowOffset(); sy <= y + height; sy += th, ++gy) {
            int gx = grid.firstColumn();
            for (int sx = x - grid.columnOffset(); sx <= x + width; sx += tw, ++gx) {
                const int32_t n = grid.cell(gx, gy);
                if (grid.contains(gx, gy) && n >= 0)
                    raster::reference::blit(display.state(), sx, sy, tiles,
                                            Rect{n * tw, 0, (n + 1) * tw, th});
                if (gx >= grid.columns()) break;
            }
            if (gy >= grid.rows() - 1) break;
        }
    }
    display.setClip(saved);
}

// Random small grids, offsets and rectangles: the drawing that visits only the visible
// cells paints exactly what the plain loop paints.
TEST(GameGrid, DrawingMatchesThePlainLoop) {
    uint32_t seed = 12345;
    auto next = [&seed](int low, int high) {
        seed = seed * 1664525u + 1013904223u;
        return low + static_cast<int>((seed >> 8) % static_cast<uint32_t>(high - low + 1));
    };
    for (int i = 0; i < 2000; ++i) {
        const int columns = next(1, 5), rows = next(1, 5), tw = next(1, 5), th = next(1, 5);
        auto grid = GameGrid::create(0, columns, rows, tw, th);
        for (int gx = 0; gx < columns; ++gx)
            for (int gy = 0; gy < rows; ++gy) grid->setCell(gx, gy, next(-1, 3));
        grid->setWorldX(next(-30, 30));
        grid->setWorldY(next(-30, 30));
        // Three tiles and a part of a fourth; tile 1 holds the key colour in one pixel.
        auto tiles = Surface::create(3 * tw + 1, std::max(1, th - next(0, 1)));
        for (int ty = 0; ty < tiles->height; ++ty)
            for (int tx = 0; tx < tiles->width; ++tx)
                tiles->row(ty)[tx] = static_cast<uint16_t>(tx * 8 + ty + 1);
        tiles->colourKey = tiles->row(0)[tw];
        const int x = next(-10, 20), y = next(-10, 16), width = next(-3, 25), height = next(-3, 20);
        const uint8_t alpha = next(0, 1) ? 255 : 128;
        auto fast = clearedDisplay(16, 12), plain = clearedDisplay(16, 12);
        for (Display* display : {fast.get(), plain.get()}) {
            display->setBlending(alpha);
            display->setClip(Rect{1, 1, 15, 11});
        }
        drawGrid(*fast, *grid, tiles.get(), x, y, width, height);
        drawGridPlainly(*plain, *grid, *tiles, x, y, width, height);
        ASSERT_EQ(fast->clip(), plain->clip());
        const Surface &a = fast->backBuffer(), &b = plain->backBuffer();
        for (int py = 0; py < a.height; ++py)
            for (int px = 0; px < a.width; ++px)
                ASSERT_EQ(a.row(py)[px], b.row(py)[px])
                    << "case " << i << " pixel " << px << "," << py << ": grid " << columns << "x"
                    << rows << " tiles " << tw << "x" << th << " world " << grid->worldX() << ","
                    << grid->worldY() << " rectangle " << x << "," << y << " " << width << "x"
                    << height;
    }
}

TEST(GameGrid, ExtremeOffsetsAndRectanglesFinishWithoutOverflow) {
    // Each case must end (the loops only visit visible cells) and stay defined under the
    // sanitizers; where a tile is in view its pixels are checked.
    struct Case {
        const char* name;
        int columns, rows, tile;
        int32_t worldX, worldY;
        int x, y, width, height;
        char topLeft;  // What pixel (0, 0) shows afterwards.
    };
    const Case cases[] = {
        {"rectangle reaching from far left", 1000, 1000, 1, 0, 0, -1000000000, -1000000000, INT_MAX,
         INT_MAX, '.'},
        {"far-left rectangle scrolled into view", 1000, 1000, 1, -1000000000, -1000000000,
         -1000000000, -1000000000, INT_MAX, INT_MAX, '1'},
        {"rectangle end below the int range", 1000, 1000, 1, 0, 0, INT_MIN, INT_MIN, -1, -1, '.'},
        {"huge world offset", 1000, 1000, 1, INT_MAX, INT_MAX, 0, 0, INT_MAX, INT_MAX, '.'},
        {"most negative world offset", 1000, 1000, 1, INT_MIN, INT_MIN, 0, 0, 16, 16, '.'},
        {"offset not a multiple of the tile", 1000, 1000, 7, INT_MIN, INT_MIN, 0, 0, 16, 16, '.'},
        {"huge tiles", 2, 2, INT_MAX, 0, 0, 0, 0, INT_MAX, INT_MAX, '1'},
        {"huge tiles scrolled", 2, 2, INT_MAX, INT_MAX - 1, 0, 0, 0, 16, 16, '.'},
        {"large grid, huge rectangle", 2048, 2048, 1, 0, 0, 0, 0, INT_MAX, INT_MAX, '1'},
    };
    const std::map<uint16_t, char> names{{kBackground, '.'}, {1, '1'}, {2, '2'}};
    const auto strip = numberedStrip(2, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = GameGrid::create(0, c.columns, c.rows, c.tile, c.tile);
        ASSERT_TRUE(grid);
        for (int x = 0; x < std::min(c.columns, 2); ++x) grid->setCell(x, 0, x);
        grid->setWorldX(c.worldX);
        grid->setWorldY(c.worldY);
        auto display = clearedDisplay(16, 16);
        drawGrid(*display, *grid, strip.get(), c.x, c.y, c.width, c.height);
        EXPECT_EQ(picture(display->backBuffer(), names)[0][0], c.topLeft);
    }
}
}  // namespace
