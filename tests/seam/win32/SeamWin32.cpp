// The window tests' seam on the Windows API (run under Wine): pixels read back from the windows,
// input sent through the system's own input queue, message boxes found and answered, frames and
// menus read from the windows themselves.
#include "Seam.h"
#include "Win32Backend.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

namespace seam {

namespace {

HWND WindowOf(vcl::TForm* form) {
    return static_cast<HWND>(form->Handle());
}

POINT ScreenPoint(vcl::TForm* form, int x, int y) {
    POINT p{x, y};
    ClientToScreen(WindowOf(form), &p);
    return p;
}

Image ReadPixels(vcl::TForm* form, const vcl::TRect& area) {
    HWND hwnd = WindowOf(form);
    Image image;
    image.width = area.Width();
    image.height = area.Height();
    if (image.Empty()) {
        return image;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ::HDC screen = GetDC(hwnd);
    ::HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ before = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, image.width, image.height, screen, area.Left, area.Top, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(image.width) *
                                             static_cast<std::size_t>(image.height));
    for (std::uint32_t& p : image.pixels) {
        p &= 0xFFFFFFU;
    }
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, screen);
    return image;
}

vcl::TRect ClientArea(vcl::TForm* form) {
    RECT r{};
    GetClientRect(WindowOf(form), &r);
    return {0, 0, r.right, r.bottom};
}

void SendInputs(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The time a click is sent at: each click well after the one before, as a player's, so that two
// clicks of a test are never taken for a double click unless it asks for one.
DWORD ClickTime(bool second) {
    static DWORD last = 0;
    const DWORD now = GetTickCount();
    if (!second) {
        last = std::max(now, last + GetDoubleClickTime() + 100);
    }
    return last;
}

INPUT MouseInput(DWORD action, POINT p, DWORD when) {
    INPUT in{};
    in.mi.time = when;
    in.type = INPUT_MOUSE;
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    // Rounded up, so that the pixel the system finds again is this one and not the one before.
    in.mi.dx = static_cast<LONG>((p.x * 65536 + w - 1) / w);
    in.mi.dy = static_cast<LONG>((p.y * 65536 + h - 1) / h);
    in.mi.dwFlags = action | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return in;
}

std::pair<DWORD, DWORD> ButtonActions(MouseButton button) {
    switch (button) {
    case MouseButton::Right:
        return {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP};
    case MouseButton::Middle:
        return {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP};
    case MouseButton::Left:
        break;
    }
    return {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
}

// Until the input sent is in the queues and handled: the system hands it on in its own time.
void Deliver() {
    for (int i = 0; i < 4; ++i) {
        ProcessEvents();
        Sleep(5);
    }
    ProcessEvents();
}

// The message boxes of this program: dialog windows of the class the system gives them.
struct Boxes {
    std::vector<HWND> found;
};
BOOL CALLBACK FindBox(HWND hwnd, LPARAM data) {
    wchar_t className[16] = {};
    GetClassNameW(hwnd, className, 16);
    if (wcscmp(className, L"#32770") == 0 && IsWindowVisible(hwnd) != 0) {
        reinterpret_cast<Boxes*>(data)->found.push_back(hwnd);
    }
    return TRUE;
}

vcl::String Text(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return vcl::win32::Utf8(text);
}

// The watchers, the newest last: a timer of the thread runs with no word of its own.
std::vector<MessageWatcher*>& Watchers() {
    static std::vector<MessageWatcher*> watchers;
    return watchers;
}

// Every message box that came up, answered with OK once noted; and menus closed when asked: a
// timer of the thread, which the message box's own loop runs too.
void CALLBACK Look(HWND /*hwnd*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*t*/) {
    if (Watchers().empty()) {
        return;
    }
    MessageWatcher* watcher = Watchers().back();
    Boxes boxes;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&boxes));
    for (HWND box : boxes.found) {
        watcher->Saw({Text(box), Text(GetDlgItem(box, 0xFFFF))});
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    if (watcher->ClosesMenus() && GetGUIThreadInfo(GetCurrentThreadId(), &gui) != 0 &&
        (gui.flags & GUI_INMENUMODE) != 0) {
        EndMenu();
    }
}

} // namespace

vcl::backend::WidgetSetMaker BackEnd() {
    return vcl::backend::MakePlatformWidgetSet;
}

Image Grab(vcl::TForm* form) {
    ProcessEvents();
    UpdateWindow(WindowOf(form));
    return ReadPixels(form, ClientArea(form));
}

Image GrabPart(vcl::TForm* form, const vcl::TRect& area) {
    ProcessEvents();
    UpdateWindow(WindowOf(form));
    return ReadPixels(form, area);
}

Image ScreenAsIs(vcl::TForm* form) {
    return ReadPixels(form, ClientArea(form));
}

void Click(vcl::TForm* form, int x, int y, MouseButton button) {
    const POINT p = ScreenPoint(form, x, y);
    const auto [down, up] = ButtonActions(button);
    const DWORD t = ClickTime(false);
    SendInputs({MouseInput(0, p, t), MouseInput(down, p, t), MouseInput(up, p, t)});
    Deliver();
}

void DoubleClick(vcl::TForm* form, int x, int y, MouseButton button) {
    const POINT p = ScreenPoint(form, x, y);
    const auto [down, up] = ButtonActions(button);
    const DWORD t = ClickTime(false);
    SendInputs({MouseInput(0, p, t), MouseInput(down, p, t), MouseInput(up, p, t),
                MouseInput(down, p, t + 10), MouseInput(up, p, t + 10)});
    ClickTime(true);
    Deliver();
}

void PostClick(vcl::TForm* form, int x, int y) {
    HWND window = WindowOf(form);
    HWND target = ChildWindowFromPointEx(window, POINT{x, y}, CWP_SKIPINVISIBLE);
    if (target == nullptr) {
        target = window;
    }
    POINT p{x, y};
    MapWindowPoints(window, target, &p, 1);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

void TurnWheel(vcl::TForm* form, int x, int y, int notches) {
    HWND window = WindowOf(form);
    HWND target = ChildWindowFromPointEx(window, POINT{x, y}, CWP_SKIPINVISIBLE);
    const POINT p = ScreenPoint(form, x, y);
    SendMessageW(target != nullptr ? target : window, WM_MOUSEWHEEL,
                 MAKEWPARAM(0, static_cast<short>(WHEEL_DELTA * notches)), MAKELPARAM(p.x, p.y));
    ProcessEvents();
}

void PressKey(vcl::TForm* form, vcl::WORD key, vcl::TShiftState shift) {
    SetForegroundWindow(WindowOf(form));
    ProcessEvents();
    std::vector<INPUT> inputs;
    auto addKey = [&inputs](WORD vk, bool released) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = released ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(in);
    };
    const std::pair<vcl::TShiftState, WORD> modifiers[] = {
        {vcl::ssShift, VK_SHIFT}, {vcl::ssCtrl, VK_CONTROL}, {vcl::ssAlt, VK_MENU}};
    for (const auto& [s, vk] : modifiers) {
        if ((shift & s) != 0) {
            addKey(vk, false);
        }
    }
    addKey(key, false);
    addKey(key, true);
    for (const auto& [s, vk] : modifiers) {
        if ((shift & s) != 0) {
            addKey(vk, true);
        }
    }
    SendInputs(inputs);
    Deliver();
}

void ProcessEvents() {
    vcl::Application->ProcessMessages();
}

void ProcessEventsFor(int milliseconds) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    while (static_cast<int>(end - GetTickCount()) > 0) {
        ProcessEvents();
        Sleep(5);
    }
}

