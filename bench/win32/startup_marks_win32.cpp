// The marks of the Windows start-up figures (startup_marks.h).
#include "startup_marks.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace folvane_bench {
namespace {

// Gives 100 ns units since 1601. Present-day values exceed 2^53, so the double rounds to steps of
// 16 units, 1.6 µs, well under the tenth of a millisecond printed.
double Time(const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32U) |
                               t.dwLowDateTime);
}

// Zeroed first, so a failed query reads as 0 KiB.
PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    return memory;
}

// Before any other static initialiser of the program.
__attribute__((constructor(101))) void FirstInitialiser() {
    init.Take();
}

} // namespace

// Needs constant initialisation: a constructor run at start-up would come after FirstInitialiser
// and wipe its mark.
Mark init;

void Mark::Take() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    // The clock is read before the memory query, whose cost thus stays out of this mark.
    at = Time(now);
    kb = static_cast<long>(Memory().WorkingSetSize / 1024);
}

double ProcessStart() {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return Time(created);
}

long PeakKb() {
    return static_cast<long>(Memory().PeakWorkingSetSize / 1024);
}

Line& Line::Add(const char* name, const Mark& mark) {
    // A negative time means never taken and prints as nan; otherwise 250000 units / 1e4 gives 25.0
    // ms.
    const int n =
        std::snprintf(text_ + length_, sizeof(text_) - length_, " %s_ms=%.1f %s_kb=%ld", name,
                      mark.at < 0 ? std::nan("") : (mark.at - ProcessStart()) / 1e4, name, mark.kb);
    // snprintf returns the untruncated length; the clamp keeps the next call's remaining size at
    // least 1.
    length_ = n > 0 ? std::min(sizeof(text_) - 1, length_ + static_cast<std::size_t>(n)) : length_;
    return *this;
}

Line& Line::Add(const char* text) {
    const int n = std::snprintf(text_ + length_, sizeof(text_) - length_, " %s", text);
    length_ = n > 0 ? std::min(sizeof(text_) - 1, length_ + static_cast<std::size_t>(n)) : length_;
    return *this;
}

void Line::PrintAndExit() {
    char peak[48];
    std::snprintf(peak, sizeof(peak), "peak_rss_kb=%ld", PeakKb());
    Add(peak);
    // Without the blank Add put before the first figure.
    std::printf("%s\n", text_[0] == ' ' ? text_ + 1 : text_);
    // ExitProcess bypasses the C runtime's exit, so the buffered line is flushed here.
    std::fflush(stdout);
    ExitProcess(0);
}

} // namespace folvane_bench
