// Opening the files of a game's folders, which are hostile input: each file is opened
// from its folder's descriptor, never through a link and never blocking on a FIFO or a
// device, and it is used only when it is a regular file. The same interface on every system.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

// An owned file descriptor, closed at the end of its life.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    void reset(int fd = -1);

  private:
    int fd_ = -1;
};

// An open folder shared by everything that opens files in it, so that a file keeps its
// folder while the runtime moves on to another game folder.
using SharedFolder = std::shared_ptr<const Descriptor>;

// What stands under a name.
enum class FileKind : uint8_t { None, Regular, Folder, Link, Fifo, Device, Socket, Other };

// Why a file or folder of a game folder cannot be used.
enum class FileFault : uint8_t {
    None,
    Missing,     // Nothing has that name.
    Link,        // A symbolic link, which is never followed.
    NotRegular,  // Something else than the file (or folder) wanted: a FIFO, a device,
                 // a socket, a folder; its type is in `type`.
    System,      // The system refused: `error` holds its errno.
};

// An opened file (or folder), or why it could not be opened.
struct FolderFile {
    Descriptor fd;
    FileFault fault = FileFault::None;
    int error = 0;                        // The errno of the failed step, for System.
    FileKind type = FileKind::None;       // What stands under the name.
    FileKind wanted = FileKind::Regular;  // What was asked for: a regular file or a folder.
    uint64_t links = 0;                   // How many names (hard links) the opened file has.
    explicit operator bool() const { return fd.valid(); }
};

// Opens the regular file `name` (one path component) of the open folder `folder` with
// `flags` (O_RDONLY, or O_WRONLY | O_APPEND with O_CREAT to create it, O_CREAT | O_EXCL
// to create it only when nothing has the name). A link, a FIFO, a device or a socket
// under the name is not opened at all.
FolderFile openInFolder(int folder, const std::string& name, int flags);

// Looks at what stands under `name` in `folder` without opening it: fault None, with
// the number of names in `links`, for a regular file.
FolderFile lookInFolder(int folder, const std::string& name);

// Opens the folder `name` of the open folder `folder`, not through a link; with `create`
// a missing one is made first.
FolderFile openSubfolder(int folder, const std::string& name, bool create);

// Opens a folder the player named, on the command line or through the environment: a
// link on the way is the player's own, so it is followed.
FolderFile openFolderPath(const std::string& path);

// Opens the regular file at `path`, never through a link at its last name nor blocking
// on a FIFO: Missing when nothing has the name.
FolderFile openFilePath(const std::string& path);

// Opens the file the player named at `path` for reading, following links, whatever
// kind of file it is; -1 with errno set when it cannot.
int openPlayerFile(const std::string& path);

// Removes the file `name` (one path component) of the open folder `folder`.
bool removeInFolder(int folder, const std::string& name);

// What a file is and which version of it: the same device, number and times for the
// same, unchanged file.
struct FileStatus {
    uint64_t device = 0;
    uint64_t number = 0;  // The file's number on its device (the inode).
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    uint64_t links = 0;
    bool folder = false;
};
bool fileStatus(int fd, FileStatus& status);

// Reads up to `count` bytes at `offset` of the open file, leaving its position alone:
// the number read, 0 at the end, -1 with errno set when the read fails.
int64_t readAt(int fd, void* buffer, size_t count, uint64_t offset);

// Flushes what was written to the open file to the disk: 0, or -1 when it cannot.
int syncFile(int fd);

// Reads the open file from its current position to its end, appending to `bytes`;
// false when a read fails.
bool readAll(int fd, std::string& bytes);

// A link or a thing that is not a regular file, which a game folder must not use.
inline bool isRefusal(FileFault fault) {
    return fault == FileFault::Link || fault == FileFault::NotRegular;
}

// What went wrong, as the end of a sentence about the file: "is a symbolic link, which
// the runtime does not follow", "is a FIFO, not a regular file", "cannot be opened: too
// many open files".
std::string faultText(const FolderFile& file);

// The system's reason for `error`, starting in lower case to follow a colon.
std::string systemReason(int error);

// Tells the player in one line, once a process, that `path` is refused and treated as
// missing.
void tellRefused(const std::string& path, const FolderFile& file);

// Tells the player in one line, once a process, that the file at `path`, which has
// other names (hard links), is read but never changed.
void tellHardLinked(const std::string& path);
