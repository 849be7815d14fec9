# Cross-builds Tallix for 64-bit Windows with Debian's MinGW-w64 (posix threads), and runs the
# built programs (the tests, their discovery, tallix-cli) under Wine.
#
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DTALLIX_GUI=OFF -DTALLIX_GTEST_SOURCE_DIR=/usr/src/googletest
#
# as scripts/test-windows does. The window needs a Qt 6 built for Windows in CMAKE_PREFIX_PATH;
# without one, TALLIX_GUI=OFF builds the core, tallix-cli.exe and the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TALLIX_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${TALLIX_MINGW_PREFIX}-gcc-posix ${TALLIX_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${TALLIX_MINGW_PREFIX}-g++-posix ${TALLIX_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TALLIX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TALLIX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread linked in, so that each .exe runs on its own: under Wine
# and on a Windows machine that has no MinGW installed.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(TALLIX_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(TALLIX_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TALLIX_WINE})
endif()
