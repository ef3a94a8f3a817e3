# The flags every target of the project builds with, carried by one interface target
# (zemflags) that the core library passes on to everything linking it: the warnings, and
# the sanitizer or fuzzing instrumentation that the options ask for; and the flags of
# the few files built for wider processors.
add_library(zemflags INTERFACE)
target_compile_options(zemflags INTERFACE -Wall -Wextra)
if(ZEM_SANITIZE)
    target_compile_options(zemflags INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(zemflags INTERFACE -fsanitize=address,undefined)
    # The leak checker's list of system libraries' own leaks
    # (src/platform/sdl/LeakSuppressions.cpp), taken from the core library into every
    # executable.
    if(NOT EMSCRIPTEN)
        target_link_options(zemflags INTERFACE -Wl,--undefined=__lsan_default_suppressions)
    endif()
endif()
if(ZEM_TSAN)
    target_compile_options(zemflags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(zemflags INTERFACE -fsanitize=thread)
endif()
# The fuzzing build (clang only) instruments everything for coverage, address and
# undefined-behaviour checks; the harnesses under fuzz/ add libFuzzer's entry.
if(ZEM_FUZZ)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(zemflags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
            -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
        target_link_options(zemflags INTERFACE -fsanitize=address,undefined)
    else()
        message(WARNING "ZEM_FUZZ needs clang (CXX=clang++); the fuzz harnesses are not built")
    endif()
endif()

# The wider blit kernels are compiled for their processors file by file; the rest of
# the build stays on the baseline, and the kernel table picks what runs at start.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64|i.86")
    # The kernels' inner loops are a few instructions long, and their speed moved by
    # several per cent with where the linker happened to place them after unrelated
    # changes; starting each wide kernel on a cache line keeps it steady. (The SSE2 file
    # measured no better for it and keeps the default.)
    set(kernel_alignment "-falign-functions=64")
    set_source_files_properties(${CMAKE_SOURCE_DIR}/src/raster/RasterKernelsAvx2.cpp
        PROPERTIES COMPILE_OPTIONS "-mavx2;${kernel_alignment}")
    set_source_files_properties(${CMAKE_SOURCE_DIR}/src/raster/PresentKernelsAvx2.cpp
        PROPERTIES COMPILE_OPTIONS "-mavx2")
    set_source_files_properties(${CMAKE_SOURCE_DIR}/src/raster/RasterKernelsAvx512.cpp
        PROPERTIES COMPILE_OPTIONS
        "-mavx2;-mavx512f;-mavx512bw;-mavx512vl;-mprefer-vector-width=256;${kernel_alignment}")
    set_source_files_properties(${CMAKE_SOURCE_DIR}/src/raster/RasterKernels.cpp
        ${CMAKE_SOURCE_DIR}/src/raster/PresentKernels.cpp
        PROPERTIES COMPILE_DEFINITIONS ZEM_WIDE_KERNELS)
endif()
