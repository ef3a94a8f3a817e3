// Character-grid surfaces and pixel comparisons for the raster tests.
#include "raster/RasterGrid.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

// The palette is built on the first call and lives until the program ends, so the reference stays
// valid wherever it is held, including as a default argument.
const Palette& basicPalette() {
    static const Palette palette = {
        {'.', 0x0000}, {'W', 0xFFFF}, {'R', 0xF800}, {'G', 0x07E0},
        {'B', 0x001F}, {'Y', 0xFFE0}, {'C', 0x07FF}, {'M', 0xF81F},
    };
    return palette;
}

Palette withColours(const Palette& extra) {
    Palette palette = basicPalette();
    // Works on a copy, so the shared basic palette stays unchanged; assigning by index lets an
    // extra entry replace a basic one with the same character.
    for (const auto& [key, colour] : extra) palette[key] = colour;
    return palette;
}

// The first row sets the width, so the grid needs at least one row and no later row may be
// shorter. A character missing from the palette makes at() throw.
std::unique_ptr<Surface> surfaceFrom(const Grid& grid, const Palette& palette) {
    auto surface = Surface::create(static_cast<int>(grid[0].size()), static_cast<int>(grid.size()));
    for (int y = 0; y < surface->height; ++y) {
        for (int x = 0; x < surface->width; ++x) surface->row(y)[x] = palette.at(grid[y][x]);
    }
    return surface;
}

std::unique_ptr<Surface> filledSurface(int width, int height, uint16_t colour, uint16_t padding) {
    auto surface = Surface::create(width, height);
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and a pixel takes two, so this also covers the padding: a width
        // of 5 with a stride of 12 gives 6 pixels, and x = 5 gets the padding colour.
        for (int x = 0; x < surface->stride / 2; ++x)
            surface->row(y)[x] = x < width ? colour : padding;
    }
    return surface;
}

Grid gridOf(const Surface& surface, const Palette& palette) {
    Grid grid(surface.height, std::string(surface.width, '?'));
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            for (const auto& [key, colour] : palette) {
                // There is no early exit, so when two characters share a colour the later one in
                // the map's key order is shown.
                if (colour == surface.row(y)[x]) grid[y][x] = key;
            }
        }
    }
    return grid;
}

// The state keeps only a pointer: the surface must outlive it, and a test that replaces its
// surface must set the target again.
DrawState stateOn(Surface& target) {
    DrawState state;
    state.target = &target;
    state.clip = Rect{0, 0, target.width, target.height};
    return state;
}

namespace {

std::string pictures(const Grid& actual, const Grid& expected) {
    std::ostringstream out;
    out << "\n  actual" << std::string(actual.empty() ? 0 : actual[0].size(), ' ') << "expected\n";
    for (size_t y = 0; y < actual.size() || y < expected.size(); ++y) {
        const std::string a = y < actual.size() ? actual[y] : "",
                          e = y < expected.size() ? expected[y] : "";
        // Pads the left picture to its width plus 6, the length of the word "actual", so the right
        // one lines up under its heading. With 4 columns, both start at column 12. Rows missing
        // from the shorter grid print as empty.
        out << "  " << a << std::string(6 + (actual.empty() ? 0 : actual[0].size()) - a.size(), ' ')
            << e << "\n";
    }
    return out.str();
}

std::string hex(uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", v);
    return text;
}

}  // namespace

::testing::AssertionResult looksLike(const Surface& surface, const Grid& expected,
                                     const Palette& palette) {
    const Grid actual = gridOf(surface, palette);
    if (static_cast<int>(expected.size()) != surface.height ||
        expected[0].size() != size_t(surface.width)) {
        return ::testing::AssertionFailure() << "size differs" << pictures(actual, expected);
    }
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            // Compares colours, not the characters from gridOf, because a palette may give two
            // characters the same colour, as the blend cases do at alpha 0.
            const uint16_t want = palette.at(expected[y][x]);
            if (surface.row(y)[x] != want) {
                return ::testing::AssertionFailure()
                       << "first difference at (" << x << ", " << y
                       << "): " << hex(surface.row(y)[x]) << " instead of " << hex(want)
                       << pictures(actual, expected);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult samePixels(const Surface& actual, const Surface& expected) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return ::testing::AssertionFailure() << "size differs";
    }
    for (int y = 0; y < actual.height; ++y) {
        // Runs over the padding too, so a draw that writes past the end of a row is caught. Both
        // surfaces must therefore start with equal padding.
        for (int x = 0; x < actual.stride / 2; ++x) {
            if (actual.row(y)[x] != expected.row(y)[x]) {
                return ::testing::AssertionFailure()
                       << "first difference at (" << x << ", " << y << ")"
                       << (x >= actual.width ? " (row padding)" : "") << ": "
                       << hex(actual.row(y)[x]) << " instead of " << hex(expected.row(y)[x]);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

int countOf(const Surface& surface, uint16_t colour) {
    int count = 0;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) count += surface.row(y)[x] == colour;
    }
    return count;
}

std::unique_ptr<Surface> randomSurface(Random& random, int width, int height, bool keyed) {
    auto surface = filledSurface(width, height, 0, 0x5A5A);
    // A braced list is evaluated left to right, so the same seed gives the same colours and key.
    const uint16_t colours[] = {random.colour(), random.colour(), random.colour(), random.colour()};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) surface->row(y)[x] = colours[random.in(0, 3)];
    }
    // -1 equals no 16-bit colour, so it stands for no key.
    surface->colourKey = keyed ? colours[0] : -1;
    return surface;
}

std::unique_ptr<Surface> copyOf(const Surface& s) {
    auto copy = Surface::create(s.width, s.height);
    std::copy(s.bytes(), s.bytes() + s.byteSize(), copy->bytes());
    copy->colourKey = s.colourKey;
    return copy;
}
