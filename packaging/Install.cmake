# Installing and packaging: zem, zempack and zemdoc, the docs, the packed demo game, a
# desktop entry and the icon under the standard prefix layout; `cpack -G DEB` builds a
# .deb whose runtime library dependencies dpkg-shlibdeps finds.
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

install(TARGETS zem zempack zemdoc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md docs/guide.md docs/api.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The Lua language server's definitions of the script functions, for game makers' editors.
install(FILES docs/zem.lua DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/demo/zem.dat examples/demo/zem.ini examples/demo/README.md
    examples/demo/FONT-LICENSE.md
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zem/demo)
# The desktop entry names the installed paths, so it is written with the prefix of the
# install itself (cmake --install --prefix, or the package's /usr).
install(CODE "
    set(CMAKE_INSTALL_FULL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(CMAKE_INSTALL_FULL_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
    configure_file(${CMAKE_SOURCE_DIR}/packaging/zem.desktop.in ${CMAKE_BINARY_DIR}/zem.desktop @ONLY)
")
install(FILES ${CMAKE_BINARY_DIR}/zem.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/zem.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

set(CPACK_PACKAGE_NAME zem)
set(CPACK_PACKAGE_VERSION 0.240)
set(CPACK_PACKAGE_CONTACT "ZEM maintainers <zem@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Game runtime for games made of Lua scripts and data")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
