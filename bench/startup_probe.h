// The start-up probe shared by the measured game and by the toolkit's floor: it notices the
// first complete paint of a shown window, prints one line of figures and ends the process.
#pragma once

namespace folvane_bench {

// Call first thing in main: marks the entry (the probe marks the first of the program's static
// initialisers itself). On Windows it also reaches the display there (the system's window layer
// loaded), which either program's first window call would do, so that this part of the start is
// measured on its own and in the same place for the game and the floor.
void MarkMain();

// Call once, right after the application object exists (MarkMain first, if it was not called).
// When the first shown top-level window has been painted and the display has taken the picture,
// prints to standard output one line:
//
//   first_paint_ms=<ms since the process started> peak_rss_kb=<peak resident memory>
//   app_ms=... show_ms=... expose_ms=... paint_ms=... paint_realtime_us=...
//   init_ms=... main_ms=... [display_ms=... window_ms=...] init_kb=... main_kb=... ...
//
// (all on one line) then ends the process at once. The phases are milliseconds since the
// process started: the first static initialiser, main, (on Windows the display reached), the
// application object made, (on Windows the main window being made,) the first window shown, its
// first exposure, its first paint event; each *_kb is the resident memory (the working set) at
// that mark, in KiB. The start comes from the system's record of the process, on Linux counted
// in clock ticks (10 ms); paint_realtime_us is the wall clock at the end, so that the launcher
// can measure from its own, finer, start.
void InstallStartupProbe();

} // namespace folvane_bench
