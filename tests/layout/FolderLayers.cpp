// The layer table of src/ and the include check. The table is the one place the order is
// written; a folder added under src/ goes into it, or every file in it is reported.
#include "layout/FolderLayers.h"

#include <algorithm>
#include <optional>

namespace {
// Where a folder's layer is, or nothing when it has none.
std::optional<size_t> layerOf(std::string_view folder) {
    const auto& layers = folderLayers();
    for (size_t layer = 0; layer < layers.size(); ++layer)
        for (std::string_view member : layers[layer])
            if (member == folder) return layer;
    return std::nullopt;
}

// What a folder may include besides itself: the folders of the layers below its own.
std::string allowedBelow(size_t layer) {
    std::string list;
    for (size_t below = 0; below < layer; ++below)
        for (std::string_view member : folderLayers()[below])
            list += (list.empty() ? "" : ", ") + std::string(member);
    return list.empty() ? "nothing else" : list;
}

// The name a line includes in quotes (`#include "name"`, spaces allowed around the
// '#'), or nothing for any other line.
std::optional<std::string_view> quotedInclude(std::string_view line) {
    const auto skipSpaces = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    const auto take = [&line](std::string_view word) {
        if (!line.starts_with(word)) return false;
        line.remove_prefix(word.size());
        return true;
    };
    skipSpaces();
    if (!take("#")) return std::nullopt;
    skipSpaces();
    if (!take("include")) return std::nullopt;
    skipSpaces();
    if (!take("\"")) return std::nullopt;
    const size_t end = line.find('"');
    if (end == std::string_view::npos) return std::nullopt;
    return line.substr(0, end);
}

}  // namespace

const std::vector<std::vector<std::string_view>>& folderLayers() {
    static const std::vector<std::vector<std::string_view>> layers = {
        {"common"},    // Logging, user messages, clock, folder files, file replacement.
        {"raster"},    // The pixel core and the built-in font.
        {"binding"},   // The generic Lua binding helpers.
        {"storage"},   // Game and data folders, the archive, settings and user files.
        {"graphics"},  // Images and the screen, which fonts and grids draw with.
        {"audio", "text", "grid", "input"},      // The other subsystems.
        {"script"},                              // The script host.
        {"game"},                                // The one loop and what every platform shares.
        {"platform/posix", "platform/windows"},  // What the native platforms share.
        {"platform/sdl", "platform/headless", "platform/web"},
        {"app"},  // The command line and the native entry point.
    };
    return layers;
}

std::string folderOf(std::string_view path) {
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return {};
    if (path.substr(0, slash) != "platform") return std::string(path.substr(0, slash));
    const size_t second = path.find('/', slash + 1);
    return second == std::string_view::npos ? std::string() : std::string(path.substr(0, second));
}

std::vector<std::string> includeViolations(std::string_view file, std::string_view text) {
    const std::string where = "src/" + std::string(file);
    const std::string from = folderOf(file);
    const std::optional<size_t> fromLayer = layerOf(from);
    if (!fromLayer)
        return {where + ": its folder (" + (from.empty() ? "none" : from) + ") is in no layer"};

    std::vector<std::string> found;
    size_t lineNumber = 0;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const std::optional<std::string_view> quoted = quotedInclude(line);
        if (!quoted) continue;
        const std::string include(*quoted);
        const std::string to = folderOf(include);
        if (to == from) continue;
        const std::string said =
            where + ":" + std::to_string(lineNumber) + ": includes \"" + include + "\": ";
        const std::optional<size_t> toLayer = layerOf(to);
        if (!toLayer) {
            found.push_back(said + "it names no folder of a layer");
        } else if (*toLayer >= *fromLayer) {
            found.push_back(said + from + " may include only its own folder and " +
                            allowedBelow(*fromLayer));
        }
    }
    return found;
}
