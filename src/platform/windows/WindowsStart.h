// What the Windows runtime does before anything else: DLLs are searched for only in the
// executable's folder and the system's, the console it was started from (if any) takes
// its output, and its arguments are read as UTF-8.
#pragma once

#include <string>
#include <vector>

// Sets the process up and returns its arguments without the program's name.
std::vector<std::string> startWindowsProcess();
