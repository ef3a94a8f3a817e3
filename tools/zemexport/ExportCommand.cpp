// Argument handling and the export itself: which downloads, the game read once, each
// download assembled and written through the one file-replace helper.
#include "zemexport/ExportCommand.h"

#include <algorithm>
#include <filesystem>

#include "common/BuildInfo.h"
#include "common/FileReplace.h"
#include "zemexport/ExportOptions.h"
#include "zemexport/GameForExport.h"
#include "zemexport/PlayerDownloads.h"

namespace {
constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: zemexport GAME_DIR [--linux] [--windows] [--web] [-o OUT_DIR]\n"
    "       zemexport --help | --version\n";

// Printed straight after kUsageText, hence the blank line at the start. The download names here
// are written out by hand and have to agree with the suffixes in PlayerDownloads.cpp.
const char* const kHelpText =
    "\n"
    "Makes downloads for players from a game folder (a packed zem.dat, or the source\n"
    "files with main.zem, packed as `zempack create --game` packs them), named after the\n"
    "game's [startup] title= or its folder:\n"
    "  --linux          NAME-linux-x86_64.tar.gz: a folder with the runtime, its libraries\n"
    "                   and a NAME launcher\n"
    "  --windows        NAME-windows-x86_64.zip: NAME.exe, its DLLs and the game\n"
    "  --web            NAME-web.zip: a static web page that plays the game\n"
    "  -o, --output DIR write the downloads to DIR (default: the current folder)\n"
    "With none of --linux, --windows and --web, every download this install has a\n"
    "player for is made. Options may come anywhere before a \"--\".\n";

int usage(std::ostream& err) {
    err << kUsageText;
    return kUsage;
}

// Hands back kFailure so that a caller can report and leave in one statement. The message comes
// without the tool's name or a line end, as both are added here.
int fail(std::ostream& err, const std::string& message) {
    err << "zemexport: " << message << "\n";
    return kFailure;
}

// A bare phrase without a line end, because it serves both the error for a platform that was asked
// for and the note about one that was skipped.
std::string missingPlayer(Platform platform, const std::string& players) {
    return std::string("no ") + platformLabel(platform) + " player in " + players +
           " (scripts/players builds it)";
}
// Whether the folder `inner` is `outer` or below it, once both are resolved.
bool isInside(const std::string& inner, const std::string& outer) {
    std::error_code failed;
    const std::filesystem::path a = std::filesystem::weakly_canonical(inner, failed);
    const std::filesystem::path b = std::filesystem::weakly_canonical(outer, failed);
    if (failed) return false;
    // Compares whole path parts, not characters: with outer /a/game, /a/game/out uses up every
    // part of outer and counts as inside, while /a/gamedata differs at the second name and does
    // not.
    const auto end = std::mismatch(b.begin(), b.end(), a.begin(), a.end()).first;
    // A trailing '/' leaves an empty last part.
    return end == b.end() || (std::next(end) == b.end() && end->empty());
}
}  // namespace

// The checks that cost little come first: words, help and version, operand count, players. Only
// then is the game read, and the output folder is made after that, so a game that cannot be read
// leaves no new folder behind. Downloads are written one by one, and a failure in a later one
// leaves the earlier files in place.
int runZemexport(const std::vector<std::string>& args, const std::string& players,
                 std::ostream& out, std::ostream& err) {
    ExportWords words;
    std::string error;
    if (!readExportWords(args, words, error)) {
        err << "zemexport: " << error << "\n";
        return usage(err);
    }
    // Tested before the operand count, so that --help and --version work without a game folder.
    if (words.help) {
        out << kUsageText << kHelpText;
        return kOk;
    }
    if (words.version) {
        out << versionText("zemexport");
        return kOk;
    }
    if (words.operands.size() != 1) return usage(err);

    const bool any = words.linuxDownload || words.windowsDownload || words.webDownload;
    std::vector<Platform> wanted;
    const std::pair<Platform, bool> asked[] = {{Platform::Linux, words.linuxDownload},
                                               {Platform::Windows, words.windowsDownload},
                                               {Platform::Web, words.webDownload}};
    // A platform named on the command line must have its player, while with none named a missing
    // player only costs that download. With --linux --web and no web player the run ends here,
    // before the Linux download is made.
    for (const auto& [platform, named] : asked) {
        if (any && !named) continue;
        if (hasPlayer(players, platform)) {
            wanted.push_back(platform);
        } else if (named) {
            err << "zemexport: " << missingPlayer(platform, players) << "\n";
            return kUsage;
        } else {
            err << "zemexport: skipped the " << platformLabel(platform)
                << " download: " << missingPlayer(platform, players) << "\n";
        }
    }
    // Reached only when no platform was named, since a named one is either in the list by now or
    // has ended the run.
    if (wanted.empty())
        return fail(err, "no players in " + players + " (scripts/players builds them)");

    GameForExport game;
    std::vector<std::string> warnings;
    const std::string& folder = words.operands[0];
    // The game is read once and every download carries the same archive bytes. Warnings are
    // printed only when reading succeeds; otherwise the error stands alone.
    if (!readGameForExport(folder, game, error, warnings)) return fail(err, error);
    for (const std::string& warning : warnings) err << "zemexport: warning: " << warning << "\n";

    const std::string outDir = words.outDir.empty() ? "." : words.outDir;
    std::error_code failed;
    std::filesystem::create_directories(outDir, failed);
    // The error code is tested and not the return value, which is also false when the folder
    // already exists.
    if (failed) return fail(err, "cannot make the folder " + outDir + ": " + failed.message());

    // Matters only for a game packed from sources, as a packed game contributes just its zem.dat
    // and zem.ini. This run's archive is already in memory, so its own downloads cannot end up in
    // it.
    if (game.fromSources && isInside(outDir, folder))
        err << "zemexport: warning: the downloads go inside the game's source folder, so the "
               "next export packs them into the game; write them elsewhere with -o\n";

    const std::string name = downloadName(game.title, game.folderName);
    for (const Platform platform : wanted) {
        std::string bytes;
        // The whole download is built in memory before replaceFile is called, so a failed build
        // leaves an earlier file of that name untouched.
        if (!buildDownload(platform, players, game, name, bytes, error)) return fail(err, error);
        const std::string path = outDir + "/" + name + downloadSuffix(platform);
        if (!replaceFile(path, bytes)) return fail(err, "cannot write " + path);
        out << "wrote " << path << " (" << bytes.size() << " bytes)\n";
    }
    return kOk;
}
