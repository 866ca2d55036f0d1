# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the posix thread model, for
# std::thread and std::mutex), linking statically so that no mingw runtime DLL has to travel
# with the program. Tests and try_run go through cmake/wine-run.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(sw2_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${sw2_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${sw2_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${sw2_mingw}-windres)

# Libraries and packages of the target only; programs (the compilers' helpers) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${sw2_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Windows programs of this build run under Wine, in a prefix of their own inside the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine)
