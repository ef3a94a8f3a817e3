// The rules of names that mean something else than a plain name on Windows: drives,
// servers and streams in paths, device names, and characters its file names cannot
// hold. Plain text functions, so they are the same (and tested) on every system.
#pragma once

#include <string>
#include <string_view>

// Whether `path` holds a '\' or a ':', which on Windows make it a drive path ("C:\x",
// "C:x"), a server path ("\\server\share", "\\?\..."), another separator or an
// alternate data stream ("save:hidden").
bool isWindowsSpecialPath(std::string_view path);

// `name` (one path component) as a name Windows stores as it is: '%', the characters
// <>:"/\|?* and control characters become %XX, so do trailing dots and spaces, and the
// first letter of a device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, with any extension).
// Two different names never map to the same one.
std::string windowsSafeName(std::string_view name);
