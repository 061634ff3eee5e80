// The floor for the Windows game's start-up: the least a Windows program must do to show a window
// like the game's main one. A tool window with only its close box, the menu bar "Fichier" (with
// its three items), "Règle du jeu", "A propos", a 331 x 501 client area, one line of text and the
// system's list box where the history is, measured by the same probe as the game. It carries the
// game's manifest: it knows each monitor's scale and is laid out at the screen's (on a desktop at
// 200 % its window is twice as large), and its list box takes the system's visual style.
#include "startup_probe.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

// The screen's scale: pixels per inch over 96.
int Dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int Scaled(int v) {
    return MulDiv(v, Dpi(), 96);
}

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        HFONT font = CreateFontW(-Scaled(11), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                 ANTIALIASED_QUALITY, 0, L"MS Sans Serif");
        const HGDIOBJ former = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        const wchar_t text[] = L"Programme r\u00e9alis\u00e9 par Th\u00e9o Marchal";
        TextOutW(dc, Scaled(39), Scaled(464), text, static_cast<int>(wcslen(text)));
        SelectObject(dc, former);
        DeleteObject(font);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

} // namespace

int main() {
    folvane_bench::MarkMain();
    folvane_bench::InstallStartupProbe();
    // Aware of each monitor's scale, as the game's manifest makes it.
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    if (const auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
        set != nullptr) {
        set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.lpszClassName = L"FolvaneFloor";
    RegisterClassW(&windowClass);

    HMENU bar = CreateMenu();
    HMENU fichier = CreatePopupMenu();
    AppendMenuW(fichier, MF_STRING, 1, L"Nouvelle partie");
    AppendMenuW(fichier, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(fichier, MF_STRING, 2, L"&Quitter");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(fichier), L"&Fichier");
    AppendMenuW(bar, MF_STRING, 3, L"R\u00e8gle du jeu");
    AppendMenuW(bar, MF_STRING, 4, L"A propos");

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;
    RECT r{0, 0, Scaled(331), Scaled(501)};
    AdjustWindowRectEx(&r, style, TRUE, exStyle);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    HWND window = CreateWindowExW(exStyle, L"FolvaneFloor", L"FOLVANE 1.3", style,
                                  area.left + (area.right - area.left - w) / 2,
                                  area.top + (area.bottom - area.top - h) / 2, w, h, nullptr, bar,
                                  instance, nullptr);
    CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                    Scaled(32), Scaled(111), Scaled(265), Scaled(298), window, nullptr, instance,
                    nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
