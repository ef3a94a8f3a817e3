# Writes OUT, the source that names this build: the sources' `git describe` and the
# build type. Run at configure time and again at every build; the file is rewritten only
# when its text changes, so an unchanged tree rebuilds nothing.
execute_process(
    COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --tags
    OUTPUT_VARIABLE describe
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR describe STREQUAL "")
    set(describe "unknown")
endif()
if(BUILD_TYPE STREQUAL "")
    set(BUILD_TYPE "unspecified")
endif()
set(text "// Generated at build time: which sources and which build this is.
#include \"common/BuildInfo.h\"

const char* buildVersion() { return \"${describe}\"; }
const char* buildType() { return \"${BUILD_TYPE}\"; }
")
set(old "")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUT}" "${text}")
endif()
