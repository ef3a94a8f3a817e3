// Source-folder watching over the platform's folder watch, with a 4 Hz polling
// fallback, both settling
// a burst of changes into one.
#include "game/SourceWatcher.h"

#include <filesystem>
#include <vector>

#include "common/SystemPaths.h"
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

bool SourceWatcher::start(const std::string& folder, std::unique_ptr<FolderWatch> watch) {
    folder_ = folder;
    std::error_code code;
    if (!fs::is_directory(utf8Path(folder), code)) return false;
    watch_ = std::move(watch);
    if (watch_) {
        watchTree("");
    } else {
        files_ = snapshot();
        lastPoll_ = Clock::now();
    }
    names_ = watchedNames();
    return true;
}

void SourceWatcher::watchTree(const std::string& relative) {
    const fs::path folder = utf8Path(folder_) / utf8Path(relative);
    watch_->add(utf8Text(folder), relative);
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const std::string sub = utf8GenericText(utf8Path(relative) / it->path().filename());
        if (it->is_directory(code) && !it->is_symlink(code) && !isLeftOutFolder(sub))
            watchTree(sub);
    }
}

bool SourceWatcher::readEvents() {
    std::vector<FolderWatch::Change> changes;
    bool relevant = !watch_->read(changes);  // Lost changes may have been anything.
    for (const FolderWatch::Change& change : changes) {
        const std::string sub = utf8GenericText(utf8Path(change.folder) / utf8Path(change.name));
        if (change.isFolder) {
            if (isLeftOutFolder(sub)) continue;
            // A new folder is watched too; a folder moved or deleted changes the pack.
            if (change.arrived) watchTree(sub);
            relevant = true;
        } else if (isWatchedFile(sub)) {
            relevant = true;
        }
    }
    return relevant;
}

SourceWatcher::Snapshot SourceWatcher::snapshot() const {
    std::vector<SourceFile> files;
    std::vector<std::string> ignored;
    std::string error;
    listSourceFiles(folder_, SourceRule::GameFiles, files, ignored, error);
    files.push_back({"zem.ini", utf8Text(utf8Path(folder_) / "zem.ini")});
    Snapshot result;
    for (const SourceFile& file : files) {
        std::error_code code;
        const auto size = fs::file_size(utf8Path(file.path), code);
        if (code) continue;
        const auto time = fs::last_write_time(utf8Path(file.path), code).time_since_epoch().count();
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
    // Polling has just looked at every file; with a watch the look is taken now.
    std::set<std::string> names;
    for (const auto& [name, stamp] : watch_ ? snapshot() : files_) names.insert(name);
    return names;
}

bool SourceWatcher::changed(Clock::time_point now) {
    if (folder_.empty()) return false;
    // Polling sees a change only when it looks, so it reports one only at a look that
    // found nothing new: the folder is then known to be quiet.
    bool seen = false, quiet = true;
    if (watch_) {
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
