// A form's window on the Windows API: frame and caption, menu bar, the client area that the form
// paints its windowless controls on (through a bitmap, so that nothing flickers), the mouse,
// cursor and hints of those controls, the notifications of its child windows.
#include "Win32Backend.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace vcl::win32 {

namespace {

TMouseButton ButtonOf(UINT message) {
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

TShiftState MouseShift(WPARAM wparam) {
    TShiftState s = 0;
    s |= (wparam & MK_SHIFT) != 0 ? ssShift : 0;
    s |= (wparam & MK_CONTROL) != 0 ? ssCtrl : 0;
    s |= (GetKeyState(VK_MENU) & 0x8000) != 0 ? ssAlt : 0;
    s |= (wparam & MK_LBUTTON) != 0 ? ssLeft : 0;
    s |= (wparam & MK_RBUTTON) != 0 ? ssRight : 0;
    s |= (wparam & MK_MBUTTON) != 0 ? ssMiddle : 0;
    return s;
}

} // namespace

std::optional<MouseMessage> MouseOf(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    MouseMessage m{MouseAction::Down, ButtonOf(message), MouseShift(wparam),
                   static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    switch (message) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        m.action = MouseAction::DoubleClick;
        [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The release comes to the window that had the press, wherever the mouse has gone.
        SetCapture(hwnd);
        return m;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if ((wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
            ReleaseCapture();
        }
        m.action = MouseAction::Up;
        return m;
    default:
        return std::nullopt;
    }
}

void PaintBuffered(HWND hwnd,
                   const std::function<void(backend::PaintDevice&, const TRect&)>& paint) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    const RECT r = ps.rcPaint;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w > 0 && h > 0) {
        // Through a bitmap, so that nothing flickers, one band of rows at a time (16 K pixels): a
        // bitmap of the whole window would be as large as the window's own surface again (2.6 MB
        // at 200 %).
        constexpr int bandPixels = 16 * 1024;
        const int band = std::clamp(bandPixels / w, 1, h);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, w, band);
        const HGDIOBJ former = SelectObject(memory, bitmap);
        for (int top = r.top; top < r.bottom; top += band) {
            const int bottom = std::min<int>(r.bottom, top + band);
            SetViewportOrgEx(memory, -r.left, -top, nullptr);
            {
                DcDevice device(memory);
                paint(device, TRect{r.left, top, r.right, bottom});
            }
            BitBlt(dc, r.left, top, w, bottom - top, memory, r.left, top, SRCCOPY);
        }
        SelectObject(memory, former);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    EndPaint(hwnd, &ps);
}

namespace {

// A 32-bit picture as an icon of its own.
HICON IconOf(const Bitmap& picture) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = picture.width;
    header.bV5Height = -picture.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                     &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (color == nullptr || bits == nullptr) {
        return nullptr;
    }
    std::copy(picture.pixels.begin(), picture.pixels.end(), static_cast<std::uint32_t*>(bits));
    HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

struct Others {
    HWND self;
    std::vector<HWND>* found;
};

BOOL CALLBACK CollectOthers(HWND hwnd, LPARAM data) {
    auto* others = reinterpret_cast<Others*>(data);
    if (hwnd != others->self && IsWindowVisible(hwnd) != 0 && IsWindowEnabled(hwnd) != 0) {
        others->found->push_back(hwnd);
    }
    return TRUE;
}

} // namespace

// ---- the window ----

Window* Window::Of(HWND hwnd) {
    wchar_t name[32] = {};
    if (hwnd == nullptr || GetClassNameW(hwnd, name, 32) == 0 || wcscmp(name, FormClass) != 0) {
        return nullptr;
    }
    return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

ChildPeer* ChildPeer::Of(HWND child) {
    if (child == nullptr || Window::Of(GetParent(child)) == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<ChildPeer*>(GetWindowLongPtrW(child, GWLP_USERDATA));
}

Window::Window(backend::WindowHost& host) : host_(host) {}

void Window::HandleNeeded() {
    // The system's window is made when something first needs it (its first windowed control, its
    // showing, its handle), with the frame, caption and size the description gave it by then.
    if (hwnd_ != nullptr) {
        return;
    }
    // A window the layer does not scale knows nothing of scales: the system stretches it.
    const DpiContext context(Unaware());
    RECT r{0, 0, clientW_, clientH_};
    AdjustForDpi(r, Style(), menu_ != nullptr, ExStyle(), Unaware() ? 96 : SystemDpi());
    CreateWindowExW(ExStyle(), FormClass, Wide(caption_).c_str(), Style(), createAt_.x, createAt_.y,
                    r.right - r.left, r.bottom - r.top, nullptr, menu_, GetModuleHandleW(nullptr),
                    this);
    // (the window procedure keeps the handle as the window is made, in WM_NCCREATE)
    if (hwnd_ == nullptr) {
        return;
    }
    dpi_ = WindowDpi(hwnd_);
    pending_ &= ~(pendingFrame | pendingSize | pendingMenu);
    if (menu_ != nullptr) {
        Resize(); // a menu bar that wraps
    }
    for (ChildPeer* child : std::exchange(waiting_, {})) {
        child->MakeWindow();
    }
}

void Window::MakeTips() {
    // The common controls, for the hints, the first time the mouse comes over a window.
    static const bool ready = [] {
        HMODULE controls = LoadLibraryW(L"comctl32.dll");
        using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const auto init = controls != nullptr
                              ? reinterpret_cast<Init>(reinterpret_cast<void*>(
                                    GetProcAddress(controls, "InitCommonControlsEx")))
                              : nullptr;
        const INITCOMMONCONTROLSEX which{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        return init != nullptr && init(&which) != FALSE;
    }();
    if (!ready || tips_ != nullptr) {
        return;
    }
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    // One tool, over the control under the mouse with the hint the form gives it (TrackHint);
    // over nothing until then.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = 1;
    tool.hinst = GetModuleHandleW(nullptr);
    tool.lpszText = hintText_.data();
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Window::TrackHint(int x, int y) {
    TRect area;
    const String hint = host_.HintAt(x, y, area);
    if (hint.empty()) {
        area = TRect{};
    }
    std::wstring text = Wide(hint);
    if (tips_ == nullptr || (area == hintArea_ && text == hintText_)) {
        return;
    }
    // The former hint goes; the new one shows once the mouse rests on its control.
    SendMessageW(tips_, TTM_POP, 0, 0);
    hintArea_ = area;
    hintText_ = std::move(text);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = hwnd_;
    tool.uId = 1;
    tool.rect = RECT{area.Left, area.Top, area.Right, area.Bottom};
    tool.hinst = GetModuleHandleW(nullptr);
    tool.lpszText = hintText_.data();
    SendMessageW(tips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

Window::~Window() {
    if (tips_ != nullptr) {
        DestroyWindow(tips_);
    }
    if (hwnd_ != nullptr) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DisconnectAccessible(hwnd_);
        DestroyWindow(hwnd_);
    }
    if (menu_ != nullptr) {
        DestroyMenu(menu_);
    }
    if (icon_ != nullptr) {
        DestroyIcon(icon_);
    }
}

DWORD Window::Style() const {
    using Kind = backend::FrameStyle::Kind;
    DWORD style = WS_CLIPCHILDREN;
    if (frame_.kind == Kind::None) {
        return style | WS_POPUP;
    }
    style |= WS_OVERLAPPED | WS_CAPTION;
    style |= frame_.resizable ? WS_THICKFRAME : 0U;
    style |= frame_.closeBox ? WS_SYSMENU : 0U;
    style |= frame_.minimizeBox ? WS_MINIMIZEBOX : 0U;
    style |= frame_.maximizeBox ? WS_MAXIMIZEBOX : 0U;
    return style;
}

DWORD Window::ExStyle() const {
    using Kind = backend::FrameStyle::Kind;
    DWORD ex = 0;
    ex |= frame_.kind == Kind::Tool ? WS_EX_TOOLWINDOW : 0U;
    ex |= frame_.kind == Kind::Dialog ? WS_EX_DLGMODALFRAME : 0U;
    // A window of its own in the task bar, tool window or not.
    ex |= frame_.inTaskBar ? WS_EX_APPWINDOW : 0U;
    return ex;
}

void Window::SetCaption(const String& caption) {
    caption_ = caption;
    if (hwnd_ != nullptr) {
        SetWindowTextW(hwnd_, Wide(caption).c_str());
    }
}

void Window::SetClientSize(int width, int height) {
    clientW_ = width;
    clientH_ = height;
    Change(pendingSize);
}

void Window::Resize() {
    // A window that knows nothing of scales is placed and sized in its own pixels.
    const DpiContext context(Unaware());
    // The client area keeps its size: a frame of the style, then more for a menu bar that wraps
    // onto more than one line. A window already of the size is not moved at all.
    RECT r{0, 0, clientW_, clientH_};
    AdjustForDpi(r, Style(), menu_ != nullptr, ExStyle(), dpi_);
    RECT w{};
    GetWindowRect(hwnd_, &w);
    if (w.right - w.left != r.right - r.left || w.bottom - w.top != r.bottom - r.top) {
        SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int dw = clientW_ - (client.right - client.left);
    const int dh = clientH_ - (client.bottom - client.top);
    if (dw != 0 || dh != 0) {
        GetWindowRect(hwnd_, &w);
        SetWindowPos(hwnd_, nullptr, 0, 0, w.right - w.left + dw, w.bottom - w.top + dh,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int Window::ScreenDpi() const {
    return static_cast<int>(dpi_ != 0 ? dpi_ : Unaware() ? 96 : SystemDpi());
}

void Window::SetFrame(const backend::FrameStyle& frame) {
    frame_ = frame;
    Change(pendingFrame);
}

void Window::SetOwner(backend::WindowPeer* owner) {
    owner_ = static_cast<Window*>(owner);
}

void Window::Change(unsigned what) {
    // A shown window does it at once; a hidden one when it is next shown.
    pending_ |= what;
    if (IsWindowVisible(hwnd_) != 0) {
        Realise();
    }
}

void Window::Realise() {
    // A window that knows nothing of scales is placed and sized in its own pixels.
    const DpiContext context(Unaware());
    HandleNeeded();
    if (hwnd_ == nullptr) {
        return;
    }
    const unsigned pending = std::exchange(pending_, 0U);
    if ((pending & pendingFrame) != 0) {
        SetWindowLongPtrW(
            hwnd_, GWL_STYLE,
            static_cast<LONG_PTR>(Style() | (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE)));
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(ExStyle()));
    }
    if ((pending & pendingMenu) != 0) {
        ::SetMenu(hwnd_, menu_);
    }
    if ((pending & pendingIcon) != 0) {
        HICON former = icon_;
        icon_ = iconImage_.Empty() ? nullptr : IconOf(iconImage_);
        // The large icon only: the system makes the small one from it, as it would from the
        // same picture given as the small icon (under Wine each one set is turned into the X
        // window's icon property again).
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
        if (former != nullptr) {
            DestroyIcon(former);
        }
    }
    if ((pending & (pendingFrame | pendingMenu)) != 0) {
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if ((pending & (pendingFrame | pendingSize | pendingMenu)) != 0) {
        Resize();
    }
}

namespace {
// A menu's entries: each command with its number as its identifier.
void AddItems(HMENU menu, const std::vector<backend::MenuEntry>& entries) {
    for (const backend::MenuEntry& entry : entries) {
        const std::wstring caption = Wide(entry.caption);
        if (entry.line) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else if (!entry.items.empty()) {
            HMENU sub = CreatePopupMenu();
            AddItems(sub, entry.items);
            AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                        caption.c_str());
        } else {
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(entry.command), caption.c_str());
        }
    }
}
} // namespace

void Window::SetMenu(const std::vector<backend::MenuEntry>& entries) {
    // The bar goes on the window with the rest.
    if (hwnd_ != nullptr && GetMenu(hwnd_) != nullptr) {
        ::SetMenu(hwnd_, nullptr);
    }
    if (menu_ != nullptr) {
        DestroyMenu(menu_);
        menu_ = nullptr;
    }
    if (!entries.empty()) {
        menu_ = CreateMenu();
        AddItems(menu_, entries);
    }
    Change(pendingMenu);
}

void Window::SetIcon(const Bitmap& icon) {
    iconImage_ = icon;
    Change(pendingIcon);
}

POINT Window::Placement(bool centred, int left, int top, int width, int height) const {
    if (!centred) {
        return {left, top};
    }
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return {area.left + ((area.right - area.left) - width) / 2,
            area.top + ((area.bottom - area.top) - height) / 2};
}

void Window::Place(bool centred, int left, int top) {
    // A window that knows nothing of scales is placed and sized in its own pixels.
    const DpiContext context(Unaware());
    RECT w{};
    GetWindowRect(hwnd_, &w);
    const POINT at = Placement(centred, left, top, w.right - w.left, w.bottom - w.top);
    // A window made where it is to be shown (its first showing) is not moved again.
    if (at.x != w.left || at.y != w.top) {
        SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Window::Show(bool centred, int left, int top) {
    if (hwnd_ == nullptr) {
        // Made where it is shown, with the frame its size will have (a menu bar that wraps
        // makes it taller once made: then it is placed again).
        const DpiContext context(Unaware());
        RECT r{0, 0, clientW_, clientH_};
        AdjustForDpi(r, Style(), menu_ != nullptr, ExStyle(), Unaware() ? 96 : SystemDpi());
        createAt_ = Placement(centred, left, top, r.right - r.left, r.bottom - r.top);
    }
    Realise();
    if (IsWindowVisible(hwnd_) == 0) {
        // A window that belongs to another stays above it.
        HWND owner = owner_ != nullptr ? owner_->Hwnd() : nullptr;
        if (reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT)) != owner) {
            SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
        }
        if (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) != static_cast<LONG_PTR>(ExStyle())) {
            SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(ExStyle()));
        }
        Place(centred, left, top);
    }
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
    UpdateWindow(hwnd_);
}

void Window::Hide() {
    if (hwnd_ != nullptr) {
        ShowWindow(hwnd_, SW_HIDE);
    }
}

bool Window::Visible() const {
    return IsWindowVisible(hwnd_) != 0;
}

void Window::BeginModal(bool centred, int left, int top) {
    Realise();
    disabled_.clear();
    Others others{hwnd_, &disabled_};
    EnumThreadWindows(GetCurrentThreadId(), CollectOthers, reinterpret_cast<LPARAM>(&others));
    for (HWND w : disabled_) {
        EnableWindow(w, FALSE);
    }
    Show(centred, left, top);
}

void Window::EndModal() {
    // The other windows take input again before this one goes, so that the activation goes
    // back to the window that opened it and not to another program.
    for (HWND w : disabled_) {
        if (IsWindow(w) != 0) {
            EnableWindow(w, TRUE);
        }
    }
    disabled_.clear();
    if (hwnd_ != nullptr) {
        ShowWindow(hwnd_, SW_HIDE);
    }
}

void Window::Activate() {
    if (hwnd_ != nullptr && IsWindowVisible(hwnd_) != 0) {
        SetForegroundWindow(hwnd_);
        SetActiveWindow(hwnd_);
    }
}

void Window::FocusClient() {
    // The window itself takes the keys; none of its controls is to have them back.
    focus_ = nullptr;
    if (hwnd_ != nullptr) {
        ::SetFocus(hwnd_);
    }
}

void Window::Invalidate(const TRect& r) {
    if (hwnd_ == nullptr) {
        return; // (a null window would be every window of the screen)
    }
    const RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    InvalidateRect(hwnd_, &rc, FALSE);
}

void Window::Update() {
    if (IsWindowVisible(hwnd_) != 0) {
        UpdateWindow(hwnd_);
    }
}

bool Window::Active() const {
    return hwnd_ != nullptr && GetActiveWindow() == hwnd_;
}

void Window::AccessibleEvent(access::Event event, const access::Element& element) {
    TellScreenReaders(*this, event, element);
}

void Window::Paint() {
    PaintBuffered(hwnd_, [this](backend::PaintDevice& device, const TRect& dirty) {
        host_.Paint(device, dirty);
    });
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<Window*>(create->lpCreateParams)->hwnd_ = hwnd;
    }
    Window* window = Of(hwnd);
    if (window == nullptr) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    return window->WindowProc(message, wparam, lparam);
}

LRESULT Window::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (const auto mouse = MouseOf(hwnd_, message, wparam, lparam)) {
        host_.Mouse(mouse->action, mouse->button, mouse->shift, mouse->x, mouse->y);
        return 0;
    }
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    case WM_GETOBJECT:
        if (const LRESULT served = ServeAccessibleObject(hwnd_, wparam, lparam); served != 0) {
            return served;
        }
        break;
    case WM_MOUSEMOVE: {
        const bool first = tips_ == nullptr;
        MakeTips();
        TrackHint(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
        if (first && tips_ != nullptr) {
            // The tooltip watches the window from now on; it is told of this move too.
            MSG move{hwnd_, message, wparam, lparam, static_cast<DWORD>(GetMessageTime()), {}};
            SendMessageW(tips_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
        }
        break;
    }
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wparam) == hwnd_ && LOWORD(lparam) == HTCLIENT) {
            POINT p{};
            GetCursorPos(&p);
            ScreenToClient(hwnd_, &p);
            const bool hand = host_.CursorAt(p.x, p.y) == crHandPoint;
            SetCursor(
                LoadCursorW(nullptr, hand ? MAKEINTRESOURCEW(32649) : MAKEINTRESOURCEW(32512)));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        host_.CloseRequested();
        return 0;
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale: where the system suggests, laid out again at the
        // new scale, which the form asks for (ScreenDpi).
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        dpi_ = LOWORD(wparam);
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        host_.ScreenScaleChanged();
        return 0;
    }
    case WM_COMMAND:
        if (lparam == 0) {
            // A menu command, or an accelerator: its number.
            host_.MenuChosen(LOWORD(wparam));
            return 0;
        }
        if (ChildPeer* child = ChildPeer::Of(reinterpret_cast<HWND>(lparam)); child != nullptr) {
            child->Command(HIWORD(wparam));
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            focus_ = focus != nullptr && IsChild(hwnd_, focus) != 0 ? focus : focus_;
        }
        break;
    case WM_SETFOCUS:
        // The focus goes back to the control that had it, or to the first that can take it.
        if (focus_ != nullptr && IsWindow(focus_) != 0 && IsChild(hwnd_, focus_) != 0) {
            ::SetFocus(focus_);
        } else {
            host_.FocusEntered();
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

} // namespace vcl::win32
