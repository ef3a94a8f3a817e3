// Watches a game's source folder for edits: inotify on the folder and its subfolders,
// or, where inotify cannot be had, a look at every file's size and time four times a
// second. Checking never blocks; a burst of writes settles before it is reported.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

class SourceWatcher {
  public:
    SourceWatcher() = default;
    ~SourceWatcher();
    SourceWatcher(const SourceWatcher&) = delete;
    SourceWatcher& operator=(const SourceWatcher&) = delete;

    // Starts watching `folder`; false when it cannot be read at all. `polling` skips
    // inotify, as on a system without it.
    bool start(const std::string& folder, bool polling = false);
    // True once after a change to a packed file, when no further change has come for a
    // short while (editors write a file in several steps).
    bool changed();

    // Whether a file of the source folder goes into the pack: not hidden, not an
    // editor's backup, not the settings file, a notes file or a packed archive.
    static bool isPacked(const std::string& name);
    // Whether a folder (relative to the source folder) is left out of pack and watch.
    static bool isSkippedFolder(const std::string& relative);
    // The packed files below `folder`, as paths relative to it, sorted.
    static std::vector<std::string> packedFiles(const std::string& folder);

  private:
    using Clock = std::chrono::steady_clock;
    void watchTree(const std::string& relative);
    bool readEvents();
    bool pollFiles();
    std::map<std::string, std::pair<long long, long long>> snapshot() const;

    std::string folder_;
    int inotify_ = -1;
    std::map<int, std::string> watched_;  // Watch descriptor → folder, relative.
    std::map<std::string, std::pair<long long, long long>> files_;  // Polling: size, time.
    Clock::time_point lastPoll_{};
    bool pending_ = false;
    Clock::time_point lastChange_{};
};
