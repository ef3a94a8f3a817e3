// Turning the files and folders given to `zempack create` into archive entries: names
// relative to a given folder (or a file's base name), and PNG, JPEG, BMP and GIF files
// converted to image entries under the name `loadimage` builds from the file's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zempack/ArchiveWriter.h"

#include "zempack/ImageEntry.h"

struct PackOptions {
    bool compress = true;
    KeyColour key;  // The key colour for see-through pixels, and what opaque ones do.
};

// The entry name for a file: a picture the tool converts gets the name that
// `loadimage` with the file's name looks up ("title.png" and "title.JPG" become
// "title.img", "title.bmp" becomes "title.bmp.img"); other names are kept.
std::string entryNameFor(const std::string& relativeName);

// Collects the entries of `inputs` in order (a folder's files sorted by name). False
// with `error` set when an input can't be read, a picture can't be decoded, a name is
// longer than 31 bytes, or two inputs give the same name. `warnings`, when given,
// receives one line per file that packs but will not look or sound as its maker expects
// (a picture format the tool does not read, a picture cut short, opaque pixels that
// become see-through, a sound or music the runtime cannot play) and per link in a
// folder that is left out (see listSourceFiles).
bool collectEntries(const std::vector<std::string>& inputs, const PackOptions& options,
                    std::vector<ArchiveInput>& entries, std::string& error,
                    std::vector<std::string>* warnings = nullptr);

// The same for a game's source folder, by the game rule of GameSourceFiles.h: false
// also when nothing in it is packed; a folder without main.zem packs with a warning.
bool collectGameEntries(const std::string& folder, const PackOptions& options,
                        std::vector<ArchiveInput>& entries, std::string& error,
                        std::vector<std::string>* warnings = nullptr);
