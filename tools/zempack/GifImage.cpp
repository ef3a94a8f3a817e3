// GIF decoding through giflib's record interface: extensions up to the first image
// descriptor (keeping the transparent index of a graphics control block), then that
// one frame's rows, deinterlaced. Later frames are never read.
#include "zempack/GifImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

int readGif(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const size_t wanted = length > 0 ? static_cast<size_t>(length) : 0;
    const size_t count = std::min(wanted, reader->size - reader->position);
    std::memcpy(out, reader->data + reader->position, count);
    reader->position += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

std::string gifError(const GifFileType* gif) {
    const char* text = GifErrorString(gif->Error);
    return text ? text : "cannot decode GIF";
}

// Skips extension records up to the first image descriptor; false at the end of the
// file or on a read error. `transparent` is the index a graphics control block named.
bool findFirstFrame(GifFileType* gif, int& transparent, std::string& error) {
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            error = gifError(gif);
            return false;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) return true;
        if (type == TERMINATE_RECORD_TYPE) {
            error = "no frame in the file";
            return false;
        }
        if (type != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
            error = gifError(gif);
            return false;
        }
        GraphicsControlBlock control;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 &&
            DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparent = control.TransparentColor;
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                error = gifError(gif);
                return false;
            }
        }
    }
}

// The frame's rows in file order: interlaced frames come in four passes.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
    return rows;
}

bool readFrame(GifFileType* gif, int transparent, RgbaImage& image, std::string& error) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
        error = gifError(gif);
        return false;
    }
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) {
        error = colours ? "bad frame size" : "no colour table";
        return false;
    }
    // The frame is placed on the logical screen when it fits there. One that does not
    // (a writer's fault) is taken alone at its own size: nothing of it is cut off, and a
    // few bytes of offsets cannot ask for a huge picture.
    const bool fits = int64_t(frame.Left) + frame.Width <= gif->SWidth &&
                      int64_t(frame.Top) + frame.Height <= gif->SHeight;
    const int left = fits ? frame.Left : 0;
    const int top = fits ? frame.Top : 0;
    if (!allocateRgba(image, fits ? gif->SWidth : frame.Width,
                      fits ? gif->SHeight : frame.Height)) {
        error = "image too large";
        return false;
    }
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    for (int y : rowOrder(frame.Height, frame.Interlace)) {
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) {
            error = gifError(gif);
            return false;
        }
        uint8_t* out =
            image.pixels.data() + (static_cast<size_t>(top + y) * image.width + left) * 4;
        for (int x = 0; x < frame.Width; ++x, out += 4) {
            const int index = line[static_cast<size_t>(x)];
            if (index == transparent) continue;
            // An index past the colour table is drawn black, as most readers do.
            if (index < colours->ColorCount) {
                const GifColorType& c = colours->Colors[index];
                out[0] = c.Red;
                out[1] = c.Green;
                out[2] = c.Blue;
            }
            out[3] = 255;
        }
    }
    return true;
}

}  // namespace

bool decodeGif(const uint8_t* data, size_t size, RgbaImage& out, std::string& error) {
    if (size < 6 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0)) {
        error = "not a GIF file";
        return false;
    }
    MemoryReader reader{data, size, 0};
    int openError = 0;
    GifFile gif(DGifOpen(&reader, readGif, &openError));
    if (!gif) {
        const char* text = GifErrorString(openError);
        error = text ? text : "cannot decode GIF";
        return false;
    }
    int transparent = NO_TRANSPARENT_COLOR;
    RgbaImage image;
    if (!findFirstFrame(gif.get(), transparent, error) ||
        !readFrame(gif.get(), transparent, image, error))
        return false;
    out = std::move(image);
    return true;
}
