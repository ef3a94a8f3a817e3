// The archive tool's entry point: hands the arguments to runZempack.
#include <iostream>

#include "zempack/ZempackCommand.h"

int main(int argc, char** argv) {
    return runZempack(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
