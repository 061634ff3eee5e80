// The two windowed controls on the Windows API: the system's list box, drawn by its owner row by
// row, and its push button.
#include "Win32Backend.h"

#include <algorithm>

namespace vcl::win32 {

namespace {

// What a child window does for every kind: place, show, font, focus, repaint.
template <class Base> class Child : public Base, public ChildPeer {
public:
    Child(Window& parent, const wchar_t* windowClass, DWORD style, DWORD exStyle)
        : hwnd_(CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | style, 0, 0, 0, 0,
                                parent.Hwnd(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(parent.NextChildId())),
                                GetModuleHandleW(nullptr), nullptr)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(static_cast<ChildPeer*>(this)));
    }
    ~Child() override {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&&) = delete;
    Child& operator=(Child&&) = delete;

    void SetBounds(const TRect& r) override {
        MoveWindow(hwnd_, r.Left, r.Top, r.Width(), r.Height(), TRUE);
    }
    void SetVisible(bool visible) override { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }
    void SetFont(const TFont& font) override {
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(font)), TRUE);
    }
    void SetTabStop(bool tabStop) override {
        const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
        SetWindowLongPtrW(hwnd_, GWL_STYLE, tabStop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
    void SetFocus() override { ::SetFocus(hwnd_); }
    [[nodiscard]] bool Focused() const override { return GetFocus() == hwnd_; }
    void Invalidate() override { InvalidateRect(hwnd_, nullptr, TRUE); }
    void Update() override { UpdateWindow(hwnd_); }
    [[nodiscard]] void* Handle() const override { return hwnd_; }

protected:
    HWND hwnd_;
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
        const auto count = static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            SendMessageW(hwnd_, LB_SETITEMHEIGHT, static_cast<WPARAM>(i), height);
        }
    }
    void SetColor(std::uint32_t rgb) override {
        if (brush_ != nullptr) {
            DeleteObject(brush_);
        }
        brush_ = CreateSolidBrush(rgb);
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    // The list keeps the rows' spoken texts, which the system gives to screen readers; the
    // rows themselves are drawn from the layer's texts.
    void RowAdded(int index) override {
        SendMessageW(hwnd_, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Wide(list_.ItemSpeech(index)).c_str()));
    }
    void RowsCleared() override { SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0); }
    // Its name for screen readers, as its window text: a list box shows none.
    void AccessibleNameChanged() override {
        SetWindowTextW(hwnd_, Wide(list_.AccessibleText()).c_str());
    }
    [[nodiscard]] int TopIndex() const override {
        return static_cast<int>(SendMessageW(hwnd_, LB_GETTOPINDEX, 0, 0));
    }
    void SetTopIndex(int index) override {
        SendMessageW(hwnd_, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, index)), 0);
    }
    [[nodiscard]] int ItemIndex() const override {
        const auto i = static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
        return i == LB_ERR ? -1 : i;
    }
    void SetItemIndex(int index) override {
        SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    [[nodiscard]] TSize RowArea() const override {
        RECT r{};
        GetClientRect(hwnd_, &r);
        return {r.right - r.left, r.bottom - r.top};
    }

    void Command(WORD code) override {
        if (code == LBN_SELCHANGE) {
            list_.Click();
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

private:
    TListBox& list_;
    HBRUSH brush_ = nullptr;
    int itemHeight_ = 13;
};

class Button : public Child<backend::ButtonPeer> {
public:
    Button(TButton& button, Window& parent)
        : Child(parent, L"BUTTON", BS_PUSHBUTTON, 0), button_(button) {}

    void SetCaption(const String& caption) override {
        SetWindowTextW(hwnd_, Wide(caption).c_str());
    }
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
