// The pack rule of a game's source folder and the folder walk that applies it, links
// resolved against the folder's real path.
#include "storage/GameSourceFiles.h"

#include <algorithm>
#include <filesystem>

#include "common/SystemPaths.h"

namespace fs = std::filesystem;

namespace {
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The name must not be empty, since back() is undefined on an empty string; isGameFileName tests
// for that first. A lone "#" does not count as a backup.
bool isEditorBackup(const std::string& name) {
    if (name.back() == '~') return true;
    if (name.size() > 1 && name.front() == '#' && name.back() == '#') return true;
    return endsWith(name, ".swp") || endsWith(name, ".swo") || endsWith(name, ".bak");
}

// Where a link below `root` (its real path `realRoot`) leads, as a file to pack: its
// path, or empty with the reason it stays out in `why`.
std::string linkTarget(const fs::path& link, const fs::path& realRoot, SourceRule rule,
                       std::string& why) {
    // canonical resolves a whole chain of links at once and reports a missing target or a loop
    // through `code` instead of throwing.
    std::error_code code;
    const fs::path target = fs::canonical(link, code);
    if (code) {
        why = "a link that leads nowhere";
        return {};
    }
    // The comparison is textual, so it holds only because both paths are already canonical. With
    // the root /g, /g/a/b.lua gives a/b.lua, while /g2/x gives ../g2/x and is refused; "." would
    // be the root itself.
    const fs::path inside = target.lexically_relative(realRoot);
    if (inside.empty() || *inside.begin() == ".." || inside == ".") {
        why = "a link to outside the folder";
        return {};
    }
    // A failure here needs no test of `code`: the status is then neither a folder nor a regular
    // file, and the link is refused below.
    const fs::file_status status = fs::status(target, code);
    if (fs::is_directory(status)) {
        why = "a link to a folder (links to folders are not followed)";
        return {};
    }
    if (!fs::is_regular_file(status)) {
        why = "a link to something that is not a file";
        return {};
    }
    // The rule is applied to the target's own path, so a harmless link name cannot bring in a
    // hidden file or one from userdata/.
    if (rule == SourceRule::GameFiles && !isGameFile(utf8GenericText(inside))) {
        why = "a link to " + utf8GenericText(inside) + ", which stays out of the pack";
        return {};
    }
    return utf8Text(target);
}
}  // namespace

bool isGameFileName(const std::string& name) {
    if (name.empty() || name[0] == '.' || isEditorBackup(name)) return false;
    // The zem.dat test is a prefix match, so zem.dat.old stays out too.
    return name != "zem.ini" && name.rfind("zem.dat", 0) != 0 && !endsWith(name, ".md");
}

// Hidden folders are left out at any depth, but the runtime's folders only at the top: "userdata"
// is left out, "levels/userdata" is packed.
bool isLeftOutFolder(const std::string& relative) {
    const std::string name = utf8Text(utf8Path(relative).filename());
    return name.empty() || name[0] == '.' || relative == "userdata" || relative == "screenshots";
}

// For "a/b/c.lua" this tests the folders "a" and "a/b", then the name "c.lua". An empty path has
// no parts and gives false.
bool isGameFile(const std::string& relative) {
    const fs::path path = utf8Path(relative);
    fs::path folder;
    for (auto part = path.begin(); part != path.end(); ++part) {
        if (std::next(part) == path.end()) return isGameFileName(utf8Text(*part));
        folder /= *part;
        if (isLeftOutFolder(utf8GenericText(folder))) return false;
    }
    return false;
}

// Results are gathered in local lists and appended at the end, so a failed walk leaves `files` and
// `warnings` untouched.
bool listSourceFiles(const std::string& folder, SourceRule rule, std::vector<SourceFile>& files,
                     std::vector<std::string>& warnings, std::string& error) {
    const fs::path root = utf8Path(folder);
    std::error_code code;
    const fs::path realRoot = fs::canonical(root, code);
    if (code || !fs::is_directory(realRoot, code)) {
        error = "cannot list " + folder;
        return false;
    }
    const bool gameRule = rule == SourceRule::GameFiles;
    std::vector<SourceFile> found;
    std::vector<std::string> leftOut;
    fs::recursive_directory_iterator it(root, code), end;
    for (; !code && it != end; it.increment(code)) {
        const fs::path& path = it->path();
        const std::string relative = utf8GenericText(path.lexically_relative(root));
        // The entry itself, not what a link leads to: folder links are never entered.
        const fs::file_status status = it->symlink_status(code);
        if (code) break;
        if (fs::is_directory(status)) {
            // This must happen before the iterator advances, which is when it would enter the
            // folder.
            if (gameRule && isLeftOutFolder(relative)) it.disable_recursion_pending();
            continue;
        }
        // Tested before links are resolved, so a link whose own name is ruled out is skipped
        // without a warning.
        if (gameRule && !isGameFileName(utf8Text(path.filename()))) continue;
        if (fs::is_symlink(status)) {
            std::string why;
            std::string target = linkTarget(path, realRoot, rule, why);
            if (target.empty())
                leftOut.push_back(utf8Text(path) + ": " + why + "; left out");
            else
                found.push_back({relative, std::move(target)});
        } else if (fs::is_regular_file(status)) {
            found.push_back({relative, utf8Text(path)});
        }
    }
    // An error ends the loop early, and a partial list must not pass for a whole one.
    if (code) {
        error = "cannot list " + folder + ": " + code.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the result repeatable. Entries already in
    // `files` keep their places.
    std::sort(found.begin(), found.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.name < b.name; });
    files.insert(files.end(), found.begin(), found.end());
    std::sort(leftOut.begin(), leftOut.end());
    warnings.insert(warnings.end(), leftOut.begin(), leftOut.end());
    return true;
}
