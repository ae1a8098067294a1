# Cross-builds the engine, cuewright-cli and their tests for 64-bit Windows
# with Debian's mingw-w64 compilers, the -posix ones, whose thread model
# std::thread and std::mutex need. Programs are linked statically, so they
# run without the compilers' DLLs. Tests run under Wine (wine64 lives outside
# the PATH on Debian).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(CUEWRIGHT_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine)
if(CUEWRIGHT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CUEWRIGHT_WINE})
endif()
