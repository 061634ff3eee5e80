// The start-up probe on Windows: a hook on the thread's window procedures notices the end of the
// first paint of a shown top-level window, then one line of figures is printed and the process
// ends. Times are milliseconds since the system created the process.
#include "startup_probe.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <psapi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace folvane_bench {
namespace {

double Now100ns() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return static_cast<double>((static_cast<unsigned long long>(now.dwHighDateTime) << 32U) |
                               now.dwLowDateTime);
}

double ProcessStart100ns() {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return static_cast<double>((static_cast<unsigned long long>(created.dwHighDateTime) << 32U) |
                               created.dwLowDateTime);
}

double start = 0;
double app = -1;
double show = -1;
HHOOK hook = nullptr;

double Since(double t) {
    return t < 0 ? std::nan("") : (t - start) / 1e4;
}

[[noreturn]] void Finish() {
    // Every drawing handed to the display before the figures are taken.
    GdiFlush();
    const double end = Now100ns();
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    // The wall clock at the end, in microseconds since 1970, for the launcher's finer start.
    const double realtime_us = (end - 116444736000000000.0) / 10.0;
    std::printf("first_paint_ms=%.1f peak_rss_kb=%ld app_ms=%.1f show_ms=%.1f expose_ms=%.1f "
                "paint_ms=%.1f paint_realtime_us=%.0f\n",
                Since(end), static_cast<long>(memory.PeakWorkingSetSize / 1024), Since(app),
                Since(show), Since(show), Since(end), realtime_us);
    std::fflush(stdout);
    ExitProcess(0);
}

LRESULT CALLBACK AfterProcedure(int code, WPARAM wparam, LPARAM lparam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
    if (code == HC_ACTION && call != nullptr) {
        const bool topLevel = GetAncestor(call->hwnd, GA_ROOT) == call->hwnd;
        if (call->message == WM_SHOWWINDOW && call->wParam != 0 && topLevel && show < 0) {
            show = Now100ns();
        }
        if (call->message == WM_PAINT && topLevel && IsWindowVisible(call->hwnd) != 0) {
            Finish();
        }
    }
    return CallNextHookEx(hook, code, wparam, lparam);
}

} // namespace

void InstallStartupProbe() {
    if (hook != nullptr) {
        return;
    }
    start = ProcessStart100ns();
    app = Now100ns();
    hook = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterProcedure, nullptr, GetCurrentThreadId());
}

} // namespace folvane_bench
