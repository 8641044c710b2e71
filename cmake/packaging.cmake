# Release packages, `cmake --build build --target package`: a .deb of the
# Linux build (the executables in /usr/bin, their manual pages in
# /usr/share/man/man1, the README, the copyright file and the examples in
# /usr/share/doc/grelha), and a .zip of the Windows build (the .exe files,
# the README and the examples in one folder), made by the Windows build
# itself or, with GRELHA_WINDOWS, by the Linux build beside its .deb.  The
# executables are stripped.  tests/package_test.sh lists and unpacks both.
set(CPACK_PACKAGE_NAME grelha)
set(CPACK_PACKAGE_VENDOR grelha)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Linear-elastic static analysis of plane grillages")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(grelha_zip_name grelha-${PROJECT_VERSION}-windows-x86_64)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${grelha_zip_name})
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "grelha developers")
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Linear-elastic static analysis of plane grillages
 grelha analyses grids of straight bars loaded perpendicular to their plane
 (bridge decks, floor grids, foundation grids) by the direct stiffness
 method and writes a listing, side files and CSV tables; grelha-svg draws
 the grid and the forces of a run and writes its report page;
 grelha-envelope runs vehicles over a deck, combines load cases and writes
 the envelopes of the forces and reactions; grelha-deck generates the data
 file of a bridge deck from a few lines.")
  find_program(GRELHA_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(GRELHA_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  endif()
  if(GRELHA_WINDOWS)
    # CPack reads this file once for each kind of package: the .zip takes
    # its files from the Windows build's install rules.
    list(APPEND CPACK_GENERATOR ZIP)
    file(WRITE ${CMAKE_BINARY_DIR}/cpack-per-package.cmake
         "if(CPACK_GENERATOR STREQUAL \"ZIP\")\n"
         "  set(CPACK_INSTALL_CMAKE_PROJECTS \"${GRELHA_WINDOWS_DIR};grelha;ALL;/\")\n"
         "  set(CPACK_PACKAGE_FILE_NAME ${grelha_zip_name})\n"
         "endif()\n")
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack-per-package.cmake)
  endif()
  if(GRELHA_BUILD_TESTS)
    add_test(NAME packages_list_and_unpack
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package_test.sh ${CMAKE_BINARY_DIR}
                     ${CMAKE_BINARY_DIR}/package-test)
    set_tests_properties(packages_list_and_unpack PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
    if(GRELHA_WINDOWS)
      set_tests_properties(packages_list_and_unpack PROPERTIES
        ENVIRONMENT "GRELHA_WINEPREFIX=${GRELHA_WINDOWS_DIR}/wineprefix;GRELHA_ZIP=1")
    endif()
  endif()
endif()
include(CPack)
