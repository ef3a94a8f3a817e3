// UTF-8 paths as the wide (UTF-16) text that Windows' calls take, and back. Only the
// Windows twins call these.
#pragma once

#include <optional>
#include <string>

// The UTF-16 form of `text`; none when it is not valid UTF-8 or holds a zero byte, so a
// bad name is refused, never replaced by another.
std::optional<std::wstring> wideText(const std::string& text);

// The UTF-8 form of the UTF-16 text `text`.
std::string utf8FromWide(const std::wstring& text);

// The absolute, long form ("\\?\C:\...", "\\?\UNC\server\share\...") of a path the
// player gave, relative ones taken from the current folder, '/' read as '\'. None for
// text that is not UTF-8.
std::optional<std::wstring> longPath(const std::string& path);

// A path the system gave, as the runtime writes paths: the "\\?\" form taken off, '/'
// as the separator.
std::string pathFromWide(const std::wstring& path);

// The errno that a Windows error code comes closest to.
int errnoFromWindows(unsigned long error);

// The long path of the file `name` (one plain path component) in the open folder
// `folder`; none for a name that is not one, or a folder the system cannot name.
std::optional<std::wstring> pathInFolder(int folder, const std::string& name);
