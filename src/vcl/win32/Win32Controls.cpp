// The two windowed controls on the Windows API: the system's list box, drawn by its owner row by
// row, and its push button.
#include "Win32Backend.h"

#include <algorithm>

namespace vcl::win32 {

namespace {

// What a child window does for every kind: place, show, font, text, focus, repaint. Its system
// window is made with its form's, or at once if that one is there: until then the control keeps
// its place, visibility, font, tab stop and text, and gives them to the window it is made with.
template <class Base> class Child : public Base, public ChildPeer {
public:
    Child(Window& parent, const wchar_t* windowClass, DWORD style, DWORD exStyle)
        : parent_(parent), class_(windowClass), style_(style), exStyle_(exStyle) {
        if (parent_.Made()) {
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
    }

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
    ListBox(TListBox& list, Window& parent)
        : Child(parent, L"LISTBOX",
                WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOTIFY |
                    LBS_NOINTEGRALHEIGHT,
                WS_EX_CLIENTEDGE),
          list_(list) {}
    ~ListBox() override {
        if (brush_ != nullptr) {
            DeleteObject(brush_);
        }
    }
    ListBox(const ListBox&) = delete;
    ListBox& operator=(const ListBox&) = delete;
    ListBox(ListBox&&) = delete;
    ListBox& operator=(ListBox&&) = delete;

    void SetItemHeight(int height) override {
        itemHeight_ = height;
        if (hwnd_ == nullptr) {
            return; // its rows will be measured as they come
        }
        const auto count = static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            SendMessageW(hwnd_, LB_SETITEMHEIGHT, static_cast<WPARAM>(i), height);
        }
    }
    void SetColor(Rgb color) override {
        if (brush_ != nullptr) {
            DeleteObject(brush_);
        }
        brush_ = CreateSolidBrush(ToColorRef(color));
        Invalidate();
    }
    // The list keeps the rows' spoken texts, which the system gives to screen readers; the
    // rows themselves are drawn from the layer's texts. A list with rows has its window: until
    // it is made, the list is empty, its first row shown is 0 and none is selected.
    void RowAdded(int index) override {
        SendMessageW(Hwnd(), LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Wide(list_.ItemSpeech(index)).c_str()));
    }
    void RowsCleared() override {
        if (hwnd_ != nullptr) {
            SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
        }
    }
    [[nodiscard]] int TopIndex() const override {
        return hwnd_ != nullptr ? static_cast<int>(SendMessageW(hwnd_, LB_GETTOPINDEX, 0, 0)) : 0;
    }
    void SetTopIndex(int index) override {
        if (hwnd_ != nullptr) {
            SendMessageW(hwnd_, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, index)), 0);
        }
    }
    [[nodiscard]] int ItemIndex() const override {
        const auto i =
            hwnd_ != nullptr ? static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)) : LB_ERR;
        return i == LB_ERR ? -1 : i;
    }
    void SetItemIndex(int index) override {
        if (hwnd_ != nullptr) {
            SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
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

    void Command(WORD code) override {
        if (code == LBN_SELCHANGE) {
            // The current row moved, by the keys or a press: the screen reader goes there too.
            list_.RowPressed(ItemIndex());
        } else if (code == LBN_SETFOCUS) {
            list_.DoEnter();
        }
    }
    void MeasureItem(MEASUREITEMSTRUCT& item) override {
        item.itemHeight = static_cast<UINT>(itemHeight_);
    }
    void DrawItem(const DRAWITEMSTRUCT& item) override {
        if (item.itemID == static_cast<UINT>(-1)) {
            return; // an empty list with the focus: nothing to draw
        }
        TOwnerDrawState state = 0;
        state |= (item.itemState & ODS_SELECTED) != 0 ? odSelected : 0;
        state |= (item.itemState & ODS_FOCUS) != 0 ? odFocused : 0;
        DcDevice device(item.hDC);
        const RECT& r = item.rcItem;
        list_.DrawItem(device, static_cast<int>(item.itemID),
                       TRect{r.left, r.top, r.right, r.bottom}, state);
    }
    HBRUSH Background() override { return brush_; }
    void NameChanged(const String& name) override { SetText(name); }

private:
    TListBox& list_;
    HBRUSH brush_ = nullptr;
    int itemHeight_ = 13;
};

class Button : public Child<backend::ButtonPeer> {
public:
    Button(TButton& button, Window& parent)
        : Child(parent, L"BUTTON", BS_PUSHBUTTON, 0), button_(button) {}

    void SetCaption(const String& caption) override { SetText(caption); }
    void Command(WORD code) override {
        if (code == BN_CLICKED) {
            button_.Click();
        }
    }

private:
    TButton& button_;
};

} // namespace

std::unique_ptr<backend::ListBoxPeer> MakeListBox(TListBox& list, backend::WindowPeer& parent) {
    return std::make_unique<ListBox>(list, static_cast<Window&>(parent));
}

std::unique_ptr<backend::ButtonPeer> MakeButton(TButton& button, backend::WindowPeer& parent) {
    return std::make_unique<Button>(button, static_cast<Window&>(parent));
}

} // namespace vcl::win32
