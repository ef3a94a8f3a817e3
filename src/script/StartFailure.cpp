// The reasons a game's main script cannot be extracted, found only after the extraction
// failed, so the path that starts a game does no extra work.
#include "script/StartFailure.h"

#include <fcntl.h>

#include "common/FolderFile.h"
#include "storage/DataFolder.h"
#include "storage/ExecutableDir.h"
#include "storage/ResourceArchive.h"

std::string whyMainScriptIsMissing() {
    const std::string path = executableDirectory() + "zem.dat";
    const SharedFolder folder = gameFolder();
    if (!folder)
        return "cannot start: the game folder " + executableDirectory() + " cannot be opened";
    const FolderFile file = openInFolder(folder->get(), "zem.dat", O_RDONLY);
    if (file.fault == FileFault::Missing)
        return "cannot start: there is no zem.dat in " + executableDirectory();
    if (file.fault == FileFault::NotRegular && file.type == FileKind::Folder)
        return "cannot start: " + path + " is a folder, not a game archive";
    if (!file) return "cannot start: " + path + " " + faultText(file);
    FileStatus status;
    if (fileStatus(file.fd.get(), status) && status.size == 0)
        return "cannot start: " + path + " is empty";
    ResourceArchive archive;
    if (!archive.open("zem.dat"))
        return "cannot start: " + path +
               " is not a game archive (damaged, or not packed by zempack)";
    // The archive reads now: the extraction may still have failed on reading it (a
    // descriptor limit reached at that moment, say).
    if (const char* failure = archiveReadFailure()) return std::string("cannot start: ") + failure;
    return "cannot start: " + path + " holds no readable main.zem";
}
