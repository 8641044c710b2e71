# GoogleTest for the Windows build: Debian ships no MinGW build of it, but
# its sources (package googletest, a dependency of libgtest-dev), which are
# compiled here with the cross compiler.  Its own warnings are not this
# project's.
set(GRELHA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${GRELHA_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${GRELHA_GOOGLETEST_SOURCE} "
                      "(apt-get install googletest, or -DGRELHA_BUILD_TESTS=OFF)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GRELHA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(target gtest gtest_main)
  target_compile_options(${target} PRIVATE -w)
endforeach()
add_library(GTest::gtest ALIAS gtest)
add_library(GTest::gtest_main ALIAS gtest_main)
