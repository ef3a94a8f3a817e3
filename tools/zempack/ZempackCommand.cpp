// Argument handling and the three commands of zempack, on top of the archive writer,
// the input collector and the archive listing.
#include "zempack/ZempackCommand.h"

#include <cstdio>
#include <fstream>
#include <string_view>

#include "common/BuildInfo.h"
#include "common/FileReplace.h"
#include "common/TerminalText.h"
#include "zempack/ArchiveListing.h"
#include "zempack/ArchiveWriter.h"
#include "zempack/PackInputs.h"
#include "zempack/StreamedPack.h"
#include "zempack/ZempackOptions.h"

namespace {

// Runs one zempack command and turns its outcome into an exit code. runZempack reads the words,
// answers help and version, then hands the operands to create, list or extract, where operand 0 is
// the command itself. create first lists its sources and then streams them into the target, while
// list and extract both go through openListing before they touch an entry. Results go to the
// output stream, and errors to the error stream through fail or badCommandLine, which also supply
// the code to return.
constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: zempack create OUT.dat [--store] [--key R,G,B] [--keep-opaque] FILE_OR_DIR...\n"
    "       zempack create OUT.dat [--store] [--key R,G,B] [--keep-opaque] --game DIR\n"
    "       zempack list FILE.dat\n"
    "       zempack extract FILE.dat NAME [OUT]\n"
    "       zempack --help | --version\n";

const char* const kHelpText =
    "\n"
    "Options may come anywhere before a \"--\"; every word after it is an operand.\n"
    "  --store          keep every entry uncompressed\n"
    "  --key R,G,B      the key colour for see-through pixels (default 0,0,0)\n"
    "  --keep-opaque    move opaque pixels of the key colour to the nearest other colour\n"
    "  --game DIR       pack a game's source folder: every file but hidden ones, editor\n"
    "                   backups, *.md, zem.ini, zem.dat*, userdata/ and screenshots/;\n"
    "                   a link is packed only when it leads to such a file inside DIR\n";

int usage(std::ostream& err) {
    err << kUsageText;
    return kUsage;
}

// A command line that cannot be run: the reason, then the usage.
int badCommandLine(std::ostream& err, const std::string& why) {
    err << "zempack: " << terminalSafe(why) << "\n";
    return usage(err);
}

// Messages carry entry names from an archive that may be hostile: shown, never obeyed.
int fail(std::ostream& err, const std::string& message) {
    err << "zempack: " << terminalSafe(message) << "\n";
    return kFailure;
}

// Needs the target plus either input files or a game folder, never both. Listing the sources comes
// before packing, so a listing failure is reported before packStreamed is called for the target.
int create(const ZempackWords& words, std::ostream& out, std::ostream& err) {
    const std::vector<std::string>& args = words.operands;
    if (args.size() < 2) return usage(err);
    const std::string& target = args[1];
    const std::vector<std::string> inputs(args.begin() + 2, args.end());
    // Equal means both are missing or both are given. "create a.dat" alone gets the usage, and
    // "create a.dat x.png --game dir" gets the reason as well.
    if (inputs.empty() == words.gameFolder.empty()) {
        if (inputs.empty()) return usage(err);
        return badCommandLine(err, "--game DIR takes no other files");
    }

    // One input at a time is held in memory, whatever the archive's size.
    std::vector<SourceFile> sources;
    std::string error;
    std::vector<std::string> listWarnings;
    const bool listed = words.gameFolder.empty()
                            ? listInputs(inputs, sources, error, listWarnings)
                            : listGameInputs(words.gameFolder, sources, error, listWarnings);
    if (!listed) return fail(err, error);
    StreamedPack pack;
    // The listing's warnings go in first, so they are printed ahead of those that packing adds.
    pack.warnings = std::move(listWarnings);
    const bool written = packStreamed(target, sources, words.pack, pack);
    // The flag stays false when an input fails, so then only the error is shown. It is set before
    // the archive is finished, so warnings still appear when that last step fails.
    if (pack.inputsPacked)
        for (const std::string& warning : pack.warnings)
            err << "zempack: warning: " << warning << "\n";
    if (!written) return fail(err, pack.error);
    out << "wrote " << target << ": " << pack.entryCount
        << (pack.entryCount == 1 ? " entry\n" : " entries\n");
    return kOk;
}

// The caller owns the archive because extract needs it again to read an entry's content. Validity
// is checked before listing, and a listing error gets the path in front so the message names the
// file.
bool openListing(const std::string& path, const ArchiveFile& archive,
                 std::vector<ListedEntry>& entries, std::string& error) {
    if (!archive.valid()) {
        error = "cannot read " + path;
        return false;
    }
    if (!listArchive(archive, entries, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

int list(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) return usage(err);
    const ArchiveFile archive(args[1]);
    std::vector<ListedEntry> entries;
    std::string error;
    if (!openListing(args[1], archive, entries, error)) return fail(err, error);
    char line[128];
    std::snprintf(line, sizeof line, "%-31s %10s %10s %s\n", "name", "size", "packed",
                  "compressed");
    out << line;
    for (const ListedEntry& e : entries) {
        // The name is escaped and padded apart from the figures, so that no name, however
        // long, cuts them off.
        std::string name = terminalSafe(e.name);
        // 31 matches the width of the name column in the heading: "title.img" gets 22 spaces. A
        // longer name, which escaping can produce, is kept whole and pushes its own figures to the
        // right.
        if (name.size() < 31) name.resize(31, ' ');
        std::snprintf(line, sizeof line, " %10u %10u %s\n", e.size, e.storedLength,
                      e.compressed ? "yes" : "no");
        out << name << line;
    }
    return kOk;
}

// Looks the name up by exact comparison, including any folder part, and writes the first match.
// The names shown by list may be escaped, so they can differ from the stored name that must be
// given here.
int extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 3 && args.size() != 4) return usage(err);
    const std::string& name = args[2];
    // Without OUT the entry goes to its base name in the current folder.
    const std::string target = args.size() == 4 ? args[3] : name.substr(name.rfind('/') + 1);
    const ArchiveFile archive(args[1]);
    std::vector<ListedEntry> entries;
    std::string error;
    if (!openListing(args[1], archive, entries, error)) return fail(err, error);
    for (const ListedEntry& e : entries) {
        if (e.name != name) continue;  // The earliest entry of a name is the one the runtime reads.
        std::vector<uint8_t> content;
        // The content is read in full before the target is replaced, so an entry that cannot be
        // unpacked leaves an existing file alone.
        if (!entryContent(archive, e, content, error)) return fail(err, error);
        const std::string_view bytes(reinterpret_cast<const char*>(content.data()), content.size());
        if (!replaceFile(target, bytes)) return fail(err, "cannot write " + target);
        out << "extracted " << terminalSafe(name) << " (" << content.size() << " bytes) to " << target << "\n";
        return kOk;
    }
    return fail(err, "no entry \"" + name + "\" in " + args[1]);
}

}  // namespace

// The order of the checks decides what is told: a bad option fails even next to --help, help wins
// over version, and both work without a command.
int runZempack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ZempackWords words;
    std::string error;
    if (!readZempackWords(args, words, error)) return badCommandLine(err, error);
    if (words.help) {
        out << kUsageText << kHelpText;
        return kOk;
    }
    if (words.version) {
        out << versionText("zempack");
        return kOk;
    }
    if (words.operands.empty()) return usage(err);
    const std::string& command = words.operands[0];
    // "list a.dat --store" is refused here instead of having the option ignored. This comes before
    // the command name is checked, so a mistyped command with such an option gets this message.
    if (command != "create" && !words.packOption.empty())
        return badCommandLine(err, words.packOption + " is an option of create only");
    // Standard exceptions thrown by a command, such as running out of memory, become an ordinary
    // error line and exit code 1.
    try {
        if (command == "create") return create(words, out, err);
        if (command == "list") return list(words.operands, out, err);
        if (command == "extract") return extract(words.operands, out, err);
    } catch (const std::exception& e) {
        return fail(err, e.what());
    }
    // Reached only when no command matched, since each branch above returns.
    return badCommandLine(err, "unknown command " + command);
}
