// The layer's accessibility model, as each window's reader host answers it, served to Windows'
// screen readers through
// Microsoft Active Accessibility: NVDA and JAWS read it directly, Narrator through the system's
// bridge to UI Automation. Every role, name, state, action, place and child comes from the model;
// this file only translates.
//
// What a screen reader finds, from another process:
// - each form's window answers WM_GETOBJECT for its client area with an object of its own, whose
//   children are the form's controls in the model's order, child ids 1..n: the windowless ones as
//   simple elements of the form's object, the windowed ones (the history list, the about window's
//   button) as objects of their own, which their own windows also answer WM_GETOBJECT with (their
//   window procedures are wrapped for it);
// - the history list's object has its rows as simple elements, child id = row + 1, named as they
//   are spoken ("001 : jaune, rouge, bleu, jaune, valeur 3").
// An object is made when a screen reader first asks for it and kept, one a window, until its
// window goes: then it is disconnected from its readers, and answers errors to whoever still
// holds it. A row is no object: a long game keeps nothing for its rows, read or not.
//
// The libraries of COM and of accessibility (ole32, oleaut32, oleacc) are loaded when the first
// WM_GETOBJECT arrives, and COM is started then on the windows' thread: a game that nobody reads
// loads none of them. The events (NotifyWinEvent) are the window system's and always raised: a
// screen reader that runs before the game hears them and only then asks for objects.
#include "Win32Accessible.h"

#include <string>
#include <utility>
#include <vector>

