// The command line of zemexport read as the other tools read theirs: options anywhere
// before a "--" (a value as the next word or after "="), every other word an operand.
#pragma once

#include <string>
#include <vector>

struct ExportWords {
    std::vector<std::string> operands;  // The game folder.
    bool linuxDownload = false;
    bool windowsDownload = false;
    bool webDownload = false;
    std::string outDir;  // -o / --output; empty: the current folder.
    bool help = false;
    bool version = false;
};

// False with `error` set (one line, without the tool's name) for an unknown option, an
// option without its value, or a second output folder.
bool readExportWords(const std::vector<std::string>& args, ExportWords& out, std::string& error);
