// The start-up probe on Windows: marks along the start (startup_marks.h: the first static
// initialiser, main, the display reached, the application object, the main window being made,
// shown), each with the working set then; a hook on the thread's window procedures notices the
// end of the first paint of a shown top-level window, then one line of figures is printed and
// the process ends. Times are milliseconds since the system created the process.
#include "startup_probe.h"

#include "startup_marks.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cmath>
#include <cstdio>

namespace folvane_bench {
namespace {

Mark entered; // main
Mark display; // the display reached: the system's window layer loaded
Mark app;     // the application object made (the floor: right after the display)
Mark window;  // the main window being made
Mark show;    // the main window shown
HHOOK procedureHook = nullptr;
HHOOK creationHook = nullptr;

double Since(const Mark& m) {
    return m.at < 0 ? std::nan("") : (m.at - ProcessStart()) / 1e4;
}

[[noreturn]] void Finish() {
    // Every drawing handed to the display before the figures are taken.
    GdiFlush();
    Mark painted;
    painted.Take();
    // The wall clock at the end, in microseconds since 1970, for the launcher's finer start.
    char first[160];
    std::snprintf(first, sizeof(first), "first_paint_ms=%.1f expose_ms=%.1f paint_realtime_us=%.0f",
                  Since(painted), Since(show), (painted.at - 116444736000000000.0) / 10.0);
    Line()
        .Add(first)
        .Add("init", init)
        .Add("main", entered)
        .Add("display", display)
        .Add("app", app)
        .Add("window", window)
        .Add("show", show)
        .Add("paint", painted)
        .PrintAndExit();
}

LRESULT CALLBACK AfterProcedure(int code, WPARAM wparam, LPARAM lparam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
    if (code == HC_ACTION && call != nullptr) {
        const bool topLevel = GetAncestor(call->hwnd, GA_ROOT) == call->hwnd;
        if (call->message == WM_SHOWWINDOW && call->wParam != 0 && topLevel && show.at < 0) {
            show.Take();
        }
        if (call->message == WM_PAINT && topLevel && IsWindowVisible(call->hwnd) != 0) {
            Finish();
        }
    }
    return CallNextHookEx(procedureHook, code, wparam, lparam);
}

LRESULT CALLBACK Creation(int code, WPARAM wparam, LPARAM lparam) {
    // The first top-level window with a frame: the main one (a window that only takes messages
    // has HWND_MESSAGE for parent, a control its window).
    if (code == HCBT_CREATEWND && window.at < 0) {
        const CREATESTRUCTW* create = reinterpret_cast<const CBT_CREATEWNDW*>(lparam)->lpcs;
        if (create != nullptr && create->hwndParent == nullptr && (create->style & WS_CHILD) == 0) {
            window.Take();
        }
    }
    return CallNextHookEx(creationHook, code, wparam, lparam);
}

} // namespace

void MarkMain() {
    if (entered.at >= 0) {
        return;
    }
    entered.Take();
    // The system's window layer, which the first window call of either program loads, loaded
    // here, so that it is measured on its own and alike for the game and the floor.
    ReachDisplay();
    display.Take();
}

void ReachDisplay() {
    ReleaseDC(nullptr, GetDC(nullptr));
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

void InstallStartupProbe() {
    if (procedureHook != nullptr) {
        return;
    }
    MarkMain();
    app.Take();
    procedureHook =
        SetWindowsHookExW(WH_CALLWNDPROCRET, AfterProcedure, nullptr, GetCurrentThreadId());
    creationHook = SetWindowsHookExW(WH_CBT, Creation, nullptr, GetCurrentThreadId());
}

} // namespace folvane_bench
