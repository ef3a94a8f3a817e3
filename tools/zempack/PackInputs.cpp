// Walks the inputs of `zempack create`, reads each file and converts pictures to image
// entries, checking names before anything is written.
#include "zempack/PackInputs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "graphics/ImageEntry.h"
#include "storage/GameSourceFiles.h"
#include "zempack/ImageEntry.h"
#include "zempack/MediaCheck.h"
#include "zempack/PictureFile.h"

namespace fs = std::filesystem;

namespace {

// Turns paths into archive entries in three stages: list the sources, check all their entry names,
// then read and convert them one by one. The two collect functions differ in the listing stage and
// share readEntries for the rest. The first error stops the work and returns false with `error`
// set. Warnings gather in a local list that reaches the caller only on success, so a failed run
// leaves the caller's warnings untouched.
constexpr size_t kMaxName = 31;

// Replaces whatever `bytes` held; an empty file succeeds with no bytes.
bool readFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The files of all inputs in order, a folder's files sorted by name; a link inside a
// folder that leads out of it is left out with a warning.
bool listSources(const std::vector<std::string>& inputs, std::vector<SourceFile>& sources,
                 std::string& error, std::vector<std::string>& warnings) {
    for (const std::string& input : inputs) {
        // With an error code the two tests return false instead of throwing, so a missing path
        // ends in the "cannot read" branch.
        std::error_code code;
        const fs::path root(input);
        if (fs::is_directory(root, code)) {
            if (!listSourceFiles(input, SourceRule::AllFiles, sources, warnings, error))
                return false;
        } else if (fs::is_regular_file(root, code)) {
            // A file named directly loses its folders: "art/hero.bmp" is listed as "hero.bmp"
            // while the path stays whole for reading. Same-named files from two folders therefore
            // meet in checkNames.
            sources.push_back({root.filename().string(), input});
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
        // Length and uniqueness are tested on the name the archive will hold, not the source name,
        // because a picture's name can change on conversion. The length counts bytes: 31 passes,
        // 32 is refused.
        const std::string entryName = entryNameFor(source.name);
        if (entryName.size() > kMaxName) {
            error = "entry name \"" + entryName + "\" (from " + source.path + ") is " +
                    std::to_string(entryName.size()) + " bytes; names hold at most 31";
            return false;
        }
        if (!names.insert(entryName).second) {
            error = "two inputs give the entry name \"" + entryName + "\" (again from " +
                    source.path + ")";
            return false;
        }
    }
    return true;
}

// The entry of one file; pictures the tool reads become image entries.
bool readEntryFile(const SourceFile& source, const PackOptions& options, ArchiveInput& entry,
                   std::string& error, std::vector<std::string>& warnings) {
    entry = ArchiveInput{entryNameFor(source.name), {}, options.compress};
    const std::string file = source.path;
    if (!readFile(source.path, entry.content)) {
        error = "cannot read " + file;
        return false;
    }
    // An unplayable sound or module only earns a warning; its bytes are still packed unchanged.
    if (const std::string why = unplayableReason(source.name, entry.content); !why.empty())
        warnings.push_back(file + ": " + why);
    const PictureKind kind = pictureKindOf(source.name);
    if (kind == PictureKind::Unsupported)
        warnings.push_back(file + ": picture format not supported; stored as it is, so " +
                           "loadimage cannot read it");
    // Everything but a supported picture leaves here with the file's own bytes as its content.
    if (kind != PictureKind::Supported) return true;
    RgbaImage image;
    std::string reason;
    if (!decodePicture(entry.content.data(), entry.content.size(), image, reason)) {
        error = file + ": " + reason;
        return false;
    }
    if (!image.warning.empty()) warnings.push_back(file + ": " + image.warning);
    size_t keyedOpaque = 0;
    // The file's bytes can be overwritten because the decoded pixels live in `image`. The
    // temporary RGB565 vector lasts until this statement ends, so its pointer holds through the
    // call, which also fills in `keyedOpaque` for the test below.
    entry.content = encodeImageEntry(image.width, image.height,
                                     rgbaToRgb565(image, options.key, keyedOpaque).data());
    // With `keepOpaque` the counted pixels were moved off the key and stay visible, so there is
    // nothing to warn of.
    if (keyedOpaque > 0 && !options.key.keepOpaque)
        warnings.push_back(file + ": " + std::to_string(keyedOpaque) + " opaque pixel" +
                           (keyedOpaque == 1 ? " has" : "s have") +
                           " the key colour and will be see-through (--keep-opaque keeps them)");
    return true;
}

}  // namespace

// Renames exactly the files readEntryFile converts, as both ask pictureKindOf; the two must keep
// agreeing, or an entry's name would not match its content.
std::string entryNameFor(const std::string& relativeName) {
    if (pictureKindOf(relativeName) != PictureKind::Supported) return relativeName;
    return imageEntryName(relativeName);
}

namespace {
// The entries of the listed files, every name checked before the first file is read.
bool readEntries(const std::vector<SourceFile>& sources, const PackOptions& options,
                 std::vector<ArchiveInput>& entries, std::string& error,
                 std::vector<std::string>& found, std::vector<std::string>* warnings) {
    if (!checkNames(sources, error)) return false;
    // Entry `i` belongs to source `i`, so archive order follows listing order. After a failure the
    // slots not yet reached stay blank, so `entries` is usable only on true.
    entries.resize(sources.size());
    for (size_t i = 0; i < sources.size(); ++i)
        if (!readEntryFile(sources[i], options, entries[i], error, found)) return false;
    // Replaces the caller's list rather than adding to it; a null pointer drops the warnings.
    if (warnings) *warnings = std::move(found);
    return true;
}
}  // namespace

bool collectEntries(const std::vector<std::string>& inputs, const PackOptions& options,
                    std::vector<ArchiveInput>& entries, std::string& error,
                    std::vector<std::string>* warnings) {
    std::vector<SourceFile> sources;
    std::vector<std::string> found;
    if (!listSources(inputs, sources, error, found)) return false;
    return readEntries(sources, options, entries, error, found, warnings);
}

bool collectGameEntries(const std::string& folder, const PackOptions& options,
                        std::vector<ArchiveInput>& entries, std::string& error,
                        std::vector<std::string>* warnings) {
    std::vector<SourceFile> sources;
    std::vector<std::string> found;
    if (!listSourceFiles(folder, SourceRule::GameFiles, sources, found, error)) return false;
    if (sources.empty()) {
        error = "no files to pack in " + folder;
        return false;
    }
    const bool hasMain = std::any_of(sources.begin(), sources.end(),
                                     [](const SourceFile& s) { return s.name == "main.zem"; });
    // Only the exact name "main.zem" counts, and its absence does not stop the packing.
    if (!hasMain) found.push_back(folder + " has no main.zem, so the game cannot start");
    return readEntries(sources, options, entries, error, found, warnings);
}
