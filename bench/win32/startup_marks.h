// Marks of the Windows start-up figures, shared by the probe of the game and the floor, the
// programs that stop at main (each part of the start on its own) and the steps of the game's
// start: when, since the system created the process, and the working set then. Only kernel32 is
// called here, so that a program that stops at main imports nothing more for it.
#pragma once

#include <cstddef>

namespace folvane_bench {

// A moment of the start: when (100 ns units of the system's clock) and the process's working
// set then (KiB); none until it is taken.
struct Mark {
    double at = -1;
    long kb = -1;
    void Take();
};

// The first of the program's static initialisers (taken before any other of them runs): what
// comes before it is the system's loading of the program and of the libraries it imports, and
// the C runtime's start.
extern Mark init;

// When the system created the process, in the units of Mark::at.
double ProcessStart();
// The process's peak working set so far, KiB.
long PeakKb();
// A line of figures being written, with the C library alone (a program that stops at main
// stays as small as it can be).
class Line {
public:
    // " NAME_ms=<ms since the process was created> NAME_kb=<working set>": "nan" and -1 for a
    // mark not taken.
    Line& Add(const char* name, const Mark& mark);
    // " TEXT", as it is.
    Line& Add(const char* text);
    // The line with the peak working set (" peak_rss_kb=..."), printed, then the process ends.
    [[noreturn]] void PrintAndExit();

private:
    char text_[1024] = {};
    std::size_t length_ = 0;
};

// With the window layer (startup_probe_win32.cpp): the display reached, as a program's first
// window call reaches it (under Wine: its display driver loaded, the X server reached, the fonts
// found); the screen's pixels per inch.
void ReachDisplay();
int ScreenDpi();

} // namespace folvane_bench
