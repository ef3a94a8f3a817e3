// inotify: files closed after writing, made, moved and removed, and the folder itself
// removed; a watch the kernel drops (its folder gone) is forgotten.
#include "platform/posix/InotifyWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

// Turns the kernel's event records into Change entries: add files a folder's key under its watch
// descriptor, and read drains the queue and finds the key again by that descriptor. An object
// exists only with a valid descriptor, which its destructor closes.
std::unique_ptr<InotifyWatch> InotifyWatch::create() {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::unique_ptr<InotifyWatch>(new InotifyWatch(fd));
}

InotifyWatch::~InotifyWatch() {
    close(fd_);
}

bool InotifyWatch::add(const std::string& path, const std::string& key) {
    constexpr uint32_t kMask =
        IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF;
    const int wd = inotify_add_watch(fd_, path.c_str(), kMask | IN_ONLYDIR);
    if (wd < 0) return false;
    // Watching the same folder twice yields the same descriptor, so the later key replaces the
    // earlier one.
    keys_[wd] = key;
    return true;
}

bool InotifyWatch::read(std::vector<Change>& changes) {
    alignas(inotify_event) char buffer[8192];
    bool complete = true;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: a 16-byte header with a len of 16 moves on by 32. Advancing
            // here keeps each continue below from looping forever.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // An overflow record belongs to no folder; the false result is the caller's only sign
            // that changes were lost.
            if (event->mask & IN_Q_OVERFLOW) complete = false;
            const auto folder = keys_.find(event->wd);
            if (folder == keys_.end()) continue;
            if (event->mask & IN_IGNORED) {
                keys_.erase(folder);
                continue;
            }
            if (event->len == 0 || event->name[0] == '\0') continue;
            changes.push_back(Change{folder->second, event->name, (event->mask & IN_ISDIR) != 0,
                                     (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0});
        }
    }
    return complete;
}
