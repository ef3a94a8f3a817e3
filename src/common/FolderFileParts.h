// What the system twins of FolderFile share: the answer for a file that could not be
// opened.
#pragma once

#include "common/FolderFile.h"

// A FolderFile holding no descriptor, with its fault, errno and what stands there.
FolderFile folderFileFailure(FileKind wanted, FileFault fault, int error = 0,
                             FileKind type = FileKind::None);
