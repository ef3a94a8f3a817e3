# The Windows builds of the runtime's libraries, found in the prefix that
# scripts/windows-deps fills (cmake/mingw-w64-x86_64.cmake points every search there):
# through pkg-config, CMake's modules and SDL's own package. Included by the Windows
# build of the runtime and by tools/windows-smoke.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(LUASOCKET REQUIRED IMPORTED_TARGET lua5.1-socket)
pkg_check_modules(LZO REQUIRED IMPORTED_TARGET lzo2)
pkg_check_modules(XMP REQUIRED IMPORTED_TARGET libxmp)
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Static archives: vorbisfile needs libvorbis after it, which its pkg-config file names
# only privately.
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
