# -DGRELHA_WINDOWS=ON in the Linux build: the Windows executables beside
# the Linux ones, the same sources cross-compiled with MinGW-w64
# (mingw-w64-x86_64.cmake) in build/windows, with this build's type and
# options.  Tests: the Windows unit tests under Wine, and every example and
# whole-run fixture run by both builds with each output compared byte for
# byte (tests/windows/compare.sh); the lock between processes, a killed
# run and Ctrl+C under Wine (tests/windows/lock_and_interrupt.sh); names
# in either letter case (tests/windows/letter_case.sh).  The Windows .zip joins the packages
# (packaging.cmake).
find_program(GRELHA_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT GRELHA_MINGW_CXX)
  message(FATAL_ERROR "GRELHA_WINDOWS needs MinGW-w64 (apt-get install g++-mingw-w64-x86-64-posix)")
endif()

set(GRELHA_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)
include(ExternalProject)
ExternalProject_Add(grelha_windows
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${GRELHA_WINDOWS_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/windows-project
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DGRELHA_BUILD_TESTS=${GRELHA_BUILD_TESTS}
             -DGRELHA_WERROR=${GRELHA_WERROR}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

if(GRELHA_BUILD_TESTS)
  # Both test runs share one Wine prefix, made once (about ten seconds).
  set(wine_prefix ${GRELHA_WINDOWS_DIR}/wineprefix)
  add_test(NAME windows_unit_tests
           COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${GRELHA_WINDOWS_DIR} --output-on-failure)
  add_test(NAME windows_outputs_match_linux
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/compare.sh $<TARGET_FILE_DIR:grelha>
                   ${GRELHA_WINDOWS_DIR} ${CMAKE_BINARY_DIR}/windows-compare)
  add_test(NAME windows_lock_and_interrupt
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/lock_and_interrupt.sh
                   ${GRELHA_WINDOWS_DIR} ${CMAKE_BINARY_DIR}/windows-lock)
  add_test(NAME windows_letter_case
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/letter_case.sh
                   ${GRELHA_WINDOWS_DIR} ${CMAKE_BINARY_DIR}/windows-letter-case)
  set_tests_properties(windows_outputs_match_linux windows_lock_and_interrupt windows_letter_case
                       PROPERTIES
    SKIP_RETURN_CODE 77 ENVIRONMENT GRELHA_WINEPREFIX=${wine_prefix} TIMEOUT 900)
  # A skipped Windows test counts as passed in the inner run; the outer one
  # is skipped when Wine cannot run there at all.
  set_tests_properties(windows_unit_tests PROPERTIES
    SKIP_REGULAR_EXPRESSION "The following tests did not run" TIMEOUT 900)
endif()
