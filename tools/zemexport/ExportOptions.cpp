// Reading zemexport's options and operands in one pass over the words.
#include "zemexport/ExportOptions.h"

#include "zempack/CommandWords.h"

namespace {
bool takesValue(const std::string& name) {
    return name == "-o" || name == "--output";
}
}  // namespace

// Stops at the first bad word and may leave `out` partly filled, so it is of use only after true.
// A bad option is refused even beside --help. Operands are collected without a limit; runZemexport
// checks that there is exactly one.
bool readExportWords(const std::vector<std::string>& args, ExportWords& out, std::string& error) {
    std::vector<CommandWord> words;
    if (!splitCommandWords(args, takesValue, words, error)) {
        // Keeps the first word of the splitter's message, the option's name, and words the rest
        // for a folder.
        error = error.substr(0, error.find(' ')) + " needs a folder";
        return false;
    }
    bool outGiven = false;
    for (const CommandWord& w : words) {
        if (!w.option) {
            out.operands.push_back(w.word);
            continue;
        }
        if (takesValue(w.name)) {
            if (outGiven) {
                error = "only one output folder may be given";
                return false;
            }
            outGiven = true;
            out.outDir = w.value;
            // An empty outDir means the current folder to runZemexport, so an empty value has to
            // be refused here.
            if (out.outDir.empty()) {
                error = w.name + " needs a folder";
                return false;
            }
            continue;
        }
        const std::string& name = w.name;
        bool* flag = name == "--linux"                  ? &out.linuxDownload
                     : name == "--windows"              ? &out.windowsDownload
                     : name == "--web"                  ? &out.webDownload
                     : name == "--help" || name == "-h" ? &out.help
                     : name == "--version"              ? &out.version
                                                        : nullptr;
        // These flags take no value, so --web=1 is refused like an unknown option.
        if (!flag || w.hasEquals) {
            error = "unknown option " + w.word;
            return false;
        }
        *flag = true;
    }
    return true;
}
