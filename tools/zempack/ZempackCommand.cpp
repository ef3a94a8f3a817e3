// Argument handling and the three commands of zempack, on top of the archive writer,
// the input collector and the archive listing.
#include "zempack/ZempackCommand.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/BuildInfo.h"
#include "common/Colour.h"
#include "zempack/ArchiveListing.h"
#include "zempack/ArchiveWriter.h"
#include "zempack/PackInputs.h"

namespace {

// Runs one zempack command from an argument list and returns its exit code: 0 for success, 1 for a
// failure during the work, 2 for a command line it cannot use. runZempack answers help and version
// itself and otherwise passes the full list to create, list or extract, so args[0] is still the
// command word and operands start at args[1]. create goes through collectEntries and then
// writeArchive, while list and extract both start from openListing. Results go to `out`, errors
// and warnings to `err`.
constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: zempack create OUT.dat [--store] [--key R,G,B] [--keep-opaque] FILE_OR_DIR...\n"
    "       zempack list FILE.dat\n"
    "       zempack extract FILE.dat NAME [OUT]\n"
    "       zempack --help | --version\n";

int usage(std::ostream& err) {
    err << kUsageText;
    return kUsage;
}

int unknownOption(std::ostream& err, const std::string& option) {
    err << "zempack: unknown option " << option << "\n";
    return usage(err);
}

int fail(std::ostream& err, const std::string& message) {
    err << "zempack: " << message << "\n";
    return kFailure;
}

// "R,G,B" with each component 0..255.
bool parseKey(const std::string& text, uint16_t& colour) {
    int r = -1, g = -1, b = -1;
    char tail = 0;
    // The extra %c catches trailing text: "1,2,3" converts 3 items, "1,2,3x" converts 4 and "1,2"
    // only 2, and just the first is accepted.
    if (std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &tail) != 3) return false;
    // %d also accepts signs and large numbers, so "-1,0,0" gets this far and is refused before
    // packing.
    for (int part : {r, g, b})
        if (part < 0 || part > 255) return false;
    colour = packColour(r, g, b);
    return true;
}

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here, so only bad(), a real read error, counts as
    // failure.
    return !file.bad();
}

int create(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2) return usage(err);
    const std::string& target = args[1];
    PackOptions options;
    std::vector<std::string> inputs;
    // Options and inputs may be mixed in any order. Collecting starts after the loop, so an option
    // applies to all inputs, including those named before it.
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--store") {
            options.compress = false;
        } else if (args[i] == "--key") {
            // The bounds test must come first, since "--key" may be the last argument.
            if (i + 1 >= args.size() || !parseKey(args[i + 1], options.key.transparent))
                return usage(err);
            // Steps over the colour, which would otherwise be taken as an input path.
            ++i;
        } else if (args[i] == "--keep-opaque") {
            options.key.keepOpaque = true;
        } else if (args[i].rfind("--", 0) == 0) {
            // rfind with position 0 tests only the prefix, so a name with a single dash, such as
            // "-notes", still counts as an input.
            return unknownOption(err, args[i]);
        } else {
            inputs.push_back(args[i]);
        }
    }
    if (inputs.empty()) return usage(err);

    std::vector<ArchiveInput> entries;
    std::string error;
    std::vector<std::string> warnings;
    // All entries are collected in memory before writeArchive runs, so a bad input or name fails
    // without touching the target.
    if (!collectEntries(inputs, options, entries, error, &warnings)) return fail(err, error);
    for (const std::string& warning : warnings) err << "zempack: warning: " << warning << "\n";
    if (!writeArchive(target, entries, error)) return fail(err, error);
    out << "wrote " << target << ": " << entries.size()
        << (entries.size() == 1 ? " entry\n" : " entries\n");
    return kOk;
}

// Hands back the raw archive bytes along with the listing, because extract needs both:
// entryContent takes the archive as well as the entry.
bool openListing(const std::string& path, std::vector<uint8_t>& archive,
                 std::vector<ListedEntry>& entries, std::string& error) {
    if (!readWhole(path, archive)) {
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
    std::vector<uint8_t> archive;
    std::vector<ListedEntry> entries;
    std::string error;
    if (!openListing(args[1], archive, entries, error)) return fail(err, error);
    char line[128];
    // The name column is 31 wide, the longest entry name that create lets through. The rows below
    // use the same widths, so change both formats together.
    std::snprintf(line, sizeof line, "%-31s %10s %10s %s\n", "name", "size", "packed",
                  "compressed");
    out << line;
    for (const ListedEntry& e : entries) {
        std::snprintf(line, sizeof line, "%-31s %10u %10u %s\n", e.name.c_str(), e.size,
                      e.storedLength, e.compressed ? "yes" : "no");
        out << line;
    }
    return kOk;
}

int extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 3 && args.size() != 4) return usage(err);
    // For the default target below, a name without a slash makes rfind return npos, and npos + 1
    // wraps to 0, keeping the whole name: "a.txt" stays as it is, "gfx/a.txt" becomes "a.txt".
    const std::string& name = args[2];
    // Without OUT the entry goes to its base name in the current folder.
    const std::string target = args.size() == 4 ? args[3] : name.substr(name.rfind('/') + 1);
    std::vector<uint8_t> archive;
    std::vector<ListedEntry> entries;
    std::string error;
    if (!openListing(args[1], archive, entries, error)) return fail(err, error);
    for (const ListedEntry& e : entries) {
        if (e.name != name) continue;  // The earliest entry of a name is the one the runtime reads.
        std::vector<uint8_t> content;
        // Content is obtained before the output file is opened, so an entry that cannot be read
        // does not create or empty the target.
        if (!entryContent(archive, e, content, error)) return fail(err, error);
        std::ofstream file(target, std::ios::binary);
        file.write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        // Closing flushes the buffered bytes, so the check after it covers a failed open, a failed
        // write and a failed flush alike.
        file.close();
        if (!file) return fail(err, "cannot write " + target);
        out << "extracted " << name << " (" << content.size() << " bytes) to " << target << "\n";
        return kOk;
    }
    return fail(err, "no entry \"" + name + "\" in " + args[1]);
}

}  // namespace

int runZempack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err);
    if (args[0] == "--help" || args[0] == "-h") {
        out << kUsageText;
        return kOk;
    }
    if (args[0] == "--version") {
        out << versionText("zempack");
        return kOk;
    }
    // A lone "-" is not treated as an option; it matches no command and ends in the usage text.
    if (args[0].size() > 1 && args[0][0] == '-') return unknownOption(err, args[0]);
    // Standard exceptions from any command, such as running out of memory, become a message and
    // exit code 1 instead of ending the program.
    try {
        if (args[0] == "create") return create(args, out, err);
        if (args[0] == "list") return list(args, out, err);
        if (args[0] == "extract") return extract(args, out, err);
    } catch (const std::exception& e) {
        return fail(err, e.what());
    }
    return usage(err);
}
