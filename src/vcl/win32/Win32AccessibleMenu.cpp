// A form's menu bar as Windows' screen readers find it through MSAA: the bar, its drop-downs and
// their items, read from the window's own menu. The system's object for a menu would run a
// command for a reader behind a modal window, and answer that it was done; this one says, from
// the window's host, that a window under a modal one or a message box takes no input: its items
// are unavailable and their action is refused (DISP_E_MEMBERNOTFOUND).
//
// An item that opens a drop-down is an object of its own, whose children are the drop-down's
// items; the others are simple elements of the bar or drop-down they are in, child id = place + 1.
// An object holds its window and its menu, and answers errors once either has gone.
#include "Win32Accessible.h"

#include <string>

namespace vcl::win32 {

namespace {

// "&Nouvelle partie" as it reads: the access key's marker gone, "&&" one "&".
std::wstring WithoutMarker(const std::wstring& caption) {
    std::wstring text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&' && i + 1 < caption.size()) {
            ++i;
        }
        text += caption[i];
    }
    return text;
}

class MenuAccessible final : public WithoutLateBinding<IAccessible> {
public:
    // The bar of a window (`parent` null), or the drop-down of an item of `parent`'s menu.
    MenuAccessible(HWND window, HMENU menu, MenuAccessible* parent, int place)
        : window_(window), menu_(menu), parent_(parent), place_(place) {
        if (parent_ != nullptr) {
            parent_->AddRef();
        }
    }
    ~MenuAccessible() {
        if (parent_ != nullptr) {
            parent_->Release();
        }
    }
    MenuAccessible(const MenuAccessible&) = delete;
    MenuAccessible& operator=(const MenuAccessible&) = delete;
    MenuAccessible(MenuAccessible&&) = delete;
    MenuAccessible& operator=(MenuAccessible&&) = delete;

