// Runs one of the built executables (zem, zempack, zemdoc) as a separate process, the
// way a person at a terminal does, and collects its exit code and output.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ProgramResult {
    int exitCode = -1;  // 128 + the signal when it was killed by one.
    std::string out;
    std::string err;
    // The lines of stderr, without their line ends.
    std::vector<std::string> errLines() const;
};

// Runs build/<program> with `args`. `environment` changes the inherited environment:
// each pair sets a variable, or unsets it when the value is null.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, const char*>>& environment = {});
