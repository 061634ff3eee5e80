// The screen's scale on Windows: the per-monitor calls of the system where it has them (Windows 10
// and later, Wine), the screen's own pixels per inch where it has not.
#include "Win32Backend.h"

namespace vcl::win32 {

namespace {

// Calls looked up at run time, so the program still starts on a system whose user32.dll lacks
// them. A null member means the system has no such call, and the functions below then use the
// older one or leave things as they are.
struct DpiCalls {
    UINT(WINAPI* forWindow)(HWND) = nullptr;
    UINT(WINAPI* forSystem)() = nullptr;
    BOOL(WINAPI* adjust)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* metric)(int, UINT) = nullptr;
    DPI_AWARENESS_CONTEXT(WINAPI* setContext)(DPI_AWARENESS_CONTEXT) = nullptr;
};

// F is deduced from the member passed in, so the signature written in the struct is the only
// description of the call and must match the system's exactly.
template <class F> void Find(HMODULE module, const char* name, F& call) {
    call = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Looked up once, at the first use, and kept for the rest of the run.
const DpiCalls& Calls() {
    static const DpiCalls calls = [] {
        DpiCalls found;
        if (HMODULE user = GetModuleHandleW(L"user32.dll"); user != nullptr) {
            Find(user, "GetDpiForWindow", found.forWindow);
            Find(user, "GetDpiForSystem", found.forSystem);
            Find(user, "AdjustWindowRectExForDpi", found.adjust);
            Find(user, "GetSystemMetricsForDpi", found.metric);
            Find(user, "SetThreadDpiAwarenessContext", found.setContext);
        }
        return found;
    }();
    return calls;
}

} // namespace

UINT SystemDpi() {
    if (Calls().forSystem != nullptr) {
        return Calls().forSystem();
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

// A null hwnd gives the system's scale, so this can be asked before a window exists.
UINT WindowDpi(HWND hwnd) {
    return Calls().forWindow != nullptr && hwnd != nullptr ? Calls().forWindow(hwnd) : SystemDpi();
}

// Grows r in place from the client area to the whole window. Without the per-monitor call, dpi has
// no effect.
void AdjustForDpi(RECT& r, DWORD style, bool menu, DWORD exStyle, UINT dpi) {
    if (Calls().adjust != nullptr) {
        Calls().adjust(&r, style, menu ? TRUE : FALSE, exStyle, dpi);
    } else {
        AdjustWindowRectEx(&r, style, menu ? TRUE : FALSE, exStyle);
    }
}

int MetricForDpi(int index, UINT dpi) {
    return Calls().metric != nullptr ? Calls().metric(index, dpi) : GetSystemMetrics(index);
}

DpiContext::DpiContext(bool unaware) {
    if (unaware && Calls().setContext != nullptr) {
        former_ = Calls().setContext(DPI_AWARENESS_CONTEXT_UNAWARE);
    }
}

// The context belongs to the thread, so the object must end on the thread that made it.
DpiContext::~DpiContext() {
    if (former_ != nullptr) {
        Calls().setContext(static_cast<DPI_AWARENESS_CONTEXT>(former_));
    }
}

} // namespace vcl::win32
