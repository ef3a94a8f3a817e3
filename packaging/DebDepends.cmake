# Read by cpack for each generator: for the .deb, the Depends field from dpkg-shlibdeps
# over the installed programs and the stand-in for the libraries the runtime loads on
# first use. ZEM_DEB_BINARIES comes from the build; the work is done in the package's
# output folder (cpack -B), so the build folder is only read.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(ZEM_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT ZEM_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing (Debian's dpkg-dev, which scripts/setup installs)")
endif()
# dpkg-shlibdeps reads debian/control of the folder it runs in; an empty one will do.
set(ZEM_DEB_WORK_DIR ${CPACK_PACKAGE_DIRECTORY}/deb-depends)
file(MAKE_DIRECTORY ${ZEM_DEB_WORK_DIR}/debian)
file(WRITE ${ZEM_DEB_WORK_DIR}/debian/control "")
set(arguments -O)
foreach(binary ${ZEM_DEB_BINARIES})
    list(APPEND arguments -e${binary})
endforeach()
execute_process(COMMAND ${ZEM_DPKG_SHLIBDEPS} ${arguments}
    WORKING_DIRECTORY ${ZEM_DEB_WORK_DIR}
    OUTPUT_VARIABLE found ERROR_VARIABLE report RESULT_VARIABLE failed)
if(failed OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no dependencies:\n${report}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
