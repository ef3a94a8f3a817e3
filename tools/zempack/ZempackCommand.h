// The archive tool's commands: create, list and extract. Exit codes: 0 done, 1 failure
// (one line on `err`), 2 usage.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// `args` are the words after the program name.
int runZempack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
