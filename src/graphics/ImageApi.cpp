// Script functions of the image table: load, create, inspect, colour-key and free
// images, choose the render target, clear it, and report the screen size.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "binding/LuaArgs.h"
#include "binding/LuaResults.h"
#include "binding/Report.h"
#include "binding/ScriptEntries.h"
#include "common/UserMessage.h"
#include "graphics/ImageBudget.h"
#include "graphics/ImageEntry.h"
#include "graphics/ScriptDrawing.h"
#include "raster/Raster.h"
#include "script/ScriptHost.h"
#include "storage/ResourceArchive.h"

namespace {
ScriptHost& host() {
    return *ScriptHost::current();
}

// With exactly `minimumArgs` arguments the slot is the lowest free one; otherwise the
// first argument names it and the others shift by one.
SlotChoice chooseSlot(lua_State* L, int minimumArgs) {
    if (argCount(L) == minimumArgs) return {host().images.automaticIndex(), 1};
    return {argInt(L, 1), 2};
}

// The C++ side of the functions below: no Lua calls in here.

// Why an image of `bytes` is refused by the budget, for the user line.
std::string budgetRefusal(size_t bytes) {
    const auto mib = [](size_t n) { return static_cast<double>(n) / (1 << 20); };
    char text[160];
    std::snprintf(text, sizeof text,
                  "%.1f MiB of pixels would pass the %.1f MiB that images may hold (%.1f MiB "
                  "in use)",
                  mib(bytes), mib(imageBudget().limitBytes()), mib(imageBudget().usedBytes()));
    return text;
}

std::optional<int> loadImage(int index, const char* name) {
    ScriptHost& h = host();
    if (!ImageTable::inRange(index)) {
        reportPair(kReportError, "LOADIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d",
                   "ERR|LOADIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d", index, ImageTable::kLimit);
        return std::nullopt;
    }
    // A call without a name changes nothing: there is no entry to look for.
    if (!name || !h.images.growFor(index, kImageGrowth)) {
        reportPair(kReportError, "CANNOT LOAD IMAGE %d", "ERR||CANNOT LOAD IMAGE %d", index);
        return std::nullopt;
    }
    h.releaseImage(index);
    const std::string entryName = imageEntryName(name);
    std::unique_ptr<Surface> image;
    size_t refused = 0;  // The bytes the budget refused, if it did.
    const bool found = extractEntry(entryName, [&](const uint8_t* data, uint32_t size) {
        const size_t bytes = imageEntryMemoryBytes(data, size);
        if (bytes != 0 && !imageBudget().reserve(bytes)) {
            refused = bytes;
            return;
        }
        image = decodeImageEntry(data, size);
        if (!image && bytes != 0) imageBudget().release(bytes);
    });
    if (!image) {
        reportPair(kReportError, "CANNOT LOAD IMAGE %d", "ERR||CANNOT LOAD IMAGE %d", index);
        if (refused != 0)
            tellUser("cannot load image %d from %s: %s", index, entryName.c_str(),
                     budgetRefusal(refused).c_str());
        else
            tellUser("cannot load image %d from %s: %s", index, entryName.c_str(),
                     found ? "not an image entry" : missingEntryReason());
        return std::nullopt;
    }
    image->colourKey = h.transparentColor;
    h.images.put(index, std::move(image));
    reportPair(kReportResource, "LOADED IMAGE %d - %s", "INF||LOADED IMAGE %d - %s", index,
               entryName.c_str());
    return index;
}

// Fills a new image with the transparent colour. In a frame the fill is also made as
// `clear` makes it, on the image as render target, so the blending state applies and
// the previous target gets its whole clip rectangle back.
void fillNewImage(Surface& image, uint16_t colour) {
    std::fill_n(image.memory.get(), image.byteSize() / 2, colour);
    if (Display* screen = frameScreen()) {
        Surface* previous = screen->setRenderTarget(&image);
        raster::clear(screen->state(), colour);
        screen->setRenderTarget(previous);
    }
}

std::optional<int> createImage(int index, int width, int height) {
    ScriptHost& h = host();
    if (!ImageTable::inRange(index)) {
        reportPair(kReportError, "CREATEIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d",
                   "ERR|CREATEIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d", index, ImageTable::kLimit);
        return std::nullopt;
    }
    if (!h.images.growFor(index, kImageGrowth)) {
        reportPair(kReportError, "UNABLE TO CREATE IMAGES %d - %d",
                   "ERR||UNABLE TO CREATE IMAGES %d - %d", h.images.slotCount(), index);
        return std::nullopt;
    }
    h.releaseImage(index);
    const size_t bytes = Surface::memoryBytesFor(width, height);
    if (bytes != 0 && !imageBudget().reserve(bytes)) {
        // Refused as an image that cannot be allocated is: the slot stays empty.
        reportPair(kReportError, "UNABLE TO CREATE IMAGES %d - %d",
                   "ERR||UNABLE TO CREATE IMAGES %d - %d", h.images.slotCount(), index);
        tellUser("cannot create image %d of %d x %d: %s", index, width, height,
                 budgetRefusal(bytes).c_str());
        return index;
    }
    std::unique_ptr<Surface> image = Surface::create(width, height);
    if (!image) {
        if (bytes != 0) imageBudget().release(bytes);
        // The slot stays empty, yet the index is the answer.
        reportPair(kReportError, "UNABLE TO CREATE IMAGES %d - %d",
                   "ERR||UNABLE TO CREATE IMAGES %d - %d", h.images.slotCount(), index);
        return index;
    }
    fillNewImage(*image, h.transparentColor);
    image->colourKey = h.transparentColor;
    h.images.put(index, std::move(image));
    return index;
}

bool destroyImage(int index) {
    if (!ImageTable::inRange(index)) {
        reportPair(kReportError, "DESTROYIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d",
                   "ERR||DESTROYIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d", index,
                   ImageTable::kLimit);
        return false;
    }
    host().releaseImage(index);
    return true;
}

// Pixel (x, y) of a loaded image: read, or written with `colour` when `write` is set.
// Not done (nothing read or written) when the image is not loaded or the point lies
// outside it.
struct PixelAnswer {
    bool done = false;
    uint16_t value = 0;
};

PixelAnswer imageColor(int index, int x, int y, bool write, uint16_t colour) {
    Surface* image = host().images.get(index);
    if (!image) {
        reportPair(kReportError, "IMAGECOLOR: IMAGE INDEX NOT LOADED %d",
                   "ERR|IMAGECOLOR: IMAGE INDEX NOT LOADED %d", index);
        return {};
    }
    if (!image->contains(x, y)) return {};
    uint16_t& pixel = image->row(y)[x];
    if (write) pixel = colour;
    return {true, pixel};
}

bool colorMask(int index, uint16_t colour) {
    Surface* image = host().images.get(index);
    if (!image) {
        reportPair(kReportError, "TRYING TO COLORMASK AN IMAGE NOT LOADED! %d",
                   "ERR||TRYING TO COLORMASK AN IMAGE NOT LOADED! %d", index);
        return false;
    }
    image->colourKey = colour;
    return true;
}

// Selects the screen (`toScreen`) or a loaded image as the render target; switching
// resets the clip rectangle. Outside a frame there is no display to switch.
bool renderTarget(bool toScreen, int index) {
    ScriptHost& h = host();
    Surface* image = nullptr;
    if (!toScreen) {
        image = h.images.get(index);
        if (!image) {
            reportPair(kReportError, "TRYING SET RENDER TARGET %d",
                       "ERR||TRYING SET RENDER TARGET %d", index);
            return false;
        }
    }
    Display* screen = frameScreen();
    if (!screen) return false;
    screen->setRenderTarget(image);
    h.renderTargetIndex = toScreen ? -1 : index;
    return true;
}

// Image size queries answer 0 for an index that is not loaded, after their pair.
struct SizeQuery {
    const char* logText;
    const char* taggedText;
    int Surface::*field;
};
constexpr SizeQuery kWidthQuery{"IMAGEWIDTH: IMAGE INDEX NOT LOADED %d",
                                "ERR||IMAGEWIDTH: IMAGE INDEX NOT LOADED %d", &Surface::width};
constexpr SizeQuery kHeightQuery{"IMAGEHEIGHT: IMAGE INDEX NOT LOADED %d",
                                 "ERR|IMAGEHEIGHT: IMAGE INDEX NOT LOADED %d", &Surface::height};

int imageSize(const SizeQuery& query, int index) {
    const Surface* image = host().images.get(index);
    if (image) return image->*query.field;
    reportPair(kReportError, query.logText, query.taggedText, index);
    return 0;
}
}  // namespace

