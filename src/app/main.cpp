// The entry point of the runtime executable. On Windows the arguments come as UTF-8 from
// the wide command line, once the process is set up (platform/windows/WindowsStart.h).
#include <string>
#include <vector>

#include "app/CommandLine.h"

#ifdef _WIN32
#include "platform/windows/WindowsStart.h"

int main() {
    return runZem(startWindowsProcess());
}
#else
int main(int argc, char** argv) {
    return runZem(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
