# Windows binaries from Debian's mingw-w64 cross compiler (posix thread model), for the
# processor that the including toolchain file sets in CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)

set(ROVEZO_MINGW_TRIPLE ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER   ${ROVEZO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROVEZO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${ROVEZO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ROVEZO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Windows programs run under Wine on this machine; the loader picks the 32- or 64-bit
# side from the program, the prefix comes from WINEPREFIX.
find_program(ROVEZO_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ROVEZO_WINE})
