# The WebAssembly build of the runtime (configured with emcmake): the shared folders of
# src/ as the native build compiles them, with the browser layer (src/platform/web/) in
# place of the SDL and headless windows, the command line and the native entry point
# (cmake/Sources.cmake). Its C libraries come from scripts/web-deps, built for
# WebAssembly under ZEM_WEB_DEPS.
set(ZEM_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
    "Prefix holding the WebAssembly builds of Lua 5.1, FreeType, LZO, libxmp, libsoxr, libpng, SDL and the sound file readers")

add_executable(zem ${ZEM_SOURCES} ${ZEM_BUILD_INFO})
add_dependencies(zem zem_build_info)
set_target_properties(zem PROPERTIES SUFFIX ".js")
target_include_directories(zem PRIVATE
    ${CMAKE_SOURCE_DIR}/src
    ${ZEM_WEB_DEPS}/include
    ${ZEM_WEB_DEPS}/include/lua5.1
    ${ZEM_WEB_DEPS}/include/freetype2
    ${ZEM_WEB_DEPS}/include/SDL2)
# SSE2 fast paths compile to WebAssembly SIMD through emscripten's SSE headers.
# C++ exceptions (the out-of-memory guards) use WebAssembly's own exception handling:
# calls inside a try block stay direct calls instead of going out through JavaScript.
# Bulk memory makes large copies and fills single WebAssembly instructions; without it
# each one goes out to JavaScript.
target_compile_options(zem PRIVATE -msimd128 -msse2 -mbulk-memory -fwasm-exceptions)
# libxmp's header includes emscripten.h inside its extern "C" block, which C++ refuses;
# included first, the header's guard keeps it out of there.
target_compile_options(zem PRIVATE "SHELL:-include emscripten.h")
target_link_libraries(zem PRIVATE
    zemflags
    ${ZEM_WEB_DEPS}/lib/liblua5.1.a
    ${ZEM_WEB_DEPS}/lib/libfreetype.a
    ${ZEM_WEB_DEPS}/lib/liblzo2.a
    ${ZEM_WEB_DEPS}/lib/libxmp.a
    ${ZEM_WEB_DEPS}/lib/libsoxr.a
    ${ZEM_WEB_DEPS}/lib/libsndfile.a
    ${ZEM_WEB_DEPS}/lib/libvorbisfile.a
    ${ZEM_WEB_DEPS}/lib/libvorbisenc.a
    ${ZEM_WEB_DEPS}/lib/libvorbis.a
    ${ZEM_WEB_DEPS}/lib/libFLAC.a
    ${ZEM_WEB_DEPS}/lib/libopus.a
    ${ZEM_WEB_DEPS}/lib/libogg.a
    ${ZEM_WEB_DEPS}/lib/libmpg123.a
    ${ZEM_WEB_DEPS}/lib/libpng16.a
    ${ZEM_WEB_DEPS}/lib/libz.a
    ${ZEM_WEB_DEPS}/lib/libSDL2.a)
target_link_options(zem PRIVATE
    -fwasm-exceptions
    -mbulk-memory
    -sALLOW_MEMORY_GROWTH=1
    -sMODULARIZE=1
    -sEXPORT_NAME=createZem
    -sEXIT_RUNTIME=0
    -sINVOKE_RUN=0
    -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','HEAPU8']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
