// Which build this is, for every tool's --version: the runtime's own name and version,
// then the tool with the sources' `git describe` and the build type.
#pragma once

#include <string>

// Filled in at build time.
const char* buildVersion();
const char* buildType();

// "ZEM 0.240\n<tool> <describe> (<type> build)\n".
std::string versionText(const char* tool);
