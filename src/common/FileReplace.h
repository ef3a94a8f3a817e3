// The one way a file is replaced: the new bytes go to a temporary file of a name of its
// own beside it (created exclusively, so two writers never share one), every write and
// the close are checked, the data is flushed to the disk, and only then is it renamed
// over the old file. A crash or a full disk leaves the old file or the new one, whole.
// (The folder is not synced: after a power cut the old file may come back, but never an
// empty or cut one.) A link, or anything else that is not a regular file, standing at
// the name is never replaced and never written through.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Whether a file that has other names (hard links) may be replaced.
enum class HardLinks { Replace, Refuse };

// Replaces the file `name` of the open folder `folder` with `bytes`; false when any step
// fails or the name holds a link or something that is not a regular file, the old file
// (or its absence) then left as it was.
bool replaceFileAt(int folder, const std::string& name, std::string_view bytes,
                   HardLinks hardLinks = HardLinks::Replace);

// Writes a new file's content into the open descriptor `fd` (at its start); false when
// it cannot, which fails the replacement.
using ContentWriter = std::function<bool(int fd)>;

// The same with content written by `write` straight into the temporary file, for
// content too big to hold in memory.
bool replaceFileAt(int folder, const std::string& name, const ContentWriter& write,
                   HardLinks hardLinks = HardLinks::Replace);

// The call that flushes the new file to the disk before the rename: the system's
// (syncFile), unless a test put another in its place to see when it runs and on what.
// Returns the one it replaced.
using FileSync = int (*)(int fd);
FileSync setFileSync(FileSync sync);

// The same for a path the player gave: its folder is opened as named, links on the way
// included, and the file at its end is replaced as above.
bool replaceFile(const std::string& path, std::string_view bytes);
bool replaceFileWith(const std::string& path, const ContentWriter& write);
