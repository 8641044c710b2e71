# Cross-compiling for 64-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix: the POSIX thread model, so that std::thread
# works), every executable linked statically so that it needs no DLL beyond
# those of Windows itself:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GRELHA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GRELHA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GRELHA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GRELHA_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GRELHA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread inside each .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The tests of this build run under Wine, with a prefix in the build tree
# (they are skipped where there is no Wine).
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine_run.sh ${CMAKE_BINARY_DIR}/wineprefix)
