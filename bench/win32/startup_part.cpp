// A program that stops at main, for the parts of the Windows start that come before it, each on
// its own: built bare (the C and C++ runtimes alone, linked as the game is), then with what the
// game adds one thing at a time (compile definitions): the system's window libraries it imports
// (FOLVANE_PART_SYSTEM), the game's own code, whose static initialisers then run
// (FOLVANE_PART_GAME), and, given by the build, its resources and its manifest. Prints one line,
//
//   main_ms=... main_kb=... init_ms=... init_kb=... peak_rss_kb=...
//
// (ms since the system created the process; the working set, KiB), and ends.
#include "startup_marks.h"

#if defined(FOLVANE_PART_GAME)
#include "Entry.h"
#elif defined(FOLVANE_PART_SYSTEM)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

int main(int argc, char* argv[]) {
    folvane_bench::Mark entered;
    entered.Take();
    // Never taken (the launcher gives no arguments): what is linked behind it is loaded and
    // initialised, not run.
    if (argc > 1000) {
#if defined(FOLVANE_PART_GAME)
        return vcl::RunWinMain(argc, argv, vcl::backend::MakePlatformWidgetSet);
#elif defined(FOLVANE_PART_SYSTEM)
        ReleaseDC(nullptr, GetDC(nullptr)); // user32
        GdiFlush();                         // gdi32
#endif
    }
    (void)argv;
    folvane_bench::Line().Add("main", entered).Add("init", folvane_bench::init).PrintAndExit();
}
