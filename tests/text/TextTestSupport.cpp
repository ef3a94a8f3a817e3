// Test faces, archives, log capture, screenshot reading and pixel grids for the text tests.
#include "text/TextTestSupport.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/LogSink.h"
#include "graphics/ImageEntryBuilder.h"

std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Throws with the path in the message, so a test face that is not installed is reported as
    // such and not as an empty font.
    if (!file) throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

std::vector<uint8_t> dejaVuBytes() {
    return readFileBytes(kDejaVuPath);
}

std::vector<uint8_t> dejaVuWithoutCharmap() {
    std::vector<uint8_t> bytes = dejaVuBytes();
    // The table directory: a 12-byte header with the table count at offset 4, then
    // 16-byte records that start with the tag.
    const int tables = bytes[4] << 8 | bytes[5];
    for (int i = 0; i < tables; ++i) {
        uint8_t* tag = &bytes[12 + 16 * static_cast<size_t>(i)];
        // The new tag is as long as the old one and only the directory changes, so the offsets and
        // lengths of the tables stay valid.
        if (std::memcmp(tag, "cmap", 4) == 0) std::memcpy(tag, "xmap", 4);
        // Without a post table FreeType cannot make up a Unicode map from glyph names.
        if (std::memcmp(tag, "post", 4) == 0) std::memcpy(tag, "xost", 4);
    }
    return bytes;
}

std::string tinyBitmapFace() {
    // Each bitmap row is one hex byte with the left pixel in the top bit: E0 is 111 and A0 is 101.
    // The box "3 4 0 0" puts the glyph directly on the baseline, and DWIDTH makes the pen advance
    // 4. The ISO10646 registry is what lets FreeType offer a Unicode map for the face.
    return "STARTFONT 2.1\n"
           "FONT -test-tiny-medium-r-normal--8-80-75-75-c-40-iso10646-1\n"
           "SIZE 8 75 75\n"
           "FONTBOUNDINGBOX 4 8 0 -1\n"
           "STARTPROPERTIES 4\n"
           "CHARSET_REGISTRY \"ISO10646\"\n"
           "CHARSET_ENCODING \"1\"\n"
           "FONT_ASCENT 7\n"
           "FONT_DESCENT 1\n"
           "ENDPROPERTIES\n"
           "CHARS 1\n"
           "STARTCHAR A\n"
           "ENCODING 65\n"
           "SWIDTH 500 0\n"
           "DWIDTH 4 0\n"
           "BBX 3 4 0 0\n"
           "BITMAP\n"
           "E0\nA0\nE0\nA0\n"
           "ENDCHAR\n"
           "ENDFONT\n";
}

std::vector<uint8_t> imageEntry(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    return imageEntry(width, height, [&rows](int x, int y) -> uint16_t {
        return rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.' ? 0x0000 : 0xFFFF;
    });
}

ScopedArchive::ScopedArchive(const std::vector<ArchiveInput>& entries) {
    std::string error;
    // A failed write throws here, before a test could go on and blame the engine for a missing
    // entry.
    if (!writeArchive(folder_.dir().path() + "zem.dat", entries, error))
        throw std::runtime_error(error);
}

LogCapture::LogCapture() {
    // The sink holds a pointer to this object, so the object must stay where it is while it
    // captures. Each line is copied into a string because the view may not outlast the call.
    setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    // Takes the sink away before lines_ is destroyed; a later log line would otherwise be added to
    // a dead vector.
    setLogSink({});
}

int LogCapture::count(const std::string& line) const {
    int n = 0;
    // Compares the whole line, so a message with a tag in front is not counted with its plain
    // form.
    for (const auto& l : lines_) n += l == line;
    return n;
}

int LogCapture::countStartingWith(const std::string& prefix) const {
    int n = 0;
    // With start position 0, rfind can match only at the beginning of the line, which makes it a
    // prefix test.
    for (const auto& l : lines_) n += l.rfind(prefix, 0) == 0;
    return n;
}

std::unique_ptr<Surface> readScreenshot(const std::string& path) {
    png_image image;
    // libpng wants the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
    // The format must be set before the buffer is sized, since PNG_IMAGE_SIZE works it out from
    // the format, three bytes a pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return nullptr;
    auto surface = Surface::create(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!surface) return nullptr;
    // The writer widens each channel by bit replication; its top bits are the channel.
    for (int y = 0; y < surface->height; ++y) {
        for (int x = 0; x < surface->width; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * surface->width + x) * 3];
            // Shifting undoes the widening exactly: a red of 30 is stored as 247, and 247 >> 3 is
            // 30 again.
            surface->row(y)[x] =
                static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
        }
    }
    return surface;
}

std::unique_ptr<Surface> filledSurface(int width, int height, uint16_t colour) {
    auto surface = Surface::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) surface->row(y)[x] = colour;
    return surface;
}

// The right and bottom edges are exclusive. The area is not cut to the surface, so the caller has
// to pass one that lies inside it.
std::string pixelGrid(const Surface& surface, Rect area, const std::map<uint16_t, char>& legend) {
    std::string out;
    for (int y = area.top; y < area.bottom; ++y) {
        if (y > area.top) out += '\n';
        for (int x = area.left; x < area.right; ++x) {
            const auto found = legend.find(surface.row(y)[x]);
            out += found == legend.end() ? '?' : found->second;
        }
    }
    return out;
}
