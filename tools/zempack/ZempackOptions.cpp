// Reading zempack's options and operands in one pass over the words.
#include "zempack/ZempackOptions.h"

#include <cstdio>

#include "common/Colour.h"
#include "zempack/CommandWords.h"

namespace {
// "R,G,B" with each component 0..255.
bool parseKey(const std::string& text, uint16_t& colour) {
    int r = -1, g = -1, b = -1;
    char tail = 0;
    // The extra %c detects trailing text: "1,2,3" converts three items, "1,2,3x" four and "1,2"
    // two, so only the first passes.
    if (std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &tail) != 3) return false;
    for (int part : {r, g, b})
        if (part < 0 || part > 255) return false;
    colour = packColour(r, g, b);
    return true;
}

// Tells splitCommandWords which options carry a value; a new option with a value must be added
// here as well as to the chain below.
bool takesValue(const std::string& name) {
    return name == "--key" || name == "--game";
}
}  // namespace

// Fills the result while it goes, so after a failure it may hold the words read up to that point.
bool readZempackWords(const std::vector<std::string>& args, ZempackWords& out, std::string& error) {
    std::vector<CommandWord> words;
    if (!splitCommandWords(args, takesValue, words, error)) return false;
    for (const CommandWord& w : words) {
        if (!w.option) {
            out.operands.push_back(w.word);
            continue;
        }
        const std::string& name = w.name;
        const std::string& value = w.value;
        // Without this test "--store=1" would match by its name and lose the value unnoticed.
        if (w.hasEquals && !takesValue(name)) {
            error = "unknown option " + w.word;
            return false;
        }
        if (name == "--help" || name == "-h") {
            out.help = true;
            continue;
        }
        if (name == "--version") {
            out.version = true;
            continue;
        }
        if (name == "--store") {
            out.pack.compress = false;
        } else if (name == "--keep-opaque") {
            out.pack.key.keepOpaque = true;
        } else if (name == "--key") {
            if (!parseKey(value, out.pack.key.transparent)) {
                error = "--key needs R,G,B, each 0 to 255, not '" + value + "'";
                return false;
            }
        } else if (name == "--game") {
            if (!out.gameFolder.empty()) {
                error = "only one --game folder may be given";
                return false;
            }
            out.gameFolder = value;
            // An empty folder name means elsewhere that no --game was given, so "--game=" must be
            // refused.
            if (value.empty()) {
                error = "--game needs a folder";
                return false;
            }
        } else {
            error = "unknown option " + w.word;
            return false;
        }
        // Help and version have already left through continue, so only options of create get here;
        // the first one is kept for the error message.
        if (out.packOption.empty()) out.packOption = name;
    }
    return true;
}
