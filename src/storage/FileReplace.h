// The one way a file is replaced: the new bytes go to NAME.tmp beside it, every write
// and the close are checked, the data is flushed to the disk, and only then is NAME.tmp
// renamed over the old file. A crash or a full disk leaves the old file or the new one,
// whole. (The folder is not synced: after a power cut the old file may come back, but
// never an empty or cut one.)
#pragma once

#include <string>
#include <string_view>

enum class LinkPolicy {
    // A link at `path` is replaced itself (by a plain file); nothing it points at is
    // read or written. Used for the files of the user folder.
    ReplaceLink,
    // A link at `path` is followed: its target is replaced, the link stays.
    FollowLink,
};

// Replaces the file at `path` with `bytes`; false when any step fails, the old file (or
// its absence) then left as it was.
bool replaceFile(const std::string& path, std::string_view bytes, LinkPolicy links);
