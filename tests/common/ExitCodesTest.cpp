// The exit-code table against the README's: the same codes in the same order, each with
// the same words, so that what users read is what the runtime does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ExitCodes.h"

namespace {
// The rows "| CODE | WHEN |" of the README's table whose header is "| code | when |".
std::vector<std::string> readmeRows() {
    std::ifstream in(ZEM_SOURCE_DIR "/README.md");
    std::vector<std::string> rows;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "| code | when |") {
            inTable = true;
        } else if (inTable && line.rfind("|---", 0) == 0) {
            continue;
        } else if (inTable && line.rfind("| ", 0) == 0) {
            rows.push_back(line);
        } else if (inTable) {
            break;
        }
    }
    return rows;
}
}  // namespace

TEST(ExitCodes, TheReadmeTableIsTheRuntimesTable) {
    std::vector<std::string> expected;
    for (const ExitCodeRow& row : exitCodeTable())
        expected.push_back("| " + std::to_string(exitStatus(row.code)) + " | " + row.when + " |");
    EXPECT_EQ(readmeRows(), expected);
    int previous = -1;
    for (const ExitCodeRow& row : exitCodeTable()) {
        EXPECT_GT(exitStatus(row.code), previous) << "codes in rising order";
        previous = exitStatus(row.code);
    }
}
