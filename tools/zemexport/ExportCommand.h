// The zemexport command: a game folder made into downloads for players, from the
// prebuilt players of a players folder. Exit codes: 0 done, 1 failure (one line on
// `err`), 2 usage or a download asked for whose player is missing.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// `args` are the words after the program name; `players` is the players folder.
int runZemexport(const std::vector<std::string>& args, const std::string& players,
                 std::ostream& out, std::ostream& err);
