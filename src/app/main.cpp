// The entry point of the runtime executable.
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return runZem(std::vector<std::string>(argv + 1, argv + argc));
}
