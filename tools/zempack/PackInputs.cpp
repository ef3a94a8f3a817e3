// Walks the inputs of `zempack create`, reads each file and converts PNG pictures to
// image entries, checking names before anything is written.
#include "zempack/PackInputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "zempack/ImageEntry.h"
#include "zempack/PngImage.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxName = 31;

bool endsWithPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".png";
}

bool readFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

struct SourceFile {
    fs::path path;
    std::string name;  // Relative to the given folder, or the base name.
};

// The files of all inputs in order, a folder's files sorted by name.
bool listSources(const std::vector<std::string>& inputs, std::vector<SourceFile>& sources,
                 std::string& error) {
    for (const std::string& input : inputs) {
        std::error_code code;
        const fs::path root(input);
        if (fs::is_directory(root, code)) {
            std::vector<SourceFile> files;
            for (fs::recursive_directory_iterator it(root, code), end; !code && it != end;
                 it.increment(code)) {
                if (it->is_regular_file(code))
                    files.push_back(
                        {it->path(), it->path().lexically_relative(root).generic_string()});
            }
            if (code) {
                error = "cannot list " + input + ": " + code.message();
                return false;
            }
            std::sort(files.begin(), files.end(),
                      [](const auto& a, const auto& b) { return a.name < b.name; });
            sources.insert(sources.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(root, code)) {
            sources.push_back({root, root.filename().string()});
        } else {
            error = "cannot read " + input;
            return false;
        }
    }
    return true;
}

// Every entry name fits a record and no two inputs share one.
bool checkNames(const std::vector<SourceFile>& sources, std::string& error) {
    std::set<std::string> names;
    for (const SourceFile& source : sources) {
        const std::string entryName = entryNameFor(source.name);
        if (entryName.size() > kMaxName) {
            error = "entry name \"" + entryName + "\" (from " + source.path.string() + ") is " +
                    std::to_string(entryName.size()) + " bytes; names hold at most 31";
            return false;
        }
        if (!names.insert(entryName).second) {
            error = "two inputs give the entry name \"" + entryName + "\" (again from " +
                    source.path.string() + ")";
            return false;
        }
    }
    return true;
}

// The entry of one file; PNG files become image entries.
bool readEntryFile(const SourceFile& source, const PackOptions& options, ArchiveInput& entry,
                   std::string& error) {
    entry = ArchiveInput{entryNameFor(source.name), {}, options.compress};
    if (!readFile(source.path, entry.content)) {
        error = "cannot read " + source.path.string();
        return false;
    }
    if (endsWithPng(source.name)) {
        RgbaImage image;
        std::string reason;
        if (!decodePng(entry.content.data(), entry.content.size(), image, reason)) {
            error = source.path.string() + ": " + reason;
            return false;
        }
        entry.content = encodeImageEntry(image.width, image.height,
                                         rgbaToRgb565(image, options.transparent).data());
    }
    return true;
}

}  // namespace

std::string entryNameFor(const std::string& relativeName) {
    if (!endsWithPng(relativeName)) return relativeName;
    return relativeName.substr(0, relativeName.size() - 4) + ".img";
}

bool collectEntries(const std::vector<std::string>& inputs, const PackOptions& options,
                    std::vector<ArchiveInput>& entries, std::string& error) {
    std::vector<SourceFile> sources;
    if (!listSources(inputs, sources, error) || !checkNames(sources, error)) return false;
    entries.resize(sources.size());
    for (size_t i = 0; i < sources.size(); ++i)
        if (!readEntryFile(sources[i], options, entries[i], error)) return false;
    return true;
}
