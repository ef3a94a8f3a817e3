# Installing and packaging: zem, zempack, zemdoc and zemexport with its players, the
# docs, the packed demo game, a desktop entry and the icon under the standard prefix
# layout; `cpack -G DEB` builds a .deb that depends on every library the programs load,
# at start or on first use.
include(GNUInstallDirs)

# The icon is the window's own, drawn by the same code.
add_executable(zemicon tools/zemicon/zemicon_main.cpp)
target_link_libraries(zemicon PRIVATE zemcore)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zem.png
    COMMAND zemicon ${CMAKE_BINARY_DIR}/zem.png 64
    DEPENDS zemicon VERBATIM)

# The demo is packed as scripts/play packs it, by the game rule of `zempack --game`.
# The tool's report is shown only when packing fails, so the build stays quiet.
file(GLOB ZEM_DEMO_PATHS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/demo/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/demo/zem.dat
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/demo
    COMMAND sh -c "out=$(\"$0\" create \"$@\" 2>&1) || { echo \"$out\" >&2; exit 1; }"
        $<TARGET_FILE:zempack> ${CMAKE_BINARY_DIR}/demo/zem.dat
        --game ${CMAKE_SOURCE_DIR}/examples/demo
    DEPENDS zempack ${ZEM_DEMO_PATHS} VERBATIM)
add_custom_target(zem_install_files ALL
    DEPENDS ${CMAKE_BINARY_DIR}/zem.png ${CMAKE_BINARY_DIR}/demo/zem.dat)

install(TARGETS zem zempack zemdoc zemexport RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The prebuilt players of zemexport (Players.cmake), where the installed tool looks.
install(DIRECTORY ${CMAKE_BINARY_DIR}/players/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zem/players
    USE_SOURCE_PERMISSIONS OPTIONAL)
# The docs keep the checkout's layout, so their relative links work in both places;
# examples/demo there is a link to the installed demo, notes and all.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# docs/zem.lua: the Lua language server's definitions of the script functions, for
# game makers' editors.
install(FILES docs/guide.md docs/api.md docs/web.md docs/key-colour.png docs/zem.lua
    DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
file(RELATIVE_PATH ZEM_DOC_DEMO /${CMAKE_INSTALL_DOCDIR}/examples /${CMAKE_INSTALL_DATADIR}/zem/demo)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/doc-links)
file(CREATE_LINK ${ZEM_DOC_DEMO} ${CMAKE_BINARY_DIR}/doc-links/demo SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/doc-links/demo DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${CMAKE_BINARY_DIR}/demo/zem.dat examples/demo/zem.ini examples/demo/README.md
    examples/demo/FONT-LICENSE.md
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zem/demo)
# The desktop entry names the installed paths, so it is written with the prefix of the
# install itself (cmake --install --prefix, or the package's /usr), in a folder of that
# prefix's own: two installs at once (a test's and cpack's) never write each other's.
install(CODE "
    set(CMAKE_INSTALL_FULL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(CMAKE_INSTALL_FULL_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
    string(MD5 prefixKey \"\${CMAKE_INSTALL_PREFIX}\")
    set(entry ${CMAKE_BINARY_DIR}/desktop-entry/\${prefixKey}/zem.desktop)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/zem.desktop.in \${entry} @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
        TYPE FILE FILES \${entry})
")
install(FILES ${CMAKE_BINARY_DIR}/zem.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

set(CPACK_PACKAGE_NAME zem)
set(CPACK_PACKAGE_VERSION 0.240)
set(CPACK_PACKAGE_CONTACT "ZEM maintainers <zem@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Game runtime for games made of Lua scripts and data")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The runtime loads some libraries only on their first call (see LazyLibraryStubs), so
# they are not among its needed libraries. A program that calls what it calls from
# them, linked against them, stands in for it when the dependencies are worked out.
set(ZEM_DEB_BINARIES $<TARGET_FILE:zem> $<TARGET_FILE:zempack> $<TARGET_FILE:zemdoc>
    $<TARGET_FILE:zemexport>)
set(ZEM_LAZY_SONAMES "")
if(ZEM_LAZY_PROBE)
    string(REGEX MATCHALL ":[^,]+" ZEM_LAZY_SONAMES "${ZEM_LAZY_LIBRARIES}")
    list(TRANSFORM ZEM_LAZY_SONAMES REPLACE "^:" "")
    add_executable(zem_lazy_uses ${ZEM_LAZY_PROBE})
    list(TRANSFORM ZEM_LAZY_SONAMES PREPEND "-l:" OUTPUT_VARIABLE links)
    target_link_libraries(zem_lazy_uses PRIVATE ${links})
    list(APPEND ZEM_DEB_BINARIES $<TARGET_FILE:zem_lazy_uses>)
endif()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/CPackDebDepends.cmake CONTENT
    "set(ZEM_DEB_BINARIES \"${ZEM_DEB_BINARIES}\")
include(\"${CMAKE_SOURCE_DIR}/packaging/DebDepends.cmake\")
")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackDebDepends.cmake)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
include(CPack)
