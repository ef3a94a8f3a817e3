// The --version text shared by the runtime and its tools.
#include "common/BuildInfo.h"

std::string versionText(const char* tool) {
    return std::string("ZEM 0.240\n") + tool + " " + buildVersion() + " (" + buildType() +
           " build)\n";
}
