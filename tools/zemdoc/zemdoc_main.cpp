// Writes the script function reference (docs/api.md) to stdout or to the file given.
#include <cstdio>
#include <fstream>

#include "script/ScriptFunctionDocs.h"

int main(int argc, char** argv) {
    const std::string text = apiReferenceMarkdown();
    if (argc < 2) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    std::ofstream(argv[1], std::ios::binary) << text;
    return 0;
}
