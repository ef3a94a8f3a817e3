// Fuzz target of TrueType face loading: the input's tail is a font entry in the archive,
// loaded by the engine, sized, measured and drawn onto a small display; the head gives
// the pixel sizes, the position, the colour and the text.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "raster/Display.h"
#include "text/TtfFont.h"
#include "zempack/ArchiveWriter.h"

namespace {
// One FreeType library for the process, as the font table keeps one for all its fonts.
FT_Library fontLibrary() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}
}  // namespace

std::string fuzzTtfFont(const uint8_t* data, size_t size) {
    FuzzBytes bytes(data, size);
    const int32_t width = bytes.u8() % 48;
    const int32_t height = bytes.u8() % 48;
    const int32_t x = static_cast<int8_t>(bytes.u8());
    const int32_t y = static_cast<int8_t>(bytes.u8());
    const auto colour = static_cast<uint16_t>(bytes.u8() | bytes.u8() << 8);
    const std::string text = bytes.text(bytes.u8() % 16);
    const std::string font = bytes.rest();

    ScratchFolder folder;
    std::vector<uint8_t> archive;
    std::string error;
    if (!buildArchive({{"font.ttf", std::vector<uint8_t>(font.begin(), font.end()), false}},
                      archive, error))
        return "writer refused: " + error;
    folder.write("zem.dat", archive.data(), archive.size());

    if (!fontLibrary()) return "no FreeType library";
    const std::unique_ptr<Display> display = Display::create(64, 48);
    display->beginFrame();
    TtfFont face(fontLibrary());
    if (!face.loadFace("font.ttf")) return face.faceLoaded() ? "failed load left a face" : "";
    const bool loadedSize = face.currentCache() != nullptr;  // A bitmap face may lack size 16.
    const int32_t measured = face.drawText(nullptr, 0, 0, text.data(), text.size());
    const int32_t drawn = face.drawText(display.get(), x, y, text.data(), text.size());
    if (measured != drawn) return "measured and drawn advances differ";
    if (face.setSize(width, height, colour)) {
        face.drawText(display.get(), x, y + 20, text.data(), text.size());
        face.drawChar(display.get(), -x, -y, static_cast<uint8_t>(width + height));
    }
    // Back to the size the load chose, when that size was accepted: its glyphs stay.
    if (face.setSize(16, 0, colour) && loadedSize &&
        face.drawText(nullptr, 0, 0, text.data(), text.size()) != measured)
        return "cached advance changed";
    face.unload();
    if (face.faceLoaded()) return "unload() left the face";
    return "";
}
