# The Windows build (cmake/mingw-w64-x86_64.cmake): the core library and zem.exe alone,
# against the libraries of scripts/windows-deps. The tools and tests stay native; the
# Windows player is tested under wine (tests/platform/windows/).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(LUASOCKET REQUIRED IMPORTED_TARGET lua5.1-socket)
pkg_check_modules(LZO REQUIRED IMPORTED_TARGET lzo2)
pkg_check_modules(XMP REQUIRED IMPORTED_TARGET libxmp)
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Static archives: vorbisfile needs libvorbis after it, as its pkg-config file says only
# privately.
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(Threads REQUIRED)

add_library(zemcore STATIC ${ZEM_SOURCES} ${ZEM_BUILD_INFO})
add_dependencies(zemcore zem_build_info)
# As natively: the wider blit kernels file by file, chosen at start.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/raster/RasterKernelsAvx2.cpp
    PROPERTIES COMPILE_OPTIONS "-mavx2")
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/raster/RasterKernelsAvx512.cpp
    PROPERTIES COMPILE_OPTIONS "-mavx2;-mavx512f;-mavx512bw;-mavx512vl;-mprefer-vector-width=256")
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/raster/RasterKernels.cpp
    PROPERTIES COMPILE_DEFINITIONS ZEM_WIDE_KERNELS)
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
