// Source-folder watching over inotify, with a 4 Hz polling fallback.
#include "app/SourceWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// How long a change must be quiet before it counts, and how often polling looks.
constexpr auto kSettle = std::chrono::milliseconds(60);
// A poll walks the whole source folder, so this period bounds the cost of calling changed() on
// each frame.
constexpr auto kPollPeriod = std::chrono::milliseconds(250);

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

SourceWatcher::~SourceWatcher() {
    if (inotify_ >= 0) close(inotify_);
}

bool SourceWatcher::isPacked(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.back() == '~') return false;
    // Searching with position 0 tests just the start of the name: zem.dat.new is left out,
    // my_zem.dat is packed. Were the archive accepted, a pack written into a source folder played
    // in place would count as an edit and set off the next repack.
    return name != "zem.ini" && name.rfind("zem.dat", 0) != 0 && !endsWith(name, ".md") &&
           !endsWith(name, ".swp");
}

bool SourceWatcher::isSkippedFolder(const std::string& relative) {
    // Hidden folders (.git), and what the runtime itself writes when the source folder
    // is played in place.
    const std::string name = fs::path(relative).filename().string();
    // The dot test looks at the last path part, so it holds at any depth, while userdata and
    // screenshots are compared with the whole relative path: art/userdata is still packed.
    return name.empty() || name[0] == '.' || relative == "userdata" || relative == "screenshots";
}

std::vector<std::string> SourceWatcher::packedFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code code;
    // A folder that cannot be opened sets `code` and gives an empty list. A failing step later
    // ends the walk with the files found so far, without an exception.
    fs::recursive_directory_iterator it(folder, code), end;
    for (; !code && it != end; it.increment(code)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(code)) {
            if (isSkippedFolder(it->path().lexically_relative(folder).generic_string()))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(code) && isPacked(name))
            files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    // Directory order is unspecified; sorting gives the same list for the same files.
    std::sort(files.begin(), files.end());
    return files;
}

bool SourceWatcher::start(const std::string& folder, bool polling) {
    folder_ = folder;
    std::error_code code;
    if (!fs::is_directory(folder, code)) return false;
    // IN_NONBLOCK lets readEvents() drain the queue and return instead of waiting. When polling is
    // asked for or this call fails, inotify_ is negative, and that is what sends changed() to
    // pollFiles(), with the snapshot taken here to compare against.
    if (!polling) inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0)
        watchTree("");
    else
        files_ = snapshot();
    return true;
}

void SourceWatcher::watchTree(const std::string& relative) {
    constexpr uint32_t kMask =
        IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF;
    const fs::path folder = fs::path(folder_) / relative;
    // The watch is set before the folder is listed, so a subfolder created in between shows up as
    // an event, in the listing or in both. Adding a folder twice does no harm: inotify returns the
    // same descriptor and the map entry is written again.
    const int wd = inotify_add_watch(inotify_, folder.c_str(), kMask);
    if (wd >= 0) watched_[wd] = relative;
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const std::string sub = (fs::path(relative) / it->path().filename()).generic_string();
        if (it->is_directory(code) && !isSkippedFolder(sub)) watchTree(sub);
    }
}

bool SourceWatcher::readEvents() {
    alignas(inotify_event) char buffer[8192];
    bool relevant = false;
    for (;;) {
        const ssize_t got = read(inotify_, buffer, sizeof buffer);
        // An empty queue makes read() return -1, which ends the loop.
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: a 16-byte header plus `len`, which includes the name's zero
            // padding. A name padded to 16 bytes moves `at` by 32. This comes before the
            // `continue` lines, which would otherwise loop on one record forever.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::string name = event->len ? event->name : "";
            const auto parent = watched_.find(event->wd);
            if (parent == watched_.end()) continue;
            if (event->mask & IN_ISDIR) {
                const std::string sub = (fs::path(parent->second) / name).generic_string();
                if (name.empty() || isSkippedFolder(sub)) continue;
                // A new folder is watched too; a folder moved or deleted changes the pack.
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) watchTree(sub);
                relevant = true;
            } else if (isPacked(name)) {
                relevant = true;
            }
        }
    }
    return relevant;
}

std::map<std::string, std::pair<long long, long long>> SourceWatcher::snapshot() const {
    std::map<std::string, std::pair<long long, long long>> result;
    for (const std::string& file : packedFiles(folder_)) {
        std::error_code code;
        const fs::path path = fs::path(folder_) / file;
        const auto size = static_cast<long long>(fs::file_size(path, code));
        const auto time = fs::last_write_time(path, code).time_since_epoch().count();
        // A file that vanishes after the listing is stored with the error values of the two calls,
        // so it still differs from its earlier entry.
        result[file] = {size, static_cast<long long>(time)};
    }
    return result;
}

bool SourceWatcher::pollFiles() {
    const auto now = Clock::now();
    if (now - lastPoll_ < kPollPeriod) return false;
    lastPoll_ = now;
    auto current = snapshot();
    // Comparing whole maps also catches added, removed and renamed files.
    const bool differs = current != files_;
    files_ = std::move(current);
    return differs;
}

bool SourceWatcher::changed() {
    if (folder_.empty()) return false;
    if (inotify_ >= 0 ? readEvents() : pollFiles()) {
        pending_ = true;
        lastChange_ = Clock::now();
    }
    // A newly seen change restarts the wait: changes seen at 0, 20 and 50 ms are reported by the
    // first call at 110 ms or later. Clearing pending_ then makes it a single report.
    if (!pending_ || Clock::now() - lastChange_ < kSettle) return false;
    pending_ = false;
    return true;
}
