// Splitting a tool's command line into operands and options in one pass.
#include "zempack/CommandWords.h"

// One pass that appends to `words` in the order given, without clearing it first; a bare "--"
// switches the rest to operands and is not stored itself.
bool splitCommandWords(const std::vector<std::string>& args,
                       bool (*takesValue)(const std::string& name), std::vector<CommandWord>& words,
                       std::string& error) {
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        CommandWord w;
        w.word = args[i];
        if (operandsOnly || w.word.size() < 2 || w.word[0] != '-') {
            words.push_back(std::move(w));
            continue;
        }
        if (w.word == "--") {
            operandsOnly = true;
            continue;
        }
        w.option = true;
        const size_t equals = w.word.find('=');
        // Without an "=" the length is npos, so the whole word is the name; "--key=" gives "--key"
        // and an empty value.
        w.name = w.word.substr(0, equals);
        w.hasEquals = equals != std::string::npos;
        if (takesValue(w.name)) {
            if (w.hasEquals) {
                w.value = w.word.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // Stepping `i` keeps the value from being split again, even when it begins with
                // '-'.
                w.value = args[++i];
            } else {
                error = w.name + " needs a value";
                return false;
            }
        }
        words.push_back(std::move(w));
    }
    return true;
}
