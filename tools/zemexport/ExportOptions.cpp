// Reading zemexport's options and operands in one pass over the words.
#include "zemexport/ExportOptions.h"

bool readExportWords(const std::vector<std::string>& args, ExportWords& out, std::string& error) {
    bool operandsOnly = false;
    bool outGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (operandsOnly || word.size() < 2 || word[0] != '-') {
            out.operands.push_back(word);
            continue;
        }
        if (word == "--") {
            operandsOnly = true;
            continue;
        }
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        if (name == "-o" || name == "--output") {
            if (equals != std::string::npos) {
                out.outDir = word.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                out.outDir = args[++i];
            } else {
                error = name + " needs a folder";
                return false;
            }
            if (outGiven) {
                error = "only one output folder may be given";
                return false;
            }
            outGiven = true;
            if (out.outDir.empty()) {
                error = name + " needs a folder";
                return false;
            }
            continue;
        }
        bool* flag = name == "--linux"                  ? &out.linuxDownload
                     : name == "--windows"              ? &out.windowsDownload
                     : name == "--web"                  ? &out.webDownload
                     : name == "--help" || name == "-h" ? &out.help
                     : name == "--version"              ? &out.version
                                                        : nullptr;
        if (!flag || equals != std::string::npos) {
            error = "unknown option " + word;
            return false;
        }
        *flag = true;
    }
    return true;
}
