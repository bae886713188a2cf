# Cross-building the Windows program with Debian's mingw-w64 compilers
# (posix thread model), fully static: Varpoke.exe needs no DLL of the
# toolchain at run time.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VARPOKE_WINDOWS_TRIPLET i686-w64-mingw32)

set(CMAKE_C_COMPILER ${VARPOKE_WINDOWS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARPOKE_WINDOWS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VARPOKE_WINDOWS_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VARPOKE_WINDOWS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests built for Windows run here under Wine.
find_program(VARPOKE_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VARPOKE_WINE})
