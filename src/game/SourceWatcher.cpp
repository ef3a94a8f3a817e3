// Source-folder watching over inotify, with a 4 Hz polling fallback, both settling
// a burst of changes into one.
#include "game/SourceWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "storage/GameSourceFiles.h"

namespace fs = std::filesystem;

namespace {
// How long a change must be quiet before it counts, and how often polling looks.
constexpr auto kSettle = std::chrono::milliseconds(60);
constexpr auto kPollPeriod = std::chrono::milliseconds(250);
// Editors save by writing a new file beside the old one and renaming it over it, or by
// moving the old one aside and writing anew, with a sync to the disk between. While the
// files are not the same ones as before, the change waits this long for the last step,
// so that the game restarts once, with the saved file.
constexpr auto kNewNamesSettle = std::chrono::milliseconds(500);

// The files whose change restarts the game: those packed, and zem.ini, which the game
// folder gets a copy of.
bool isWatchedFile(const std::string& relative) {
    return relative == "zem.ini" || isGameFile(relative);
}
}  // namespace

SourceWatcher::~SourceWatcher() {
    if (inotify_ >= 0) close(inotify_);
}

bool SourceWatcher::start(const std::string& folder, bool polling) {
    folder_ = folder;
    std::error_code code;
    if (!fs::is_directory(folder, code)) return false;
    if (!polling) inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        watchTree("");
    } else {
        files_ = snapshot();
        lastPoll_ = Clock::now();
    }
    names_ = watchedNames();
    return true;
}

void SourceWatcher::watchTree(const std::string& relative) {
    constexpr uint32_t kMask =
        IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF;
    const fs::path folder = fs::path(folder_) / relative;
    const int wd = inotify_add_watch(inotify_, folder.c_str(), kMask | IN_ONLYDIR);
    if (wd >= 0) watched_[wd] = relative;
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const std::string sub = (fs::path(relative) / it->path().filename()).generic_string();
        if (it->is_directory(code) && !it->is_symlink(code) && !isLeftOutFolder(sub))
            watchTree(sub);
    }
}

bool SourceWatcher::readEvents() {
    alignas(inotify_event) char buffer[8192];
    bool relevant = false;
    for (;;) {
        const ssize_t got = read(inotify_, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) relevant = true;  // Events were lost.
            const auto parent = watched_.find(event->wd);
            if (parent == watched_.end()) continue;
            if (event->mask & IN_IGNORED) {
                watched_.erase(parent);
                continue;
            }
            const std::string name = event->len ? event->name : "";
            if (name.empty()) continue;
            const std::string sub = (fs::path(parent->second) / name).generic_string();
            if (event->mask & IN_ISDIR) {
                if (isLeftOutFolder(sub)) continue;
                // A new folder is watched too; a folder moved or deleted changes the pack.
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) watchTree(sub);
                relevant = true;
            } else if (isWatchedFile(sub)) {
                relevant = true;
            }
        }
    }
    return relevant;
}

SourceWatcher::Snapshot SourceWatcher::snapshot() const {
    std::vector<SourceFile> files;
    std::vector<std::string> ignored;
    std::string error;
    listSourceFiles(folder_, SourceRule::GameFiles, files, ignored, error);
    files.push_back({"zem.ini", (fs::path(folder_) / "zem.ini").string()});
    Snapshot result;
    for (const SourceFile& file : files) {
        std::error_code code;
        const auto size = fs::file_size(file.path, code);
        if (code) continue;
        const auto time = fs::last_write_time(file.path, code).time_since_epoch().count();
        result[file.name] = {static_cast<long long>(size), static_cast<long long>(time)};
    }
    return result;
}

SourceWatcher::Look SourceWatcher::pollFiles(Clock::time_point now) {
    if (now - lastPoll_ < kPollPeriod) return Look::None;
    lastPoll_ = now;
    Snapshot current = snapshot();
    if (current == files_) return Look::Same;
    files_ = std::move(current);
    return Look::Differs;
}

std::set<std::string> SourceWatcher::watchedNames() const {
    // Polling has just looked at every file; with inotify the look is taken now.
    std::set<std::string> names;
    for (const auto& [name, stamp] : inotify_ >= 0 ? snapshot() : files_) names.insert(name);
    return names;
}

bool SourceWatcher::changed(Clock::time_point now) {
    if (folder_.empty()) return false;
    // Polling sees a change only when it looks, so it reports one only at a look that
    // found nothing new: the folder is then known to be quiet.
    bool seen = false, quiet = true;
    if (inotify_ >= 0) {
        seen = readEvents();
    } else {
        const Look look = pollFiles(now);
        seen = look == Look::Differs;
        quiet = look == Look::Same;
    }
    if (seen) {
        pending_ = true;
        lastChange_ = now;
        namesCurrent_ = false;
    }
    if (!pending_ || !quiet || now - lastChange_ < kSettle) return false;
    if (!namesCurrent_) {
        namesNow_ = watchedNames();
        namesCurrent_ = true;
    }
    if (namesNow_ != names_ && now - lastChange_ < kNewNamesSettle) return false;
    names_ = namesNow_;
    pending_ = false;
    return true;
}
