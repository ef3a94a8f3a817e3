// Turning the files and folders given to `zempack create` into archive entries: names
// relative to a given folder (or a file's base name), and PNG files converted to
// image entries named NAME.img.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zempack/ArchiveWriter.h"

struct PackOptions {
    bool compress = true;
    uint16_t transparent = 0;  // RGB565 colour for pixels with alpha below 128.
};

// The entry name for a file: "title.png" (any case of the extension) becomes
// "title.img"; other names are kept.
std::string entryNameFor(const std::string& relativeName);

// Collects the entries of `inputs` in order (a folder's files sorted by name). False
// with `error` set when an input can't be read, a PNG can't be decoded, a name is
// longer than 31 bytes, or two inputs give the same name.
bool collectEntries(const std::vector<std::string>& inputs, const PackOptions& options,
                    std::vector<ArchiveInput>& entries, std::string& error);
