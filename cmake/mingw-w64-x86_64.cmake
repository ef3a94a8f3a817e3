# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model,
# which C++ threads need), against the libraries that scripts/windows-deps builds:
#   cmake -S . -B BUILD -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake [-DZEM_WINDOWS_DEPS=PREFIX]
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEM_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${ZEM_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZEM_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# The prefix with the cross-built libraries (by default scripts/windows-deps's cache in
# the user's cache folder); try_compile projects are told it too.
if(NOT ZEM_WINDOWS_DEPS)
    if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
        set(ZEM_WINDOWS_DEPS "$ENV{XDG_CACHE_HOME}/zem/windows-deps/prefix")
    else()
        set(ZEM_WINDOWS_DEPS "$ENV{HOME}/.cache/zem/windows-deps/prefix")
    endif()
endif()
get_filename_component(ZEM_WINDOWS_DEPS "${ZEM_WINDOWS_DEPS}" ABSOLUTE)
set(ZEM_WINDOWS_DEPS "${ZEM_WINDOWS_DEPS}" CACHE PATH
    "Prefix holding the Windows builds of the runtime's libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZEM_WINDOWS_DEPS)

# Headers, libraries and CMake packages come from the Windows sysroot and the prefix
# only, never from the build machine; programs run during the build are the machine's.
set(CMAKE_FIND_ROOT_PATH "${ZEM_WINDOWS_DEPS}" /usr/${ZEM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's .pc files alone: the build machine's would name Linux
# libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${ZEM_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Programs built here run under wine where a test or a configure check needs them to.
find_program(ZEM_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZEM_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${ZEM_WINE}")
endif()
