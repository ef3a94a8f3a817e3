// The file-watching seam: a platform's notice of what changes in folders, one folder
// (without its subfolders) at a time. A platform without one has no watcher, and watched
// sources are looked at instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

class FolderWatch {
  public:
    struct Change {
        std::string folder;  // The key the folder was added with.
        std::string name;    // The file or folder in it that changed.
        bool isFolder = false;
        bool arrived = false;  // Made or moved in (a new folder is then added by the caller).
    };

    virtual ~FolderWatch() = default;
    // Starts watching the folder at `path` for files written, made, moved or removed in it,
    // its changes named by `key`; false when it cannot be watched.
    virtual bool add(const std::string& path, const std::string& key) = 0;
    // The changes since the last call, without waiting; false when some were lost (the
    // platform could not keep up), so that everything may have changed.
    virtual bool read(std::vector<Change>& changes) = 0;
};
