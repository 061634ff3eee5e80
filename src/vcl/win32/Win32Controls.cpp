// The two windowed controls on the Windows API: the list box, a framed window of the layer's own
// with the system's scroll bar, whose rows the layer paints and whose keys, presses and scrolling
// it decides, and the system's push button.
#include "Win32Backend.h"

#include <algorithm>

namespace vcl::win32 {

namespace {

// What a child window does for every kind: place, show, font, text, focus, repaint. Its system
// window is made with its form's, or at once if that one is there: until then the control keeps
// its place, visibility, font, tab stop and text, and gives them to the window it is made with.
template <class Base> class Child : public Base, public ChildPeer {
public:
    Child(Window& parent, const wchar_t* windowClass, DWORD style, DWORD exStyle,
          backend::ControlHost& host)
        : host_(host), parent_(parent), class_(windowClass), style_(style), exStyle_(exStyle) {
        if (parent_.Created() != nullptr) {
            Child::MakeWindow();
        } else {
            parent_.Wait(*this);
        }
    }
    ~Child() override {
        parent_.Forget(*this);
        if (hwnd_ != nullptr) {
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            DestroyWindow(hwnd_);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&&) = delete;
    Child& operator=(Child&&) = delete;

    void MakeWindow() final {
        // The form's window first, which makes those of the controls waiting for it, this one
        // among them if it waits.
        HWND parent = parent_.Hwnd();
        if (hwnd_ != nullptr) {
            return;
        }
        const DpiContext context(parent_.Unaware());
        hwnd_ = CreateWindowExW(
            exStyle_, class_, Wide(text_).c_str(),
            WS_CHILD | style_ | (visible_ ? WS_VISIBLE : 0U) | (tabStop_ ? WS_TABSTOP : 0U),
            bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height(), parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(parent_.NextChildId())),
            GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(static_cast<ChildPeer*>(this)));
        ServeAccessibility(hwnd_);
        if (font_ != nullptr) {
            SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        }
        Made();
    }
    [[nodiscard]] HWND Created() const final { return hwnd_; }

    void SetBounds(const TRect& r) override {
        bounds_ = r;
        if (hwnd_ != nullptr) {
            MoveWindow(hwnd_, r.Left, r.Top, r.Width(), r.Height(), TRUE);
        }
    }
    void SetVisible(bool visible) override {
        visible_ = visible;
        if (hwnd_ != nullptr) {
            ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
        }
    }
    void SetFont(const FontFace& font) override {
        font_ = FontOf(font);
        if (hwnd_ != nullptr) {
            SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        }
    }
    void SetTabStop(bool tabStop) override {
        tabStop_ = tabStop;
        if (hwnd_ != nullptr) {
            const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
            SetWindowLongPtrW(hwnd_, GWL_STYLE,
                              tabStop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
        }
    }
    void SetFocus() override { ::SetFocus(Hwnd()); }
    [[nodiscard]] bool Focused() const override { return hwnd_ != nullptr && GetFocus() == hwnd_; }
    void SetAccessibleName(const String& /*name*/) override {}
    void Invalidate() override {
        if (hwnd_ != nullptr) {
            InvalidateRect(hwnd_, nullptr, TRUE);
        }
    }
    void Update() override {
        if (hwnd_ != nullptr) {
            UpdateWindow(hwnd_);
        }
    }
    [[nodiscard]] void* Handle() override { return Hwnd(); }

protected:
    // The system's window was just made: what it holds beyond the common settings.
    virtual void Made() {}
    // The system's window, made (with its form's) if it is not yet.
    HWND Hwnd() {
        if (hwnd_ == nullptr) {
            MakeWindow();
        }
        return hwnd_;
    }
    // The window's text: a button's caption, a list's name for screen readers.
    void SetText(const String& text) {
        text_ = text;
        if (hwnd_ != nullptr) {
            SetWindowTextW(hwnd_, Wide(text).c_str());
        }
    }
    [[nodiscard]] const TRect& Bounds() const { return bounds_; }
    [[nodiscard]] Window& Parent() const { return parent_; }
    HWND hwnd_ = nullptr;
    backend::ControlHost& host_;

private:
    Window& parent_;
    const wchar_t* class_;
    DWORD style_;
    DWORD exStyle_;
    TRect bounds_{};
    bool visible_ = false;
    bool tabStop_ = false;
    HFONT font_ = nullptr;
    String text_;
};

class ListBox : public Child<backend::ListBoxPeer> {
public:
    ListBox(backend::ListHost& host, Window& parent)
        : Child(parent, ListClass, WS_VSCROLL, WS_EX_CLIENTEDGE, host), list_(host) {}

    void SetScrollBar(int rows, int visible, int first) override {
        rows_ = rows;
        visible_ = visible;
        first_ = first;
        ApplyScrollBar();
    }
    void InvalidateRows(const TRect& r) override {
        if (hwnd_ != nullptr) {
            const RECT rc{r.Left, r.Top, r.Right, r.Bottom}; // its client area is the rows' area
            InvalidateRect(hwnd_, &rc, FALSE);
        }
    }
    [[nodiscard]] TRect RowArea() const override {
        const UINT dpi = static_cast<UINT>(Parent().ScreenDpi());
        const int edgeX = MetricForDpi(SM_CXEDGE, dpi);
        const int edgeY = MetricForDpi(SM_CYEDGE, dpi);
        if (hwnd_ == nullptr) {
            // Inside its sunken edge; an empty list has no scroll bar.
            const TRect& b = Bounds();
            return {edgeX, edgeY, std::max(edgeX, b.Width() - edgeX),
                    std::max(edgeY, b.Height() - edgeY)};
        }
        // The client area, where the window's frame puts it.
        RECT window{};
        GetWindowRect(hwnd_, &window);
        POINT origin{0, 0};
        ClientToScreen(hwnd_, &origin);
        RECT r{};
        GetClientRect(hwnd_, &r);
        const int left = origin.x - window.left;
        const int top = origin.y - window.top;
        return {left, top, left + r.right, top + r.bottom};
    }
    // The system's own object of the window is named by its text.
    void SetAccessibleName(const String& name) override { SetText(name); }

    // What its window is told.
    LRESULT Procedure(UINT message, WPARAM wparam, LPARAM lparam) {
        if (const auto mouse = MouseOf(hwnd_, message, wparam, lparam)) {
            list_.RowsMouse(mouse->action, mouse->button, mouse->shift, mouse->x, mouse->y);
            return 0;
        }
        switch (message) {
        case WM_PAINT:
            PaintBuffered(hwnd_, [this](backend::PaintDevice& device, const TRect& dirty) {
                list_.PaintRows(device, dirty);
            });
            return 0;
        case WM_ERASEBKGND:
            return 1; // the paint covers everything
        case WM_MOUSEWHEEL:
            list_.Wheel(GET_WHEEL_DELTA_WPARAM(wparam));
            return 0;
        case WM_VSCROLL:
            Scrolled(LOWORD(wparam));
            return 0;
        case WM_SETFOCUS:
            host_.FocusChanged(true);
            return 0;
        case WM_KILLFOCUS:
            host_.FocusChanged(false);
            return 0;
        default:
            return DefWindowProcW(hwnd_, message, wparam, lparam);
        }
    }

protected:
    void Made() override { ApplyScrollBar(); }

private:
    void ApplyScrollBar() {
        if (hwnd_ == nullptr) {
            return;
        }
        // The bar shows while the rows do not all fit.
        SCROLLINFO info{sizeof(SCROLLINFO),
                        SIF_RANGE | SIF_PAGE | SIF_POS,
                        0,
                        std::max(0, rows_ - 1),
                        static_cast<UINT>(std::max(1, visible_)),
                        first_,
                        0};
        SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    }
    // The scroll bar's parts as the system's bars move: a row, a page, the thumb, an end.
    void Scrolled(WORD part) {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd_, SB_VERT, &info);
        const int page = static_cast<int>(info.nPage);
        int first = info.nPos;
        switch (part) {
        case SB_LINEUP:
            first -= 1;
            break;
        case SB_LINEDOWN:
            first += 1;
            break;
        case SB_PAGEUP:
            first -= page;
            break;
        case SB_PAGEDOWN:
            first += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            first = info.nTrackPos;
            break;
        case SB_TOP:
            first = 0;
            break;
        case SB_BOTTOM:
            first = info.nMax;
            break;
        default:
            return;
        }
        list_.Scrolled(first);
    }

    backend::ListHost& list_;
    int rows_ = 0;
    int visible_ = 1;
    int first_ = 0;
};

class Button : public Child<backend::ButtonPeer> {
public:
    Button(backend::ButtonHost& host, Window& parent)
        : Child(parent, L"BUTTON", BS_PUSHBUTTON | BS_NOTIFY, 0, host), button_(host) {}

    void SetCaption(const String& caption) override { SetText(caption); }
    void Command(WORD code) override {
        if (code == BN_CLICKED) {
            button_.Clicked();
        } else if (code == BN_SETFOCUS || code == BN_KILLFOCUS) {
            button_.FocusChanged(code == BN_SETFOCUS);
        }
    }

private:
    backend::ButtonHost& button_;
};

} // namespace

std::unique_ptr<backend::ListBoxPeer> MakeListBox(backend::ListHost& host,
                                                  backend::WindowPeer& parent) {
    return std::make_unique<ListBox>(host, static_cast<Window&>(parent));
}

std::unique_ptr<backend::ButtonPeer> MakeButton(backend::ButtonHost& host,
                                                backend::WindowPeer& parent) {
    return std::make_unique<Button>(host, static_cast<Window&>(parent));
}

LRESULT CALLBACK ListProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Until the list keeps its window (as it is made), the system's own answers.
    if (auto* list = dynamic_cast<ListBox*>(ChildPeer::Of(hwnd)); list != nullptr) {
        return list->Procedure(message, wparam, lparam);
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

} // namespace vcl::win32
