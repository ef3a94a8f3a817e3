// The image module's operations, with the message pairs each failure reports.
#include "graphics/Images.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "binding/Report.h"
#include "common/UserMessage.h"
#include "graphics/ImageBudget.h"
#include "graphics/ImageEntry.h"
#include "graphics/ScriptScreen.h"
#include "raster/Display.h"
#include "raster/Raster.h"
#include "storage/ResourceArchive.h"

namespace {
// A tagged line that goes out whether or not a log sink is installed yet.
void reportTaggedLine(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void reportTaggedLine(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    reportTaggedV(level, format, args);
    va_end(args);
}

// Why an image of `bytes` is refused by the budget, for the user line.
std::string budgetRefusal(size_t bytes) {
    // Bytes to MiB as a fraction, so 1572864 bytes print as 1.5.
    const auto mib = [](size_t n) { return static_cast<double>(n) / (1 << 20); };
    char text[160];
    std::snprintf(text, sizeof text,
                  "%.1f MiB of pixels would pass the %.1f MiB that images may hold (%.1f MiB "
                  "in use)",
                  mib(bytes), mib(imageBudget().limitBytes()), mib(imageBudget().usedBytes()));
    return text;
}

void reportCannotLoad(int index) {
    reportPair(kReportError, "CANNOT LOAD IMAGE %d", "ERR||CANNOT LOAD IMAGE %d", index);
}
}  // namespace

std::optional<int> Images::load(int index, const char* name) {
    if (!ImageTable::inRange(index)) {
        reportPair(kReportError, "LOADIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d",
                   "ERR|LOADIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d", index, ImageTable::kLimit);
        return std::nullopt;
    }
    // A call without a name changes nothing: there is no entry to look for.
    if (!name || !table_.growFor(index, kImageGrowth)) {
        reportCannotLoad(index);
        return std::nullopt;
    }
    // The old image goes before the new one is looked up, so its bytes are back in the budget for
    // the reservation below. It also means that a load failing after this point leaves the slot
    // empty.
    release(index);
    const std::string entryName = imageEntryName(name);
    std::unique_ptr<Surface> image;
    size_t refused = 0;  // The bytes the budget refused, if it did.
    // The callback leaves its outcome in `image` and `refused`. When neither is set, `found` tells
    // an entry that is no image from one that is missing.
    const bool found = extractEntry(entryName, [&](const uint8_t* data, uint32_t size) {
        const size_t bytes = imageEntryMemoryBytes(data, size);
        // The bytes are reserved before decoding, so no surface is allocated that the budget would
        // refuse. A size of 0 means no surface can be made: nothing is reserved, and the decode
        // below returns null.
        if (bytes != 0 && !imageBudget().reserve(bytes)) {
            refused = bytes;
            return;
        }
        image = decodeImageEntry(data, size);
        // A reservation without a surface has to be given back here, since `release` only returns
        // the bytes of an image that sits in a slot.
        if (!image && bytes != 0) imageBudget().release(bytes);
    });
    if (!image) {
        reportCannotLoad(index);
        if (refused != 0)
            tellUser("cannot load image %d from %s: %s", index, entryName.c_str(),
                     budgetRefusal(refused).c_str());
        else
            tellUser("cannot load image %d from %s: %s", index, entryName.c_str(),
                     found ? "not an image entry" : missingEntryReason());
        return std::nullopt;
    }
    image->colourKey = transparentColour_;
    // From here the slot owns the surface, and the bytes reserved above stay charged until
    // `release` frees it.
    table_.put(index, std::move(image));
    reportPair(kReportResource, "LOADED IMAGE %d - %s", "INF||LOADED IMAGE %d - %s", index,
               entryName.c_str());
    return index;
}

// In a frame the fill is also made as `clear` makes it, on the image as render target,
// so the blending state applies and the previous target gets its whole clip rectangle
// back.
void Images::fillNew(Surface& image) const {
    // `byteSize() / 2` counts 16-bit elements, row padding included: a 3 x 2 image has rows of 6
    // bytes padded to 8, so 8 elements are filled. Outside a frame this is the whole fill.
    std::fill_n(image.memory.get(), image.byteSize() / 2, transparentColour_);
    if (Display* screen = screen_.frame()) {
        // The switch is temporary, so `renderTargetIndex_` is left alone. The state must be read
        // after it, for the clear to land on the new image, and the previous target must be
        // restored before returning.
        Surface* previous = screen->setRenderTarget(&image);
        raster::clear(screen->state(), transparentColour_);
        screen->setRenderTarget(previous);
    }
}

std::optional<int> Images::create(int index, int width, int height) {
    if (!ImageTable::inRange(index)) {
        reportPair(kReportError, "CREATEIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d",
                   "ERR|CREATEIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d", index, ImageTable::kLimit);
        return std::nullopt;
    }
    // Growth is tried before the old image is released, so a table that cannot grow leaves the
    // slot's content untouched.
    if (!table_.growFor(index, kImageGrowth)) {
        reportPair(kReportError, "UNABLE TO CREATE IMAGES %d - %d",
                   "ERR||UNABLE TO CREATE IMAGES %d - %d", table_.slotCount(), index);
        return std::nullopt;
    }
    release(index);
    const size_t bytes = Surface::memoryBytesFor(width, height);
    // A size for which no surface can be made gives 0 bytes, skips the reservation and ends at the
    // failed `Surface::create` below.
    if (bytes != 0 && !imageBudget().reserve(bytes)) {
        // Refused as an image that cannot be allocated is: the slot stays empty.
        reportPair(kReportError, "UNABLE TO CREATE IMAGES %d - %d",
                   "ERR||UNABLE TO CREATE IMAGES %d - %d", table_.slotCount(), index);
        tellUser("cannot create image %d of %d x %d: %s", index, width, height,
                 budgetRefusal(bytes).c_str());
        // The index is returned although no image was made, so a caller can't tell this case from
        // success by the result; `isUsed` can.
        return index;
    }
    std::unique_ptr<Surface> image = Surface::create(width, height);
    if (!image) {
        // Only what was reserved is given back, which keeps the budget's total equal to the images
        // held in slots.
        if (bytes != 0) imageBudget().release(bytes);
        reportPair(kReportError, "UNABLE TO CREATE IMAGES %d - %d",
                   "ERR||UNABLE TO CREATE IMAGES %d - %d", table_.slotCount(), index);
        return index;
    }
    fillNew(*image);
    image->colourKey = transparentColour_;
    table_.put(index, std::move(image));
    return index;
}

bool Images::destroy(int index) {
    if (!ImageTable::inRange(index)) {
        reportPair(kReportError, "DESTROYIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d",
                   "ERR||DESTROYIMAGE: OUTBOUND IMAGE INDEX %d - MAX: %d", index,
                   ImageTable::kLimit);
        return false;
    }
    // An empty slot in range goes the same way and also answers true.
    release(index);
    return true;
}

// Every path that empties a slot comes through here, including `load` and `create` before they
// refill one. The order matters: the display lets go of the surface and the budget reads its size
// while it still exists, and only then does the table destroy it.
void Images::release(int index) {
    // Outside a frame the display may still point at the surface being freed; it must
    // not keep a dangling target until the next frame resets it.
    Surface* freed = table_.get(index);
    Display* display = screen_.display();
    if (freed && display && display->renderTarget() == freed) display->setRenderTarget(nullptr);
    if (freed) imageBudget().release(freed->memoryBytes());
    table_.destroy(index);
    // The pointer test above concerns the display, this one the slot that scripts chose as target.
    // Loading a new image into slot 5 while 5 is the target therefore sends drawing back to the
    // screen; the new image does not inherit the role.
    if (index != renderTargetIndex_) return;
    renderTargetIndex_ = -1;
    if (Display* frame = screen_.frame()) {
        frame->setRenderTarget(nullptr);
        reportTaggedLine(kReportResource, "INF||RENDERTARGET RESET BECAUSE FREEIMAGE %d", index);
    } else {
        reportTaggedLine(kReportError, "ERR||CANNOT RESET RENDERTARGET BECAUSE SCREEN IS NOT SET!");
    }
}

void Images::releaseAll() {
    // Going through `release` for each slot settles the budget and the render target before the
    // table itself is dropped.
    for (int i = 0; i < ImageTable::kLimit; ++i) release(i);
    table_.destroyAll();
}

// An image that is not loaded and a point outside it both give `done` false, but only the first is
// reported.
Images::Pixel Images::pixel(int index, int x, int y, bool write, uint16_t colour) {
    Surface* image = table_.get(index);
    if (!image) {
        reportPair(kReportError, "IMAGECOLOR: IMAGE INDEX NOT LOADED %d",
                   "ERR|IMAGECOLOR: IMAGE INDEX NOT LOADED %d", index);
        return {};
    }
    if (!image->contains(x, y)) return {};
    // A reference into the surface, so a write changes the image itself and the returned value is
    // then the colour just written.
    uint16_t& value = image->row(y)[x];
    if (write) value = colour;
    return {true, value};
}

bool Images::colorMask(int index, uint16_t colour) {
    Surface* image = table_.get(index);
    if (!image) {
        reportPair(kReportError, "TRYING TO COLORMASK AN IMAGE NOT LOADED! %d",
                   "ERR||TRYING TO COLORMASK AN IMAGE NOT LOADED! %d", index);
        return false;
    }
    // The pixels stay as they are; the new key affects only later draws of this image.
    image->colourKey = colour;
    return true;
}

bool Images::renderTarget(bool toScreen, int index) {
    Surface* image = nullptr;
    if (!toScreen) {
        // The look-up comes before the frame test, so an image that is not loaded is reported even
        // when no frame runs. With `toScreen` the index is ignored and the null target stands for
        // the screen.
        image = table_.get(index);
        if (!image) {
            reportPair(kReportError, "TRYING SET RENDER TARGET %d",
                       "ERR||TRYING SET RENDER TARGET %d", index);
            return false;
        }
    }
    Display* screen = screen_.frame();
    if (!screen) return false;
    // Switching resets the clip rectangle.
    screen->setRenderTarget(image);
    // Recorded only once the display has switched, since `release` relies on this index to know
    // when to send drawing back to the screen. A refused call keeps the earlier value.
    renderTargetIndex_ = toScreen ? -1 : index;
    return true;
}

// The result 0 stands for an image that is not loaded, so callers should not divide by it
// unchecked.
int Images::width(int index) const {
    if (const Surface* image = table_.get(index)) return image->width;
    reportPair(kReportError, "IMAGEWIDTH: IMAGE INDEX NOT LOADED %d",
               "ERR||IMAGEWIDTH: IMAGE INDEX NOT LOADED %d", index);
    return 0;
}

int Images::height(int index) const {
    if (const Surface* image = table_.get(index)) return image->height;
    reportPair(kReportError, "IMAGEHEIGHT: IMAGE INDEX NOT LOADED %d",
               "ERR|IMAGEHEIGHT: IMAGE INDEX NOT LOADED %d", index);
    return 0;
}
