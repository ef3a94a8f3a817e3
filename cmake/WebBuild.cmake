# The WebAssembly build of the runtime (configured with emcmake): the same core
# sources as the native build, with the browser layer under src/web/ in place of the
# SDL window, the command line and the native entry point. Its C libraries come from
# scripts/web-deps, built for WebAssembly under ZEM_WEB_DEPS.
set(ZEM_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
    "Prefix holding the WebAssembly builds of Lua 5.1, FreeType, LZO, libxmp, libsoxr, libpng and SDL")

file(GLOB_RECURSE ZEM_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER ZEM_WEB_SOURCES EXCLUDE REGEX
    ".*/src/(app/main|app/LazyLibraries|app/CommandLine[A-Za-z]*|app/RunWatchdog|framework/SdlWindow[A-Za-z]*|framework/VideoSession)\\.cpp$")

# The build's version, written as for the native build.
set(ZEM_BUILD_INFO ${CMAKE_BINARY_DIR}/generated/BuildInfoValues.cpp)
set(ZEM_BUILD_INFO_COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DOUT=${ZEM_BUILD_INFO} -DBUILD_TYPE=${CMAKE_BUILD_TYPE} -P ${CMAKE_SOURCE_DIR}/cmake/BuildInfo.cmake)
execute_process(COMMAND ${ZEM_BUILD_INFO_COMMAND})
add_custom_target(zem_build_info COMMAND ${ZEM_BUILD_INFO_COMMAND} BYPRODUCTS ${ZEM_BUILD_INFO})

add_executable(zem ${ZEM_WEB_SOURCES} ${ZEM_BUILD_INFO})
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
    ${ZEM_WEB_DEPS}/lib/liblua5.1.a
    ${ZEM_WEB_DEPS}/lib/libfreetype.a
    ${ZEM_WEB_DEPS}/lib/liblzo2.a
    ${ZEM_WEB_DEPS}/lib/libxmp.a
    ${ZEM_WEB_DEPS}/lib/libsoxr.a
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
