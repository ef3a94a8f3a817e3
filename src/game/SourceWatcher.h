// Watches a game's source folder for edits: the platform's folder watch on the folder
// and its subfolders, or, where the platform has none, a look at every file's size and
// time four times a second. Checking never blocks; a burst of writes settles before it is reported,
// so that one save by an editor is one change.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "game/FolderWatch.h"

class SourceWatcher {
  public:
    using Clock = std::chrono::steady_clock;

    SourceWatcher() = default;
    SourceWatcher(const SourceWatcher&) = delete;
    SourceWatcher& operator=(const SourceWatcher&) = delete;

    // Starts watching `folder` through `watch`, or by looking at its files when that is
    // null; false when the folder cannot be read at all.
    bool start(const std::string& folder, std::unique_ptr<FolderWatch> watch);
    // True once after a change to a packed file (GameSourceFiles.h) or to the folder's
    // zem.ini, when no further change has come for a short while.
    bool changed() { return changed(Clock::now()); }
    // The same, with the time given (tests step it themselves).
    bool changed(Clock::time_point now);

  private:
    using Snapshot = std::map<std::string, std::pair<long long, long long>>;  // Size, time.
    enum class Look { None, Same, Differs };

    void watchTree(const std::string& relative);
    bool readEvents();
    Look pollFiles(Clock::time_point now);
    Snapshot snapshot() const;
    std::set<std::string> watchedNames() const;

    std::string folder_;
    std::unique_ptr<FolderWatch> watch_;
    Snapshot files_;  // Polling: what the last look found.
    Clock::time_point lastPoll_{};
    bool pending_ = false;
    Clock::time_point lastChange_{};
    std::set<std::string> names_;     // The watched files when the last change was reported.
    std::set<std::string> namesNow_;  // And now, once the change is quiet.
    bool namesCurrent_ = false;
};
