// Folder watching on Linux's inotify: one watch descriptor a folder, read without
// blocking.
#pragma once

#include <map>

#include "game/FolderWatch.h"

class InotifyWatch : public FolderWatch {
  public:
    // Null when inotify cannot be had (too many instances, a system without it).
    static std::unique_ptr<InotifyWatch> create();
    ~InotifyWatch() override;
    InotifyWatch(const InotifyWatch&) = delete;
    InotifyWatch& operator=(const InotifyWatch&) = delete;

    bool add(const std::string& path, const std::string& key) override;
    bool read(std::vector<Change>& changes) override;

  private:
    explicit InotifyWatch(int fd) : fd_(fd) {}

    int fd_;
    std::map<int, std::string> keys_;  // Watch descriptor → the folder's key.
};
