# Cross-compiling for 64-bit Windows with Debian's mingw-w64, the
# POSIX-threads variant (std::thread for the solver's workers).
#   cmake -S . -B build-windows/cross -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The tests run under Wine.
find_program(VORENDAL_WINE NAMES wine64 wine)
if(VORENDAL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VORENDAL_WINE})
elseif(VORENDAL_TESTS)
  message(FATAL_ERROR "The tests of the Windows build run under Wine: apt-get install wine wine64")
endif()
# The C and C++ runtimes and the threads linked in: the programs need no
# DLL of the compiler's beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# GCC 12 warns of an overlapping copy inside its own std::string when it
# inlines `" " + text` at -O3 (a false alarm of that version).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
