// Paths as the system sees them: its separators, whether its file names have rules of
// their own, and the few calls on whole paths (resolving, the running program's file,
// whether a folder may be written). Paths are UTF-8 text on every system.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#ifdef _WIN32
inline constexpr const char* kPathSeparators = "/\\";
// Names that are devices, streams or otherwise not plain names on this system.
inline constexpr bool kWindowsFileNames = true;
#else
inline constexpr const char* kPathSeparators = "/";
inline constexpr bool kWindowsFileNames = false;
#endif

// `path` with ".", ".." and links resolved, written with '/'; false with errno set when
// it cannot be resolved.
bool resolvePath(const std::string& path, std::string& resolved);

// Whether a folder stands at `path` (links followed).
bool isFolderPath(const std::string& path);

// Whether a regular file (or a link to one) stands at `path`, which may be run.
bool isProgramFile(const std::string& path);

// Whether files may be made in the folder at `path`.
bool canWriteFolder(const std::string& path);

// The running program's file, written with '/'; empty when the system does not say.
std::string programFile();

// Opens the file the player named at `path` as std::fopen does; give a binary `mode`
// ("rb", "wb"), so that no system turns line ends into others.
std::FILE* openPlayerStream(const std::string& path, const char* mode);

// A std::filesystem path for the UTF-8 text `path`.
inline std::filesystem::path utf8Path(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// The UTF-8 text of a std::filesystem path.
inline std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The UTF-8 text of a std::filesystem path with '/' as its separator.
inline std::string utf8GenericText(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}
