# The runtime's sources, listed once for every build: the folders of src/ that every
# platform compiles, then the folders of the platform being built (the browser's page
# layer, or the POSIX or Windows services, the SDL and headless windows and the command
# line). The order of the folders is kept by tests/layout/FolderLayers.cpp.
set(ZEM_SHARED_FOLDERS common raster binding storage graphics audio text grid input script game)
if(EMSCRIPTEN)
    set(ZEM_PLATFORM_FOLDERS platform/web)
elseif(WIN32)
    set(ZEM_PLATFORM_FOLDERS platform/windows platform/sdl platform/headless app)
else()
    set(ZEM_PLATFORM_FOLDERS platform/posix platform/sdl platform/headless app)
endif()
set(ZEM_SOURCES "")
foreach(folder IN LISTS ZEM_SHARED_FOLDERS ZEM_PLATFORM_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND ZEM_SOURCES ${folder_sources})
endforeach()
# A shared file that needs the system's own calls comes as twins, NamePosix.cpp and
# NameWindows.cpp: the build keeps the one for the system it builds for.
if(WIN32)
    list(FILTER ZEM_SOURCES EXCLUDE REGEX "/src/[^/]+/[^/]+Posix\\.cpp$")
else()
    list(FILTER ZEM_SOURCES EXCLUDE REGEX "/src/[^/]+/[^/]+Windows\\.cpp$")
endif()
# The native executable's entry point and its library loader belong to it alone, not to
# the core library that the tests and tools link.
set(ZEM_NATIVE_ENTRY_SOURCES
    ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/src/app/LazyLibraries.cpp)
list(REMOVE_ITEM ZEM_SOURCES ${ZEM_NATIVE_ENTRY_SOURCES})
# What only Linux has: ALSA's complaints to quiet and the sanitizer's leak list.
if(WIN32)
    list(REMOVE_ITEM ZEM_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/sdl/AlsaQuiet.cpp
        ${CMAKE_SOURCE_DIR}/src/platform/sdl/LeakSuppressions.cpp)
endif()

# The build's version (git describe) is written at configure time and checked again at
# every build.
set(ZEM_BUILD_INFO ${CMAKE_BINARY_DIR}/generated/BuildInfoValues.cpp)
set(ZEM_BUILD_INFO_COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DOUT=${ZEM_BUILD_INFO} -DBUILD_TYPE=${CMAKE_BUILD_TYPE} -P ${CMAKE_SOURCE_DIR}/cmake/BuildInfo.cmake)
execute_process(COMMAND ${ZEM_BUILD_INFO_COMMAND})
add_custom_target(zem_build_info COMMAND ${ZEM_BUILD_INFO_COMMAND} BYPRODUCTS ${ZEM_BUILD_INFO})