// The Lua entries: read the arguments, call the C++ side, push the result.

int api::loadimage(lua_State* L) {
    // The name is read before a free slot is chosen: turning a number into text can run
    // a finaliser that takes slots itself.
    const ArgText name = argText(L, argCount(L) == 1 ? 1 : 2);
    const SlotChoice slot = chooseSlot(L, 1);
    pushIndexOrFalse(L, loadImage(slot.index, name.data));
    return 1;
}

int api::createimage(lua_State* L) {
    const SlotChoice slot = chooseSlot(L, 2);
    const int width = argInt(L, slot.firstArg);
    const int height = argInt(L, slot.firstArg + 1);
    pushIndexOrFalse(L, createImage(slot.index, width, height));
    return 1;
}

int api::destroyimage(lua_State* L) {
    lua_pushboolean(L, destroyImage(argInt(L, 1)));
    return 1;
}

int api::imagewidth(lua_State* L) {
    lua_pushnumber(L, imageSize(kWidthQuery, argInt(L, 1)));
    return 1;
}

int api::imageheight(lua_State* L) {
    lua_pushnumber(L, imageSize(kHeightQuery, argInt(L, 1)));
    return 1;
}

int api::imagecolor(lua_State* L) {
    const bool write = argCount(L) != 3;
    const PixelAnswer answer =
        imageColor(argInt(L, 1), argInt(L, 2), argInt(L, 3), write, argColour(L, 4));
    if (!answer.done)
        lua_pushnumber(L, 0);
    else if (write)
        lua_pushboolean(L, 1);
    else
        lua_pushnumber(L, answer.value);
    return 1;
}

int api::colormask(lua_State* L) {
    lua_pushboolean(L, colorMask(argInt(L, 1), argColour(L, 2)));
    return 1;
}

int api::rendertarget(lua_State* L) {
    lua_pushboolean(L, renderTarget(argCount(L) == 0, argInt(L, 1)));
    return 1;
}

int api::clear(lua_State* L) {
    const uint16_t colour = argColour(L, 1);
    Display* screen = frameScreen();
    if (screen) raster::clear(screen->state(), colour);
    lua_pushboolean(L, screen != nullptr);
    return 1;
}

int api::screenwidth(lua_State* L) {
    lua_pushnumber(L, host().screenWidth);
    return 1;
}

int api::screenheight(lua_State* L) {
    lua_pushnumber(L, host().screenHeight);
    return 1;
}