    // ---- IUnknown ----
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) ||
            riid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // ---- IAccessible ----
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (parent == nullptr) {
            return E_POINTER;
        }
        *parent = nullptr;
        if (!Alive()) {
            return CO_E_OBJNOTCONNECTED;
        }
        if (parent_ != nullptr) {
            parent_->AddRef();
            *parent = parent_;
            return S_OK;
        }
        // The bar lies in the system's object of its window.
        return SystemWindowObject(window_, parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (count == nullptr) {
            return E_POINTER;
        }
        *count = Alive() ? GetMenuItemCount(menu_) : 0;
        return Alive() ? S_OK : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
        if (child == nullptr) {
            return E_POINTER;
        }
        *child = nullptr;
        int item = 0;
        if (const HRESULT found = Find(id, item); found != S_OK) {
            return found;
        }
        if (item < 0) {
            return E_INVALIDARG;
        }
        HMENU sub = GetSubMenu(menu_, item);
        if (sub == nullptr) {
            return S_FALSE; // a simple element
        }
        *child = new MenuAccessible(window_, sub, this, item);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        return Text(id, name, [this](int item) { return WithoutMarker(CaptionOf(item)); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
        return Text(id, value, [](int) { return std::wstring(); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override {
        return Text(id, description, [](int) { return std::wstring(); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        if (role == nullptr) {
            return E_POINTER;
        }
        VariantInit(role);
        int item = 0;
        if (const HRESULT found = Find(id, item); found != S_OK) {
            return found;
        }
        role->vt = VT_I4;
        if (item < 0) {
            role->lVal = parent_ == nullptr ? ROLE_SYSTEM_MENUBAR : ROLE_SYSTEM_MENUITEM;
        } else {
            role->lVal = IsLine(item) ? ROLE_SYSTEM_SEPARATOR : ROLE_SYSTEM_MENUITEM;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
        if (state == nullptr) {
            return E_POINTER;
        }
        VariantInit(state);
        int item = 0;
        if (const HRESULT found = Find(id, item); found != S_OK) {
            return found;
        }
        DWORD bits = 0;
        if (!TakesInput() || (item >= 0 && (Flags(item) & MF_GRAYED) != 0)) {
            bits |= STATE_SYSTEM_UNAVAILABLE;
        }
        if (item >= 0 && GetSubMenu(menu_, item) != nullptr) {
            bits |= STATE_SYSTEM_HASPOPUP;
        }
        bits |= (bits & STATE_SYSTEM_UNAVAILABLE) == 0 ? STATE_SYSTEM_FOCUSABLE : 0U;
        state->vt = VT_I4;
        state->lVal = static_cast<LONG>(bits);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* help) override {
        return Text(id, help, [](int) { return std::wstring(); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id, long* topic) override {
        if (topic != nullptr) {
            *topic = 0;
        }
        return Text(id, file, [](int) { return std::wstring(); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* keys) override {
        return Text(id, keys, [](int) { return std::wstring(); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (focus != nullptr) {
            VariantInit(focus);
        }
        return Alive() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection != nullptr) {
            VariantInit(selection);
        }
        return Alive() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
        return Text(id, action, [this](int item) {
            return item >= 0 && Command(item) != 0 && TakesInput()
                       ? Wide(
                             Window::Of(window_)->Host().Reader().ActionName(access::Action::Press))
                       : std::wstring();
        });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long /*flags*/, VARIANT id) override {
        int item = 0;
        const HRESULT found = Find(id, item);
        return found != S_OK ? found : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* width, long* height,
                                          VARIANT id) override {
        if (x == nullptr || y == nullptr || width == nullptr || height == nullptr) {
            return E_POINTER;
        }
        *x = *y = *width = *height = 0;
        int item = 0;
        if (const HRESULT found = Find(id, item); found != S_OK) {
            return found;
        }
        // Only the bar's items have a place while no drop-down is open.
        RECT r{};
        const int at = item >= 0 ? item : place_;
        HMENU in = item >= 0 ? menu_ : (parent_ != nullptr ? parent_->menu_ : nullptr);
        if (in == nullptr || GetMenu(window_) != in ||
            GetMenuItemRect(window_, in, static_cast<UINT>(at), &r) == FALSE) {
            return DISP_E_MEMBERNOTFOUND;
        }
        *x = r.left;
        *y = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long /*direction*/, VARIANT start,
                                          VARIANT* end) override {
        if (end == nullptr) {
            return E_POINTER;
        }
        VariantInit(end);
        int item = 0;
        const HRESULT found = Find(start, item);
        return found != S_OK ? found : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long /*x*/, long /*y*/, VARIANT* hit) override {
        if (hit != nullptr) {
            VariantInit(hit);
        }
        return Alive() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
        int item = 0;
        if (const HRESULT found = Find(id, item); found != S_OK) {
            return found;
        }
        // A command, from the message loop once this call has returned; none behind a modal
        // window, none for an item that opens a drop-down.
        const UINT command = item >= 0 ? Command(item) : 0;
        if (command == 0 || !TakesInput() || (Flags(item) & MF_GRAYED) != 0) {
            return DISP_E_MEMBERNOTFOUND;
        }
        PostMessageW(window_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    [[nodiscard]] bool Alive() const {
        return IsWindow(window_) != FALSE && Window::Of(window_) != nullptr &&
               IsMenu(menu_) != FALSE;
    }
    [[nodiscard]] bool TakesInput() const {
        Window* window = Window::Of(window_);
        return window != nullptr && window->Host().TakesInput();
    }
    // The item a child id names (its place), -1 for the object itself.
    HRESULT Find(const VARIANT& id, int& item) const {
        if (!Alive()) {
            return CO_E_OBJNOTCONNECTED;
        }
        if (id.vt != VT_I4 || id.lVal < 0 || id.lVal > GetMenuItemCount(menu_)) {
            return E_INVALIDARG;
        }
        item = static_cast<int>(id.lVal) - 1;
        return S_OK;
    }
    [[nodiscard]] UINT Flags(int item) const {
        return GetMenuState(menu_, static_cast<UINT>(item), MF_BYPOSITION);
    }
    [[nodiscard]] bool IsLine(int item) const { return (Flags(item) & MF_SEPARATOR) != 0; }
    [[nodiscard]] UINT Command(int item) const {
        const UINT id = GetMenuItemID(menu_, item);
        return id == static_cast<UINT>(-1) ? 0 : id;
    }
    [[nodiscard]] std::wstring CaptionOf(int item) const {
        if (item < 0) {
            return parent_ != nullptr ? parent_->CaptionOf(place_) : std::wstring();
        }
        wchar_t text[256] = {};
        GetMenuStringW(menu_, static_cast<UINT>(item), text, 256, MF_BYPOSITION);
        return text;
    }
    template <class F> HRESULT Text(const VARIANT& id, BSTR* out, F text) const {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        int item = 0;
        if (const HRESULT found = Find(id, item); found != S_OK) {
            return found;
        }
        const std::wstring t = text(item);
        if (t.empty()) {
            return S_FALSE;
        }
        *out = ReaderString(t);
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    HWND window_;
    HMENU menu_;
    MenuAccessible* parent_;
    int place_;
    ULONG references_ = 1;
};

} // namespace

IAccessible* MakeMenuAccessible(HWND window) {
    HMENU bar = GetMenu(window);
    return bar != nullptr ? new MenuAccessible(window, bar, nullptr, 0) : nullptr;
}

} // namespace vcl::win32
