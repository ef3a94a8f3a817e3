// What the system twins of the file replacement share: writing the new bytes, the check
// that the old file already holds them, the temporary file's name and the flush in use.
#pragma once

#include <string>
#include <string_view>

#include "common/FileReplace.h"

// Writes everything, retrying short writes and interruptions.
bool writeAll(int fd, std::string_view bytes);

// Whether the open file holds exactly `bytes`, read from its current position.
bool holdsBytes(int fd, std::string_view bytes);

// A hidden name beside `name` for the temporary file, different for every call.
std::string temporaryName(const std::string& name, unsigned attempt);

// The flush in use: the system's, or the one a test put in its place.
FileSync currentFileSync();

// Replaces the file with what `write` puts in the temporary file; `known`, when given,
// is that content, so that a file already holding it is left alone. The system's steps.
bool replaceWith(int folder, const std::string& name, HardLinks hardLinks,
                 const std::string_view* known, const ContentWriter& write);
