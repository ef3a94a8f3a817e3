// Writes the script function reference (docs/api.md), or with --lua the definitions
// file for the Lua language server (docs/zem.lua), to stdout or to the file given.
#include <cstdio>
#include <string>

#include "common/BuildInfo.h"
#include "common/FileReplace.h"
#include "script/ScriptFunctionDocs.h"

namespace {
const char* const kUsage =
    "usage: zemdoc [--lua] [--] [OUT]\n"
    "       zemdoc --help | --version\n";

int badCommandLine(const std::string& why) {
    std::fprintf(stderr, "zemdoc: %s\n%s", why.c_str(), kUsage);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string outPath;
    bool operandsOnly = false;  // After "--" every word is OUT.md, whatever it starts with.
    bool lua = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool option = !operandsOnly && a.size() > 1 && a[0] == '-';
        if (option && a == "--") {
            operandsOnly = true;
            continue;
        }
        if (option && (a == "--help" || a == "-h")) {
            std::printf("%s", kUsage);
            return 0;
        }
        if (option && a == "--version") {
            std::printf("%s", versionText("zemdoc").c_str());
            return 0;
        }
        if (option && a == "--lua") {
            lua = true;
            continue;
        }
        if (option) return badCommandLine("unknown option " + a);
        if (!outPath.empty()) return badCommandLine("only one OUT may be given");
        outPath = a;
    }
    const std::string text = lua ? luaDefinitionsFile() : apiReferenceMarkdown();
    if (outPath.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (!replaceFile(outPath, text)) {
        std::fprintf(stderr, "zemdoc: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}
