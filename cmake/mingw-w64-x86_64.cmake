# Cross-building FOLVANE for 64-bit Windows with Debian's mingw-w64 (the POSIX threads variant):
# the preset windows of CMakePresets.json (`cmake --preset windows`, after the Linux build).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(FOLVANE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FOLVANE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FOLVANE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${FOLVANE_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${FOLVANE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# One file for a player: the C and C++ runtimes inside the executable, nothing beside it but
# the system's own libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# This compiler (GCC 12), optimising, warns of overlapping copies inside the standard strings
# that cannot happen (its -Wrestrict false positive on string concatenation): not a warning of
# ours.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
# A release is the file a player downloads: what no code reaches left out, and stripped of its
# symbols.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG -ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s -Wl,--gc-sections")