namespace vcl::win32 {

namespace {

// ---- the libraries, loaded on the first question ----

template <class F> F Proc(HMODULE module, const char* name) {
    return module != nullptr
               ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

struct Libraries {
    LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
    HRESULT(WINAPI* createStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
    HRESULT(WINAPI* coDisconnectObject)(LPUNKNOWN, DWORD) = nullptr;
    BSTR(WINAPI* sysAllocStringLen)(const OLECHAR*, UINT) = nullptr;
    bool ready = false;
};

// Loaded, and COM started on this thread (the windows'), apartment-threaded, the first time.
const Libraries& Loaded() {
    static const Libraries libraries = [] {
        Libraries l;
        HMODULE com = LoadLibraryW(L"ole32.dll");
        HMODULE automation = LoadLibraryW(L"oleaut32.dll");
        HMODULE accessibility = LoadLibraryW(L"oleacc.dll");
        const auto start = Proc<HRESULT(WINAPI*)(LPVOID, DWORD)>(com, "CoInitializeEx");
        l.coDisconnectObject = Proc<decltype(l.coDisconnectObject)>(com, "CoDisconnectObject");
        l.sysAllocStringLen = Proc<decltype(l.sysAllocStringLen)>(automation, "SysAllocStringLen");
        l.lresultFromObject =
            Proc<decltype(l.lresultFromObject)>(accessibility, "LresultFromObject");
        l.createStdAccessibleObject =
            Proc<decltype(l.createStdAccessibleObject)>(accessibility, "CreateStdAccessibleObject");
        // COM may be started already, in either model: the objects are served all the same.
        const HRESULT started =
            start != nullptr ? start(nullptr, COINIT_APARTMENTTHREADED) : E_FAIL;
        l.ready = (SUCCEEDED(started) || started == RPC_E_CHANGED_MODE) &&
                  l.coDisconnectObject != nullptr && l.sysAllocStringLen != nullptr &&
                  l.lresultFromObject != nullptr && l.createStdAccessibleObject != nullptr;
        return l;
    }();
    return libraries;
}

// ---- the model in MSAA's words ----

LONG RoleOf(access::Role role) {
    switch (role) {
    case access::Role::Window:
        return ROLE_SYSTEM_CLIENT; // the client area of a window, under the system's own object
    case access::Role::Dialog:
        return ROLE_SYSTEM_DIALOG;
    case access::Role::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case access::Role::Link:
        return ROLE_SYSTEM_LINK;
    case access::Role::StaticText:
        return ROLE_SYSTEM_STATICTEXT;
    case access::Role::Graphic:
        return ROLE_SYSTEM_GRAPHIC;
    case access::Role::List:
        return ROLE_SYSTEM_LIST;
    case access::Role::ListItem:
        return ROLE_SYSTEM_LISTITEM;
    case access::Role::None:
        break;
    }
    return ROLE_SYSTEM_CLIENT;
}

LONG StatesOf(const access::States& s) {
    DWORD bits = 0;
    bits |= s.focusable ? STATE_SYSTEM_FOCUSABLE : 0U;
    bits |= s.focused ? STATE_SYSTEM_FOCUSED : 0U;
    bits |= s.pressed ? STATE_SYSTEM_PRESSED : 0U;
    bits |= s.unavailable ? STATE_SYSTEM_UNAVAILABLE : 0U;
    bits |= s.invisible ? STATE_SYSTEM_INVISIBLE : 0U;
    bits |= s.offscreen ? STATE_SYSTEM_OFFSCREEN : 0U;
    bits |= s.selectable ? STATE_SYSTEM_SELECTABLE : 0U;
    bits |= s.selected ? STATE_SYSTEM_SELECTED : 0U;
    return static_cast<LONG>(bits);
}

// The reader host of a form's system window, or null.
backend::ReaderHost* ReaderOf(HWND form) {
    Window* window = Window::Of(form);
    return window != nullptr ? &window->Host().Reader() : nullptr;
}

// The system window of an element that has one of its own (a form, a windowed control), once
// its form's window is made (which makes its controls' windows with it); null for the others.
HWND WindowOf(HWND form, const backend::ReaderHost& reader, const access::Element& e) {
    if (e.IsRow() || Window::Of(form) == nullptr) {
        return nullptr;
    }
    if (e == reader.Root()) {
        return form;
    }
    const auto* child = dynamic_cast<const ChildPeer*>(reader.PeerOf(e));
    return child != nullptr ? child->Created() : nullptr;
}

// The element of the model whose system window is one of a form's child windows, or an empty
// one.
access::Element ElementOf(HWND form, const backend::ReaderHost& reader, HWND child) {
    for (const access::Element& e : reader.ChildrenOf(reader.Root())) {
        if (child != nullptr && WindowOf(form, reader, e) == child) {
            return e;
        }
    }
    return {};
}

VARIANT Empty() {
    VARIANT v{};
    v.vt = VT_EMPTY;
    return v;
}

class Accessible;
Accessible* ObjectFor(HWND hwnd);

// ---- one window's object ----

// The object of a form's window (`control` null) or of one of its windowed controls. It names
// its own window (IOleWindow), as WindowFromAccessibleObject asks.
class Accessible final : public WithoutLateBinding<IAccessible>, public IOleWindow {
public:
    Accessible(HWND window, HWND form) : window_(window), form_(form) {}
    ~Accessible() = default;
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;
    Accessible(Accessible&&) = delete;
    Accessible& operator=(Accessible&&) = delete;

    // Its window has gone: every question is answered with an error from now on, and the screen
    // readers that hold it let it go.
    void Disconnect() {
        gone_ = true;
        Loaded().coDisconnectObject(static_cast<IAccessible*>(this), 0);
    }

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
        if (riid == __uuidof(IOleWindow)) {
            *out = static_cast<IOleWindow*>(this);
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

    // ---- IOleWindow: the window the object stands for ----
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) {
            return E_POINTER;
        }
        *window = gone_ ? nullptr : window_;
        return gone_ ? CO_E_OBJNOTCONNECTED : S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL /*enter*/) override { return E_NOTIMPL; }

    // ---- IAccessible ----
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (parent == nullptr) {
            return E_POINTER;
        }
        *parent = nullptr;
        if (!Alive()) {
            return CO_E_OBJNOTCONNECTED;
        }
        if (window_ == form_) {
            // A window's client area lies in the system's object of the window itself.
            return SystemWindowObject(window_, parent);
        }
        // A windowed control lies in its form's client area, straight: the system's object of
        // a child window between them answers nothing under Wine, where a screen reader going
        // up would be lost. Its own window it names itself (IOleWindow).
        return Dispatch(ObjectFor(form_), parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (count == nullptr) {
            return E_POINTER;
        }
        *count = 0;
        if (!Alive()) {
            return CO_E_OBJNOTCONNECTED;
        }
        *count = static_cast<long>(R().ChildrenOf(Self()).size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
        if (child == nullptr) {
            return E_POINTER;
        }
        *child = nullptr;
        access::Element e;
        if (const HRESULT found = Find(id, e); found != S_OK) {
            return found;
        }
        if (e == Self()) {
            return E_INVALIDARG;
        }
        // A windowed control is an object of its own; the others are simple elements.
        HWND own = WindowOf(form_, R(), e);
        return own != nullptr ? Dispatch(ObjectFor(own), child) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        return Text(id, name, [this](const access::Element& e) { return R().NameOf(e); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
        return Text(id, value, [](const access::Element&) { return String(); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override {
        return Text(id, description,
                    [this](const access::Element& e) { return R().DescriptionOf(e); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        if (role == nullptr) {
            return E_POINTER;
        }
        *role = Empty();
        access::Element e;
        if (const HRESULT found = Find(id, e); found != S_OK) {
            return found;
        }
        role->vt = VT_I4;
        role->lVal = RoleOf(R().RoleOf(e));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
        if (state == nullptr) {
            return E_POINTER;
        }
        *state = Empty();
        access::Element e;
        if (const HRESULT found = Find(id, e); found != S_OK) {
            return found;
        }
        state->vt = VT_I4;
        state->lVal = StatesOf(R().StatesOf(e));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* help) override {
        return Text(id, help, [](const access::Element&) { return String(); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id, long* topic) override {
        if (topic != nullptr) {
            *topic = 0;
        }
        return Text(id, file, [](const access::Element&) { return String(); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* keys) override {
        return Text(id, keys, [](const access::Element&) { return String(); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (focus == nullptr) {
            return E_POINTER;
        }
        *focus = Empty();
        if (!Alive()) {
            return CO_E_OBJNOTCONNECTED;
        }
        if (!Window::Of(form_)->Active()) {
            return S_FALSE; // the keys go to another window
        }
        access::Element at = R().Focus();
        if (at.Empty()) {
            // No command sent it anywhere yet: where the keyboard focus is.
            at = ElementOf(form_, R(), GetFocus());
            at = at.Empty() ? R().Root() : at;
        }
        return Place(at, focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection == nullptr) {
            return E_POINTER;
        }
        *selection = Empty();
        if (!Alive()) {
            return CO_E_OBJNOTCONNECTED;
        }
        for (const access::Element& child : R().ChildrenOf(Self())) {
            if (R().StatesOf(child).selected) {
                return Place(child, selection);
            }
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
        return Text(id, action, [this](const access::Element& e) {
            return R().ActionName(R().DefaultActionOf(e));
        });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long /*flags*/, VARIANT id) override {
        access::Element e;
        const HRESULT found = Find(id, e);
        return found != S_OK ? found : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* width, long* height,
                                          VARIANT id) override {
        if (x == nullptr || y == nullptr || width == nullptr || height == nullptr) {
            return E_POINTER;
        }
        *x = *y = *width = *height = 0;
        access::Element e;
        if (const HRESULT found = Find(id, e); found != S_OK) {
            return found;
        }
        // The model places it in its form's client area; a screen reader wants the screen's.
        const TRect box = R().BoundsOf(e);
        POINT origin{box.Left, box.Top};
        ClientToScreen(form_, &origin);
        *x = origin.x;
        *y = origin.y;
        *width = box.Width();
        *height = box.Height();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (end == nullptr) {
            return E_POINTER;
        }
        *end = Empty();
        access::Element from;
        if (const HRESULT found = Find(start, from); found != S_OK) {
            return found;
        }
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            const std::vector<access::Element> children = R().ChildrenOf(from);
            if (from != Self() || children.empty()) {
                return S_FALSE; // a simple element has no children
            }
            return Place(direction == NAVDIR_FIRSTCHILD ? children.front() : children.back(), end);
        }
        // The siblings in the model's order: the next one down or to the right, the former one up
        // or to the left.
        int step = 0;
        if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT) {
            step = 1;
        } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP ||
                   direction == NAVDIR_LEFT) {
            step = -1;
        } else {
            return E_INVALIDARG;
        }
        const access::Element parent = R().ParentOf(from);
        const std::vector<access::Element> siblings = R().ChildrenOf(parent);
        const int at = R().IndexOf(from) + step;
        if (parent.Empty() || at < 0 || at >= static_cast<int>(siblings.size())) {
            return S_FALSE;
        }
        const access::Element& next = siblings[static_cast<std::size_t>(at)];
        if (HWND own = WindowOf(form_, R(), next); own != nullptr) {
            return Hand(own, end);
        }
        // A simple element: of this object, or of its parent for a navigation from the object
        // itself, as MSAA has it.
        end->vt = VT_I4;
        end->lVal = at + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (hit == nullptr) {
            return E_POINTER;
        }
        *hit = Empty();
        if (!Alive()) {
            return CO_E_OBJNOTCONNECTED;
        }
        POINT p{x, y};
        ScreenToClient(form_, &p);
        const access::Element self = Self();
        if (!R().BoundsOf(self).Contains(p.x, p.y)) {
            return S_FALSE;
        }
        const access::Element child = R().ChildAt(self, p.x, p.y);
        return Place(child.Empty() ? self : child, hit);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
        access::Element e;
        if (const HRESULT found = Find(id, e); found != S_OK) {
            return found;
        }
        // Run from the message loop once this call has returned, never inside it.
        return R().DoDefaultAction(e) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // What its form's window answers for it, while the object and its window are there.
    [[nodiscard]] backend::ReaderHost* Reader() const { return gone_ ? nullptr : ReaderOf(form_); }
    // The same, once Alive has said it is there.
    [[nodiscard]] backend::ReaderHost& R() const { return *Reader(); }
    // The element it stands for: its form's window itself, or the control of its own window.
    [[nodiscard]] access::Element Self() const {
        const backend::ReaderHost* reader = Reader();
        if (reader == nullptr) {
            return {};
        }
        return window_ == form_ ? reader->Root() : ElementOf(form_, *reader, window_);
    }
    // Whether the object still stands for something of its form (its control is placed there).
    [[nodiscard]] bool Alive() const {
        const backend::ReaderHost* reader = Reader();
        const access::Element self = Self();
        return reader != nullptr && !self.Empty() && reader->Valid(self);
    }

    // The element a child id names: 0 the object itself, 1..n its children in the model's order.
    HRESULT Find(const VARIANT& id, access::Element& e) const {
        if (!Alive()) {
            return CO_E_OBJNOTCONNECTED;
        }
        if (id.vt != VT_I4) {
            return E_INVALIDARG;
        }
        if (id.lVal == CHILDID_SELF) {
            e = Self();
            return S_OK;
        }
        const std::vector<access::Element> children = R().ChildrenOf(Self());
        if (id.lVal < 1 || id.lVal > static_cast<long>(children.size())) {
            return E_INVALIDARG;
        }
        e = children[static_cast<std::size_t>(id.lVal - 1)];
        return S_OK;
    }

    template <class F> HRESULT Text(const VARIANT& id, BSTR* out, F text) const {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        access::Element e;
        if (const HRESULT found = Find(id, e); found != S_OK) {
            return found;
        }
        const std::wstring wide = Wide(text(e));
        if (wide.empty()) {
            return S_FALSE;
        }
        *out = ReaderString(wide);
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    // An element as a screen reader is handed it from this object: itself (CHILDID_SELF), a
    // simple element of its own (its child id), or an object of its own (the list, a button; or
    // the list for one of its rows, asked of the form).
    HRESULT Place(const access::Element& e, VARIANT* out) const {
        const access::Element self = Self();
        if (e == self) {
            out->vt = VT_I4;
            out->lVal = CHILDID_SELF;
            return S_OK;
        }
        access::Element child = e;
        if (R().ParentOf(child) != self) {
            child = R().ParentOf(child); // a row, asked of its list's form
        }
        if (child.Empty() || R().ParentOf(child) != self) {
            return S_FALSE;
        }
        if (HWND own = WindowOf(form_, R(), child); own != nullptr) {
            return Hand(own, out);
        }
        out->vt = VT_I4;
        out->lVal = R().IndexOf(child) + 1;
        return S_OK;
    }

    // The object of a window of its own, handed out in a VARIANT.
    static HRESULT Hand(HWND own, VARIANT* out) {
        IDispatch* object = nullptr;
        const HRESULT made = Dispatch(ObjectFor(own), &object);
        if (made == S_OK) {
            out->vt = VT_DISPATCH;
            out->pdispVal = object;
        }
        return made;
    }

    static HRESULT Dispatch(Accessible* object, IDispatch** out) {
        if (object == nullptr) {
            return E_FAIL;
        }
        object->AddRef();
        *out = object;
        return S_OK;
    }

    HWND window_;
    HWND form_; // the same as window_ for a form's own object
    ULONG references_ = 1;
    bool gone_ = false;
};

// The objects served, one a window, each held once here until its window goes.
std::vector<std::pair<HWND, Accessible*>>& Served() {
    static std::vector<std::pair<HWND, Accessible*>> served;
    return served;
}

// The object of a form's window or of a windowed control's, made if it is not yet.
Accessible* ObjectFor(HWND hwnd) {
    for (const auto& [window, object] : Served()) {
        if (window == hwnd) {
            return object;
        }
    }
    HWND form = hwnd;
    if (Window::Of(hwnd) == nullptr) {
        form = GetParent(hwnd);
        const backend::ReaderHost* reader = ReaderOf(form);
        if (reader == nullptr || ElementOf(form, *reader, hwnd).Empty()) {
            return nullptr;
        }
    }
    auto* object = new Accessible(hwnd, form);
    Served().emplace_back(hwnd, object);
    return object;
}

// ---- the windowed controls' windows ----

constexpr const wchar_t* FormerProcedure = L"FolvaneFormerProcedure";

LRESULT CALLBACK ChildProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    const auto former = reinterpret_cast<WNDPROC>(GetPropW(hwnd, FormerProcedure));
    if (message == WM_GETOBJECT) {
        if (const LRESULT served = ServeAccessibleObject(hwnd, wparam, lparam); served != 0) {
            return served;
        }
    } else if (message == WM_NCDESTROY) {
        DisconnectAccessible(hwnd);
        RemovePropW(hwnd, FormerProcedure);
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(former));
    }
    return former != nullptr ? CallWindowProcW(former, hwnd, message, wparam, lparam)
                             : DefWindowProcW(hwnd, message, wparam, lparam);
}

// ---- the model's events ----

// The window, object and child id a screen reader is told an element's events with: a windowless
// control is its form's simple element, a row its list's, the others are their windows' objects.
struct Address {
    HWND hwnd = nullptr;
    LONG child = CHILDID_SELF;
};

Address AddressOf(HWND form, const backend::ReaderHost& reader, const access::Element& e) {
    if (e.IsRow()) {
        return {WindowOf(form, reader, access::Element{e.control}), e.row + 1};
    }
    if (HWND own = WindowOf(form, reader, e); own != nullptr) {
        return {own, CHILDID_SELF};
    }
    const int index = reader.IndexOf(e);
    return index >= 0 ? Address{form, index + 1} : Address{};
}

void Raise(DWORD event, const Address& at, LONG object = OBJID_CLIENT) {
    if (at.hwnd != nullptr) {
        NotifyWinEvent(event, at.hwnd, object, at.child);
    }
}

} // namespace

HRESULT SystemWindowObject(HWND window, IDispatch** out) {
    const Libraries& libraries = Loaded();
    return libraries.createStdAccessibleObject != nullptr
               ? libraries.createStdAccessibleObject(window, OBJID_WINDOW, __uuidof(IDispatch),
                                                     reinterpret_cast<void**>(out))
               : E_FAIL;
}

BSTR ReaderString(const std::wstring& text) {
    const Libraries& libraries = Loaded();
    return libraries.sysAllocStringLen != nullptr
               ? libraries.sysAllocStringLen(text.data(), static_cast<UINT>(text.size()))
               : nullptr;
}

LRESULT ServeAccessibleObject(HWND hwnd, WPARAM wparam, LPARAM lparam) {
    // The object id travels in the low 32 bits.
    const auto id = static_cast<LONG>(static_cast<DWORD>(lparam));
    if (id != OBJID_CLIENT && !(id == OBJID_MENU && Window::Of(hwnd) != nullptr)) {
        return 0;
    }
    const Libraries& libraries = Loaded();
    if (!libraries.ready) {
        return 0; // the system's own object, then
    }
    if (id == OBJID_MENU) {
        // A form's menu bar: made for the question, and the system's to hold from there on.
        IAccessible* menu = MakeMenuAccessible(hwnd);
        if (menu == nullptr) {
            return 0;
        }
        const LRESULT served = libraries.lresultFromObject(__uuidof(IAccessible), wparam, menu);
        menu->Release();
        return served;
    }
    // The interface named by __uuidof, its value itself: the symbol IID_IAccessible can bind to a
    // thunk of oleacc's import library, and the system would then refuse the object.
    Accessible* object = ObjectFor(hwnd);
    return object != nullptr ? libraries.lresultFromObject(__uuidof(IAccessible), wparam,
                                                           static_cast<IAccessible*>(object))
                             : 0;
}

void ServeAccessibility(HWND child) {
    SetPropW(child, FormerProcedure,
             reinterpret_cast<HANDLE>(GetWindowLongPtrW(child, GWLP_WNDPROC)));
    SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChildProcedure));
}

void DisconnectAccessible(HWND hwnd) {
    auto& served = Served();
    for (auto it = served.begin(); it != served.end(); ++it) {
        if (it->first == hwnd) {
            Accessible* object = it->second;
            served.erase(it);
            object->Disconnect();
            object->Release();
            return;
        }
    }
}

void TellScreenReaders(Window& window, access::Event event, const access::Element& e) {
    HWND form = window.Created();
    if (form == nullptr) {
        return; // a window not made yet, which nobody can have read
    }
    const backend::ReaderHost& reader = window.Host().Reader();
    switch (event) {
    case access::Event::Focus:
        Raise(EVENT_OBJECT_FOCUS, AddressOf(form, reader, e));
        return;
    case access::Event::NameChanged:
        Raise(EVENT_OBJECT_NAMECHANGE, AddressOf(form, reader, e));
        return;
    case access::Event::ChildAdded: {
        // A row made, and its list's children changed.
        const Address row = AddressOf(form, reader, e);
        Raise(EVENT_OBJECT_CREATE, row);
        Raise(EVENT_OBJECT_REORDER, Address{row.hwnd, CHILDID_SELF});
        return;
    }
    case access::Event::ChildrenRemoving: {
        // Each row told gone while a screen reader can still ask which it was.
        const Address list = AddressOf(form, reader, e);
        const auto rows = static_cast<LONG>(reader.ChildrenOf(e).size());
        for (LONG row = 0; row < rows; ++row) {
            Raise(EVENT_OBJECT_DESTROY, Address{list.hwnd, row + 1});
        }
        return;
    }
    case access::Event::ChildrenCleared:
        Raise(EVENT_OBJECT_REORDER, AddressOf(form, reader, e));
        return;
    case access::Event::WindowOpened:
        Raise(EVENT_SYSTEM_DIALOGSTART, Address{form, CHILDID_SELF}, OBJID_WINDOW);
        return;
    }
}

} // namespace vcl::win32
