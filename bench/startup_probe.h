// The start-up probe shared by the measured game and by the toolkit's floor: it notices the
// first complete paint of a shown window, prints one line of figures and ends the process.
#pragma once

namespace folvane_bench {

// Call once, right after the application object exists. When the first shown top-level window
// has been painted and the display has taken the picture, prints to standard output one line:
//
//   first_paint_ms=<ms since the process started> peak_rss_kb=<peak resident memory>
//   app_ms=... show_ms=... expose_ms=... paint_ms=... paint_realtime_us=...
//
// (all on one line) then ends the process at once. The phases are milliseconds since the
// process started: the application object made, the first window shown, its first exposure,
// its first paint event. The start comes from the system's record of the process, counted in
// clock ticks (10 ms); paint_realtime_us is the wall clock at the end, so that the launcher can
// measure from its own, finer, start.
void InstallStartupProbe();

} // namespace folvane_bench