namespace {
// The calls waiting for their time, by the id of the thread timer that runs them.
std::map<UINT_PTR, std::function<void()>>& Waiting() {
    static std::map<UINT_PTR, std::function<void()>> calls;
    return calls;
}

void CALLBACK TimeIsUp(HWND /*hwnd*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    KillTimer(nullptr, id);
    auto it = Waiting().find(id);
    if (it != Waiting().end()) {
        const std::function<void()> call = std::move(it->second);
        Waiting().erase(it);
        vcl::SafeCall(call);
    }
}
} // namespace

void After(int milliseconds, std::function<void()> call) {
    const UINT_PTR id =
        SetTimer(nullptr, 0, static_cast<UINT>(std::max(milliseconds, 1)), TimeIsUp);
    if (id != 0) {
        Waiting()[id] = std::move(call);
    }
}

struct MessageWatcher::Native {
    UINT_PTR timer = 0;
};

MessageWatcher::MessageWatcher(std::vector<Message>* notes,
                               std::function<void(const Message&)> onEach, bool closeMenus)
    : notes_(notes), onEach_(std::move(onEach)), closeMenus_(closeMenus),
      native_(std::make_unique<Native>()) {
    Watchers().push_back(this);
    native_->timer = SetTimer(nullptr, 0, 10, Look);
}

MessageWatcher::~MessageWatcher() {
    KillTimer(nullptr, native_->timer);
    std::erase(Watchers(), this);
}

void ChooseMenuItem(vcl::TMenuItem* item) {
    vcl::TComponent* owner = item->Owner();
    auto* form = dynamic_cast<vcl::TForm*>(owner);
    if (form == nullptr) {
        return;
    }
    // The item where it stands in the window's menu, and the command the menu sends when it is
    // chosen.
    HMENU menu = GetMenu(WindowOf(form));
    UINT id = 0;
    for (const int i : MenuPath(item)) {
        id = menu != nullptr ? GetMenuItemID(menu, i) : 0;
        menu = menu != nullptr ? GetSubMenu(menu, i) : nullptr;
    }
    if (id != 0 && id != static_cast<UINT>(-1)) {
        SendMessageW(WindowOf(form), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    }
    ProcessEvents();
}

namespace {
std::vector<std::string> ItemTexts(HMENU menu) {
    std::vector<std::string> texts;
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 127;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        texts.push_back((info.fType & MFT_SEPARATOR) != 0 ? "" : vcl::win32::Utf8(text));
    }
    return texts;
}
} // namespace

std::vector<std::string> MenuBarTexts(vcl::TForm* form) {
    HMENU menu = GetMenu(WindowOf(form));
    return menu != nullptr ? ItemTexts(menu) : std::vector<std::string>{};
}

std::vector<std::string> DropDownTexts(vcl::TForm* form, int position) {
    HMENU menu = GetMenu(WindowOf(form));
    HMENU dropDown = menu != nullptr ? GetSubMenu(menu, position) : nullptr;
    return dropDown != nullptr ? ItemTexts(dropDown) : std::vector<std::string>{};
}

WindowFrame FrameOf(vcl::TForm* form) {
    HWND hwnd = WindowOf(form);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto ex = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    WindowFrame c;
    c.title = Text(hwnd);
    const vcl::TRect client = ClientArea(form);
    c.clientWidth = client.Width();
    c.clientHeight = client.Height();
    c.closeBox = (style & WS_SYSMENU) != 0;
    c.minimizeBox = (style & WS_MINIMIZEBOX) != 0;
    c.maximizeBox = (style & WS_MAXIMIZEBOX) != 0;
    c.resizable = (style & WS_THICKFRAME) != 0;
    c.toolWindow = (ex & WS_EX_TOOLWINDOW) != 0;
    // A window gets a button in the task bar when it asks for one, or when it is neither a
    // tool window nor owned by another.
    c.inTaskBar = (ex & WS_EX_APPWINDOW) != 0 ||
                  ((ex & WS_EX_TOOLWINDOW) == 0 && GetWindow(hwnd, GW_OWNER) == nullptr);
    c.hasIcon = SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0) != 0;
    c.visible = IsWindowVisible(hwnd) != 0;
    c.blocked = IsWindowEnabled(hwnd) == 0;
    return c;
}

bool SystemDrawsToolWindows() {
    return true;
}

vcl::TRect NativeBounds(vcl::TWinControl* control) {
    auto* hwnd = static_cast<HWND>(control->Handle());
    RECT r{};
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

namespace {
struct TabSearch {
    vcl::TForm* form;
    std::vector<vcl::TWinControl*>* found;
};
BOOL CALLBACK CollectTabStop(HWND hwnd, LPARAM data) {
    auto* r = reinterpret_cast<TabSearch*>(data);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    if ((style & WS_TABSTOP) == 0 || IsWindowVisible(hwnd) == 0) {
        return TRUE;
    }
    r->found->push_back(ControlWithHandle(r->form, hwnd));
    return TRUE;
}
} // namespace

std::vector<vcl::TWinControl*> TabStops(vcl::TForm* form) {
    std::vector<vcl::TWinControl*> found;
    TabSearch r{form, &found};
    EnumChildWindows(WindowOf(form), CollectTabStop, reinterpret_cast<LPARAM>(&r));
    return found;
}

double ScreenScale(vcl::TForm* form) {
    // The layer puts the window's design on its screen's pixels itself.
    return form->Scale().Factor();
}

bool MoveToScreenOfDpi(vcl::TForm* form, int dpi) {
    // What the system sends a window moved to another monitor: the new scale and the place it
    // suggests, the same corner at the new size.
    HWND hwnd = WindowOf(form);
    RECT r{};
    GetWindowRect(hwnd, &r);
    const double ratio = static_cast<double>(dpi) / form->WindowPeer().ScreenDpi();
    RECT suggested{r.left, r.top, r.left + static_cast<int>((r.right - r.left) * ratio),
                   r.top + static_cast<int>((r.bottom - r.top) * ratio)};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    ProcessEvents();
    return true;
}

std::string ShownHint(vcl::TForm* form, int x, int y) {
    // The mouse comes to rest at the point; the tool of the window's hint, as its tooltip holds
    // it then, is over the control there with its hint.
    ProcessEvents();
    auto* window = vcl::win32::Window::Of(WindowOf(form));
    if (window == nullptr) {
        return {};
    }
    SendMessageW(WindowOf(form), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    if (window->Tips() == nullptr) {
        return {};
    }
    std::string text;
    const auto n = static_cast<int>(SendMessageW(window->Tips(), TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t read[256] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.lpszText = read;
        if (SendMessageW(window->Tips(), TTM_ENUMTOOLSW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&tool)) != 0 &&
            PtInRect(&tool.rect, POINT{x, y}) != 0) {
            text = vcl::win32::Utf8(read);
        }
    }
    return text;
}

bool HandCursorAt(vcl::TForm* form, int x, int y) {
    HWND hwnd = WindowOf(form);
    const POINT p = ScreenPoint(form, x, y);
    SetCursorPos(p.x, p.y);
    ProcessEvents();
    SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor() == LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)); // the hand
}

struct PaintCounter::State {
    HWND hwnd;
    RECT area;
    std::function<void()> onEach;
    int n = 0;

    static LRESULT CALLBACK Hook(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                 UINT_PTR /*id*/, DWORD_PTR data) {
        auto* state = reinterpret_cast<State*>(data);
        RECT toPaint{};
        RECT common{};
        if (message == WM_PAINT && GetUpdateRect(hwnd, &toPaint, FALSE) != 0 &&
            IntersectRect(&common, &toPaint, &state->area) != 0) {
            ++state->n;
            if (state->onEach) {
                state->onEach();
            }
        }
        return DefSubclassProc(hwnd, message, wparam, lparam);
    }
};

