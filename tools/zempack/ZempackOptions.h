// The command line of zempack read as Unix tools read theirs: options anywhere before
// a "--" (each value as the next word or after "="), every other word an operand.
#pragma once

#include <string>
#include <vector>

#include "zempack/PackInputs.h"

struct ZempackWords {
    std::vector<std::string> operands;  // The command first.
    PackOptions pack;
    std::string gameFolder;  // --game DIR: a game's source folder, by the game rule.
    std::string packOption;  // The first option given that only `create` takes.
    bool help = false;
    bool version = false;
};

// False with `error` set (one line, without the tool's name) for an unknown option, an
// option without its value, or a bad value.
bool readZempackWords(const std::vector<std::string>& args, ZempackWords& out, std::string& error);
