// GIF decoding through giflib's record interface. The first frame is what a viewer
// shows first: the image blocks composited on the logical screen in order, each clipped
// to it, up to and including the first block shown for a time (a graphics control
// block with a delay); blocks before it with no delay are parts of the same frame, as
// pictures of more than 256 colours are written, each disposed of as its control block
// says before the next is drawn. Data cut short gives the rows that decoded.
#include "zempack/GifImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The file's bytes, then zero bytes for a while: the decoder reads a data block of up
// to 255 bytes whole, so a block cut short would lose every row it holds. Rows that end
// past the real bytes are not drawn.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
    bool pastEnd() const { return position > size; }
};

constexpr size_t kPaddingBytes = 1024;

int readGif(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const size_t wanted = length > 0 ? static_cast<size_t>(length) : 0;
    const size_t real = reader->position < reader->size ? reader->size - reader->position : 0;
    const size_t count = std::min(wanted, real);
    std::memcpy(out, reader->data + reader->position, count);
    const size_t padding =
        std::min(wanted - count, reader->size + kPaddingBytes - reader->position - count);
    std::memset(out + count, 0, padding);
    reader->position += count + padding;
    return static_cast<int>(count + padding);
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

// What a graphics control block says about the image block after it.
struct Control {
    int transparent = NO_TRANSPARENT_COLOR;
    int delay = 0;
    int disposal = DISPOSAL_UNSPECIFIED;
};

// A rectangle of the canvas in canvas coordinates, clipped to it.
struct Area {
    int left, top, right, bottom;
};

class Compositor {
  public:
    Compositor(GifFileType* gif, const MemoryReader& reader, RgbaImage& canvas)
        : gif_(gif), reader_(reader), canvas_(canvas) {}

    // Reads records until the first frame is whole; false when nothing of it decoded.
    bool run(std::string& error) {
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif_, &type) == GIF_ERROR) return finish(error, gifError(gif_));
            if (type == TERMINATE_RECORD_TYPE) return finish(error, "no frame in the file");
            if (type == EXTENSION_RECORD_TYPE) {
                if (!readExtension()) return finish(error, gifError(gif_));
                continue;
            }
            if (type != IMAGE_DESC_RECORD_TYPE) continue;
            const Control control = control_;
            control_ = Control{};
            const Block block = drawBlock(control, error);
            if (block == Block::Failed) return blocks_ > 0;
            ++blocks_;
            if (block == Block::Cut || control.delay > 0) return true;
            dispose(control);
        }
    }

  private:
    enum class Block { Failed, Drawn, Cut };

    // Ends the read: after a first block, what was drawn stands.
    bool finish(std::string& error, const std::string& why) {
        if (blocks_ > 0) return true;
        error = why;
        return false;
    }

    bool readExtension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return false;
        GraphicsControlBlock gcb;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 &&
            DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
            control_ = Control{gcb.TransparentColor, gcb.DelayTime, gcb.DisposalMode};
        while (block)
            if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return false;
        return true;
    }

    // Sizes the canvas at the first block: the logical screen, or the block's own size
    // when the screen has none.
    bool makeCanvas(const GifImageDesc& frame, std::string& error) {
        const bool noScreen = gif_->SWidth <= 0 || gif_->SHeight <= 0;
        originX_ = noScreen ? frame.Left : 0;
        originY_ = noScreen ? frame.Top : 0;
        const int width = noScreen ? frame.Width : gif_->SWidth;
        const int height = noScreen ? frame.Height : gif_->SHeight;
        if (!allocateRgba(canvas_, width, height)) {
            error = pictureSizeRefusal(width, height);
            return false;
        }
        return true;
    }

    Area areaOf(const GifImageDesc& frame) const {
        const auto clip = [](int64_t v, int limit) {
            return static_cast<int>(std::clamp<int64_t>(v, 0, limit));
        };
        const int64_t left = int64_t{frame.Left} - originX_, top = int64_t{frame.Top} - originY_;
        return {clip(left, canvas_.width), clip(top, canvas_.height),
                clip(left + frame.Width, canvas_.width), clip(top + frame.Height, canvas_.height)};
    }

    // Draws one image block; Failed (with `error` set for the first block) when nothing
    // of it decoded.
    Block drawBlock(const Control& control, std::string& error) {
        if (DGifGetImageDesc(gif_) == GIF_ERROR) {
            error = gifError(gif_);
            return Block::Failed;
        }
        const GifImageDesc frame = gif_->Image;
        const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif_->SColorMap;
        if (!colours || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) {
            error = colours ? "bad frame size" : "no colour table";
            return Block::Failed;
        }
        if (blocks_ == 0 && !makeCanvas(frame, error)) return Block::Failed;
        if (control.disposal == DISPOSE_PREVIOUS) saved_ = canvas_.pixels;
        area_ = areaOf(frame);
        const int64_t left = int64_t{frame.Left} - originX_, top = int64_t{frame.Top} - originY_;
        std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
        const std::vector<int> rows = rowOrder(frame.Height, frame.Interlace);
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool read = DGifGetLine(gif_, line.data(), frame.Width) != GIF_ERROR;
            if (!read || reader_.pastEnd()) {
                if (i == 0) {
                    error = read ? "cut short inside its first row" : gifError(gif_);
                    return Block::Failed;
                }
                canvas_.warning = "cut short: " + std::to_string(i) + " of " +
                                  std::to_string(rows.size()) +
                                  " rows of its first frame are there; the rest is see-through";
                return Block::Cut;
            }
            const int64_t y = top + rows[i];
            if (y >= area_.top && y < area_.bottom) drawRow(line, *colours, control, left, y);
        }
        return Block::Drawn;
    }

    void drawRow(const std::vector<GifPixelType>& line, const ColorMapObject& colours,
                 const Control& control, int64_t left, int64_t y) {
        uint8_t* row = canvas_.pixels.data() + static_cast<size_t>(y) * canvas_.width * 4;
        for (int x = area_.left; x < area_.right; ++x) {
            const int index = line[static_cast<size_t>(x - left)];
            if (index == control.transparent) continue;
            uint8_t* out = row + 4 * static_cast<size_t>(x);
            // An index past the colour table is drawn black, as most readers do.
            const bool known = index < colours.ColorCount;
            out[0] = known ? colours.Colors[index].Red : 0;
            out[1] = known ? colours.Colors[index].Green : 0;
            out[2] = known ? colours.Colors[index].Blue : 0;
            out[3] = 255;
        }
    }

    void dispose(const Control& control) {
        if (control.disposal == DISPOSE_PREVIOUS && !saved_.empty()) {
            canvas_.pixels = std::move(saved_);
            saved_.clear();
        } else if (control.disposal == DISPOSE_BACKGROUND) {
            for (int y = area_.top; y < area_.bottom; ++y)
                std::fill_n(canvas_.pixels.begin() +
                                static_cast<long>((static_cast<size_t>(y) * canvas_.width +
                                                   static_cast<size_t>(area_.left)) *
                                                  4),
                            4 * (area_.right - area_.left), uint8_t{0});
        }
    }

    GifFileType* gif_;
    const MemoryReader& reader_;
    RgbaImage& canvas_;
    Control control_;
    int blocks_ = 0;
    int originX_ = 0, originY_ = 0;
    Area area_{};
    std::vector<uint8_t> saved_;
};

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
    RgbaImage image;
    Compositor compositor(gif.get(), reader, image);
    if (!compositor.run(error)) return false;
    out = std::move(image);
    return true;
}
