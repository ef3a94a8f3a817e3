// The command-line rule the tools share: options anywhere before a "--", every word
// after it and every word not starting with '-' (a lone "-" included) an operand, and
// an option's value as the next word or after "=".
#pragma once

#include <string>
#include <vector>

struct CommandWord {
    bool option = false;
    std::string word;        // As given.
    std::string name;        // An option's name, before any "=".
    std::string value;       // An option's value, for one that takes a value.
    bool hasEquals = false;  // The word held an "=" (an error for an option without a value).
};

// Splits `args` into words; `takesValue` says which option names take a value. False
// with `error` set ("NAME needs a value") when such an option ends the command line.
bool splitCommandWords(const std::vector<std::string>& args,
                       bool (*takesValue)(const std::string& name), std::vector<CommandWord>& words,
                       std::string& error);
