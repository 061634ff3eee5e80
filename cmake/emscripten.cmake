# Building FOLVANE for the browser with Debian's emscripten (3.1.6, on clang 14 and libc++ 13): the
# preset web of CMakePresets.json (`cmake --preset web`). Its programs are WebAssembly with their
# JavaScript loader; the test programs run under node (CMake's emulator), the site in a browser.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The tests' programs run under node as they are: Debian's node, without the thread flags the
# platform's default would give it.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node CACHE FILEPATH "What runs the test programs")

# The linker minifies the loader with node and acorn, which Debian keeps in /usr/share/nodejs;
# a node of another origin does not look there by itself ("Cannot find module 'acorn'").
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# How the program's loops wait for the page (src/vcl/web): "jspi", the browser suspends the
# program itself on a promise (JavaScript Promise Integration) and the code stays as written, with
# WebAssembly's own exceptions; "asyncify", for the browsers without it, the code is rewritten to
# unwind and rewind its stack (Asyncify), which cannot rewrite WebAssembly's exceptions: emscripten's
# own then, through JavaScript. The web build is the first; it builds the game the second way
# beside it (the top CMakeLists.txt).
set(FOLVANE_WEB_WAIT jspi CACHE STRING "How the programs wait for the page: jspi or asyncify")
set_property(CACHE FOLVANE_WEB_WAIT PROPERTY STRINGS jspi asyncify)
# Without exceptions a throw aborts the page; the layer shows unexpected errors and goes on.
if(FOLVANE_WEB_WAIT STREQUAL "asyncify")
  set(FOLVANE_WEB_EXCEPTIONS -fexceptions)
else()
  set(FOLVANE_WEB_EXCEPTIONS -fwasm-exceptions)
endif()
set(CMAKE_CXX_FLAGS_INIT "${FOLVANE_WEB_EXCEPTIONS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${FOLVANE_WEB_EXCEPTIONS} -sALLOW_MEMORY_GROWTH=1")
# A release is what a player downloads: -O2 (-O3 and -Os give about the same size, -Os a larger one
# once Asyncify has instrumented it). CMake's own default, -O3, would follow an _INIT value.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a release")