PaintCounter::PaintCounter(vcl::TForm* form, const vcl::TRect& area, std::function<void()> onEach)
    : state_(new State{WindowOf(form), RECT{area.Left, area.Top, area.Right, area.Bottom},
                       std::move(onEach)}) {
    SetWindowSubclass(state_->hwnd, State::Hook, 1, reinterpret_cast<DWORD_PTR>(state_));
}
PaintCounter::PaintCounter(vcl::TWinControl* control, std::function<void()> onEach)
    : state_(new State{static_cast<HWND>(control->Handle()), RECT{}, std::move(onEach)}) {
    GetClientRect(state_->hwnd, &state_->area);
    SetWindowSubclass(state_->hwnd, State::Hook, 1, reinterpret_cast<DWORD_PTR>(state_));
}
PaintCounter::~PaintCounter() {
    RemoveWindowSubclass(state_->hwnd, State::Hook, 1);
    delete state_;
}
int PaintCounter::Count() const {
    return state_->n;
}

bool Exposed(vcl::TForm* form) {
    for (int i = 0; i < 100 && IsWindowVisible(WindowOf(form)) == 0; ++i) {
        ProcessEventsFor(10);
    }
    ProcessEvents();
    UpdateWindow(WindowOf(form));
    return IsWindowVisible(WindowOf(form)) != 0;
}

} // namespace seam
