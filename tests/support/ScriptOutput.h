// The line filter the script tests share: what a test game wrote with addconsole("T:..."),
// in order, prefix kept.
#pragma once

#include <string>
#include <vector>

#include "support/TestGame.h"

// The lines a script wrote with addconsole("T:...").
inline std::vector<std::string> outputs(const RunResult& r) {
    return r.startingWith("T:");
}
