// Assembling each platform's download from its player folder and the game: the Linux
// folder with its launcher and desktop entry as a tar.gz, the Windows folder and the
// web page as zips.
#include "zemexport/PlayerDownloads.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "zemexport/DownloadArchive.h"

namespace {
namespace fs = std::filesystem;

struct PlayerLayout {
    const char* folder;
    const char* suffix;
    const char* label;
    const char* runtime;  // The file whose presence makes the player usable.
};

const PlayerLayout& layoutOf(Platform platform) {
    static const PlayerLayout layouts[] = {
        {"linux-x86_64", "-linux-x86_64.tar.gz", "Linux", "lib/zem"},
        {"windows-x86_64", "-windows-x86_64.zip", "Windows", "zem.exe"},
        {"web", "-web.zip", "web", "zem.wasm"},
    };
    return layouts[static_cast<int>(platform)];
}

// Every file below `folder` under `prefix`, with its folders, keeping the executable
// bit. The players folder is the runtime's own install, so links in it are followed.
bool addPlayerFiles(const fs::path& folder, const std::string& prefix,
                    std::vector<DownloadEntry>& entries, std::string& error) {
    std::error_code failed;
    for (fs::recursive_directory_iterator it(folder, failed), end; !failed && it != end;
         it.increment(failed)) {
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        if (it->is_directory(failed)) {
            entries.push_back({prefix + relative + "/", "", false});
            continue;
        }
        std::ifstream file(it->path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file && !file.eof()) {
            error = "cannot read " + it->path().string();
            return false;
        }
        const fs::perms perms = fs::status(it->path(), failed).permissions();
        const bool executable = (perms & fs::perms::owner_exec) != fs::perms::none;
        entries.push_back({prefix + relative, std::move(bytes), executable});
    }
    if (failed) {
        error = "cannot list " + folder.string() + ": " + failed.message();
        return false;
    }
    return true;
}

void addGame(const GameForExport& game, const std::string& prefix,
             std::vector<DownloadEntry>& entries) {
    entries.push_back({prefix + "zem.dat", game.archive, false});
    if (game.hasSettings) entries.push_back({prefix + "zem.ini", game.settings, false});
}

// Text for a desktop entry's value: control characters become spaces, '\' doubled.
std::string desktopValue(const std::string& text) {
    std::string value;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            value += ' ';
        } else {
            if (c == '\\') value += '\\';
            value += static_cast<char>(c);
        }
    }
    return value;
}

// The launcher sets the library path rather than relying on a run path in the runtime:
// the bundled libraries' own dependencies, and those SDL opens while running, are then
// found in lib/ as well, which a run path in the runtime alone would not give.
std::string launcher(const std::string& name) {
    return "#!/bin/sh\n"
           "# Plays " +
           name +
           ": the runtime in lib/, with the libraries beside it, on the game\n"
           "# in this folder; every argument goes to the runtime.\n"
           "here=\"$(dirname \"$(readlink -f \"$0\")\")\"\n"
           "LD_LIBRARY_PATH=\"$here/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}\"\n"
           "export LD_LIBRARY_PATH\n"
           "exec \"$here/lib/zem\" \"$here\" \"$@\"\n";
}

// A desktop entry that starts the launcher beside it (%k: the entry's own path), so
// that it works wherever the folder was unpacked.
std::string desktopEntry(const GameForExport& game, const std::string& name) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           desktopValue(game.title.empty() ? name : game.title) +
           "\n"
           "Exec=sh -c \"exec \\\\\"\\\\$(dirname \\\\\"\\\\$0\\\\\")/" +
           name +
           "\\\\\"\" %k\n"
           "Icon=icon.png\n"
           "Terminal=false\n"
           "Categories=Game;\n";
}

// The page's game name, escaped for the HTML attribute it fills.
std::string pageWithName(std::string page, const std::string& name) {
    std::string escaped;
    for (char c : name) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    const std::string marker = "<meta name=\"zem-game\" content=\"\">";
    const size_t at = page.find(marker);
    if (at != std::string::npos)
        page.replace(at, marker.size(), "<meta name=\"zem-game\" content=\"" + escaped + "\">");
    return page;
}
}  // namespace

const char* downloadSuffix(Platform platform) {
    return layoutOf(platform).suffix;
}

const char* platformLabel(Platform platform) {
    return layoutOf(platform).label;
}

bool hasPlayer(const std::string& players, Platform platform) {
    const PlayerLayout& layout = layoutOf(platform);
    std::error_code failed;
    return fs::is_regular_file(fs::path(players) / layout.folder / layout.runtime, failed);
}

bool buildDownload(Platform platform, const std::string& players, const GameForExport& game,
                   const std::string& name, std::string& bytes, std::string& error) {
    const fs::path folder = fs::path(players) / layoutOf(platform).folder;
    std::vector<DownloadEntry> entries;
    switch (platform) {
        case Platform::Linux: {
            const std::string top = name + "/";
            entries.push_back({top, "", false});
            if (!addPlayerFiles(folder, top, entries, error)) return false;
            addGame(game, top, entries);
            entries.push_back({top + name, launcher(name), true});
            entries.push_back({top + name + ".desktop", desktopEntry(game, name), true});
            sortEntries(entries);
            return buildTarGz(entries, bytes, error);
        }
        case Platform::Windows: {
            const std::string top = name + "/";
            entries.push_back({top, "", false});
            if (!addPlayerFiles(folder, top, entries, error)) return false;
            for (DownloadEntry& entry : entries)
                if (entry.path == top + "zem.exe") entry.path = top + name + ".exe";
            addGame(game, top, entries);
            sortEntries(entries);
            return buildZip(entries, bytes, error);
        }
        case Platform::Web:
            if (!addPlayerFiles(folder, "", entries, error)) return false;
            for (DownloadEntry& entry : entries)
                if (entry.path == "index.html")
                    entry.bytes = pageWithName(entry.bytes, game.folderName);
            addGame(game, "", entries);
            sortEntries(entries);
            return buildZip(entries, bytes, error);
    }
    return false;
}
