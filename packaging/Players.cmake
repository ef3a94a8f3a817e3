# The prebuilt players zemexport assembles downloads from, in players/ of the build
# folder (installed as share/zem/players/): linux-x86_64/, the runtime with the libraries
# a minimal system lacks; windows-x86_64/, zem.exe and its DLLs when the Windows build
# (ZEM_WINDOWS_PLAYER_DIR, default build-windows/runtime of the source tree) is there;
# and web/, the page and the WebAssembly runtime when the web build (ZEM_WEB_PLAYER_DIR,
# default build-web/wasm) is there.
set(ZEM_PLAYERS_DIR ${CMAKE_BINARY_DIR}/players)
set(ZEM_WEB_PLAYER_DIR ${CMAKE_SOURCE_DIR}/build-web/wasm CACHE PATH
    "The web build whose zem.js and zem.wasm the web player takes")
set(ZEM_WINDOWS_PLAYER_DIR ${CMAKE_SOURCE_DIR}/build-windows/runtime CACHE PATH
    "The Windows build whose zem.exe the Windows player takes")
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(windowsDepsDefault $ENV{XDG_CACHE_HOME}/zem/windows-deps)
else()
    set(windowsDepsDefault $ENV{HOME}/.cache/zem/windows-deps)
endif()
set(ZEM_WINDOWS_DEPS_DIR ${windowsDepsDefault} CACHE PATH
    "The scripts/windows-deps cache whose DLLs and licences the Windows player takes")

# The SDL2 that opens display and sound libraries only when a driver starts
# (packaging/linux_sdl.sh); without it the player carries this machine's SDL2 and every
# library that one needs at start.
set(ZEM_LINUX_SDL_DIR ${CMAKE_SOURCE_DIR}/build-linux/sdl CACHE PATH
    "The SDL2 build the Linux player takes its libSDL2-2.0.so.0 from")

set(ZEM_PLAYER_OUTPUTS "")
if(ZEM_LAZY_LIBRARIES)
    string(REGEX MATCHALL ":[^,]+" playerSonames "${ZEM_LAZY_LIBRARIES}")
    list(TRANSFORM playerSonames REPLACE "^:" "")
    set(playerSdl ${ZEM_LINUX_SDL_DIR}/libSDL2-2.0.so.0)
    if(EXISTS ${playerSdl})
        list(PREPEND playerSonames ${playerSdl})
    else()
        message(STATUS "The Linux player carries this machine's SDL2 and all it loads; "
            "packaging/linux_sdl.sh builds the one that keeps the download small")
        set(playerSdl "")
    endif()
    # The Lua interpreter and its socket library are linked in: their licences go along.
    set(playerStatic "")
    foreach(archive ${LUA_STATIC_LIB} ${LUASOCKET_STATIC_LIB})
        if(archive)
            list(APPEND playerStatic ${archive})
        endif()
    endforeach()
    add_custom_command(OUTPUT ${ZEM_PLAYERS_DIR}/linux-x86_64/lib/zem
        COMMAND ${CMAKE_SOURCE_DIR}/packaging/linux_player.sh ${ZEM_PLAYERS_DIR}/linux-x86_64
            $<TARGET_FILE:zem> ${CMAKE_BINARY_DIR}/zem.png ${playerSonames} ${playerStatic}
        DEPENDS zem ${CMAKE_BINARY_DIR}/zem.png ${CMAKE_SOURCE_DIR}/packaging/linux_player.sh
            ${playerSdl}
        VERBATIM)
    list(APPEND ZEM_PLAYER_OUTPUTS ${ZEM_PLAYERS_DIR}/linux-x86_64/lib/zem)
endif()

if(EXISTS ${ZEM_WEB_PLAYER_DIR}/zem.js AND EXISTS ${ZEM_WEB_PLAYER_DIR}/zem.wasm)
    # The web build's libraries come from the source packages that scripts/web-deps
    # unpacked beside it, each with its licence.
    set(webSources ${ZEM_WEB_PLAYER_DIR}/../deps/src)
    set(webFiles ${ZEM_WEB_PLAYER_DIR}/zem.js ${ZEM_WEB_PLAYER_DIR}/zem.wasm
        ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/zem-page.js)
    add_custom_command(OUTPUT ${ZEM_PLAYERS_DIR}/web/zem.wasm
        COMMAND ${CMAKE_SOURCE_DIR}/packaging/web_player.sh ${ZEM_PLAYERS_DIR}/web
            ${ZEM_WEB_PLAYER_DIR} ${CMAKE_SOURCE_DIR}/web ${webSources}
        DEPENDS ${webFiles} ${CMAKE_SOURCE_DIR}/packaging/web_player.sh VERBATIM)
    list(APPEND ZEM_PLAYER_OUTPUTS ${ZEM_PLAYERS_DIR}/web/zem.wasm)
endif()
if(EXISTS ${ZEM_WINDOWS_PLAYER_DIR}/zem.exe)
    add_custom_command(OUTPUT ${ZEM_PLAYERS_DIR}/windows-x86_64/zem.exe
        COMMAND ${CMAKE_SOURCE_DIR}/packaging/windows_player.sh ${ZEM_PLAYERS_DIR}/windows-x86_64
            ${ZEM_WINDOWS_PLAYER_DIR}/zem.exe ${ZEM_WINDOWS_DEPS_DIR}
        DEPENDS ${ZEM_WINDOWS_PLAYER_DIR}/zem.exe ${CMAKE_SOURCE_DIR}/packaging/windows_player.sh
        VERBATIM)
    list(APPEND ZEM_PLAYER_OUTPUTS ${ZEM_PLAYERS_DIR}/windows-x86_64/zem.exe)
endif()
add_custom_target(zem_players ALL DEPENDS ${ZEM_PLAYER_OUTPUTS})
