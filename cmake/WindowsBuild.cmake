# The Windows build (cmake/mingw-w64-x86_64.cmake): the core library and zem.exe alone,
# against the libraries of scripts/windows-deps. The tools and tests stay native; the
# Windows player is tested under wine (tests/platform/windows/).
include(cmake/WindowsLibraries.cmake)
find_package(Threads REQUIRED)

add_library(zemcore STATIC ${ZEM_SOURCES} ${ZEM_BUILD_INFO})
add_dependencies(zemcore zem_build_info)
target_include_directories(zemcore PUBLIC ${CMAKE_SOURCE_DIR}/src)
# No min and max macros from windows.h in the way of std::min and std::max.
target_compile_definitions(zemcore PUBLIC NOMINMAX)
# Each function in a section of its own, so that the linker drops what nothing calls.
target_compile_options(zemcore PUBLIC -ffunction-sections)
# The socket cores call Lua, so they come first; FreeType's static archive needs zlib.
target_link_libraries(zemcore PUBLIC
    zemflags PkgConfig::LUASOCKET PkgConfig::LUA SDL2::SDL2-static Freetype::Freetype
    PkgConfig::XMP PkgConfig::LZO PNG::PNG ZLIB::ZLIB PkgConfig::SOXR PkgConfig::SNDFILE
    PkgConfig::VORBIS Threads::Threads shell32 winmm)

# A window program (no console opens on a double-click) that still writes to the console
# it was started from. The compiler's C++ runtime and thread library are linked in, so
# only the libraries' own DLLs lie beside it.
# Lua's math.random draws on rand(), which is Linux's own sequence here too (the file the
# browser build uses), with Linux's RAND_MAX in the Lua library (scripts/windows-deps).
add_executable(zem WIN32 ${CMAKE_SOURCE_DIR}/src/app/main.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/web/NativeRand.cpp)
target_link_libraries(zem PRIVATE zemcore)
target_link_options(zem PRIVATE -static -Wl,--gc-sections)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_link_options(zem PRIVATE -s)
endif()
# The LGPL libraries are DLLs (a player may swap them): copied beside the program, so that
# it runs from the build folder as it does from a download.
set(ZEM_WINDOWS_DLLS libxmp.dll libsoxr.dll libsndfile-1.dll)
list(TRANSFORM ZEM_WINDOWS_DLLS PREPEND ${ZEM_WINDOWS_DEPS}/bin/)
add_custom_command(TARGET zem POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZEM_WINDOWS_DLLS} $<TARGET_FILE_DIR:zem>
    VERBATIM)

# The process start checked under wine by the Windows test (tests/platform/windows/).
add_executable(zem_process_probe ${CMAKE_SOURCE_DIR}/tests/platform/windows/probe/process_probe.cpp)
target_link_libraries(zem_process_probe PRIVATE zemcore)
target_link_options(zem_process_probe PRIVATE -static -Wl,--gc-sections -s)
