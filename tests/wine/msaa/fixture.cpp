// msaa_fixture: a small window that serves Microsoft Active Accessibility itself, for the tests of
// msaa_reader before the game does: its window answers WM_GETOBJECT with an IAccessible of its
// own, whose children are a peg selector (a simple element, child id 1), a history list (an
// object of its own whose rows are its simple elements) and one of the system's buttons, read
// through the system's own object.
//
//   the selector's default action, or the key 1   its next colour: the name changes, the
//                                                 events NAMECHANGE then FOCUS are raised
//   Enter                                         a new row: CREATE, REORDER, FOCUS on it
//   P                                             the modal window "à propos de", a dialog
//                                                 (DIALOGSTART); Escape or its button closes it
//   WM_CLOSE, or the button "Fermer"              the end, exit code 0
//
// A default action is posted to the window's own loop and run there, never inside the call of
// the reader. MSAA_FIXTURE_FAULT makes it misbehave in one way, for the tests that show the
// reader catches it: silent (no events), stale (names that do not follow), role (the selector
// a static text), modeless (the about window leaves its owner enabled), hang (a default action
// that never returns).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {

// Serves a small window's content through IAccessible, with everything drawn from one shared
// state, g. Keys and posted default actions reach the window procedures, which change g and then
// raise WinEvents; WM_GETOBJECT hands out Main, List or About, whose answers are built from g at
// each call. The state must be complete before an event is raised, because a listener may read
// back at once. Each window's objects are disconnected and released when it is destroyed, and all
// of it runs on the thread of wmain's message loop.
constexpr LONG kListId = 1;     // the list's own object id, for the events of its rows
constexpr UINT kPress = WM_APP; // a selector's default action, run from the loop
constexpr UINT kCloseAbout = WM_APP + 1;
constexpr int kCloseButton = 100;
constexpr UINT_PTR kLifeTimer = 1;

// An unset variable gives an empty string, which matches no fault. It is read once, when g is
// constructed, before wmain runs.
std::wstring Fault() {
    const wchar_t* f = _wgetenv(L"MSAA_FIXTURE_FAULT");
    return f != nullptr ? f : L"";
}

// Press wraps its index with % 3, so that number has to follow the length of this array.
const wchar_t* const kColours[] = {L"jaune", L"rouge", L"bleu"};

struct Model {
    HWND main = nullptr;
    HWND about = nullptr;
    HWND close = nullptr;
    // The window paints this one while the selector's name uses `reported`; under "stale" the
    // screen can say "rouge" and the name still "jaune".
    int colour = 0;   // of selector A
    int reported = 0; // the colour its name gives (behind, with the fault "stale")
    std::vector<std::wstring> rows{L"001 : jaune, rouge, bleu, jaune, valeur 3",
                                   L"002 : rouge, rouge, bleu, jaune, solution"};
    // Where the keyboard is, as the reader is told: the selector, a row (1..n) of the list.
    bool onSelector = true;
    // Counts from 1 like the child ids and has a meaning only while onSelector is false; it is 0
    // until the first row is added.
    long row = 0;
    std::wstring fault = Fault();
};
Model g;

// One simple element or the object itself (child id 0): what the reader is told of it.
struct Element {
    LONG role = ROLE_SYSTEM_CLIENT;
    std::wstring name;
    RECT rect{}; // in the client area of the object's window
    // Null means that the element has no default action, which get_accDefaultAction answers with
    // S_FALSE.
    const wchar_t* action = nullptr;
    DWORD state = 0;
};

// The length is passed on, so an empty string becomes an empty BSTR and not null. The caller of
// the interface frees the result.
BSTR Bstr(const std::wstring& s) {
    return SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
}

// IUnknown, IDispatch and IAccessible over a few virtual functions: Count, Describe, Object
// (a child that is an object of its own), Act and Focus.
class Base : public IAccessible {
public:
    explicit Base(HWND hwnd) : hwnd_(hwnd) {}
    // Virtual because Release deletes the derived objects through Base.
    virtual ~Base() = default;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all
        // three and the object keeps a single COM identity.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // Copied out first, since refs_ no longer exists once the object is deleted.
        const long left = --refs_;
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch: not offered (screen readers call IAccessible itself)
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        *parent = nullptr;
        return Parent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override {
        *n = Count();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
        *child = nullptr;
        // Id 0 is refused here, unlike in Look: an object is not its own child.
        if (id.vt != VT_I4 || id.lVal < 1 || id.lVal > Count()) {
            return E_INVALIDARG;
        }
        *child = Object(id.lVal);
        // S_FALSE with a null child tells the caller that this is a simple element, to be asked
        // through its parent by id.
        return *child != nullptr ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        *name = nullptr;
        Element e;
        if (!Look(id, e)) {
            return E_INVALIDARG;
        }
        *name = Bstr(e.name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* v) override {
        *v = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* v) override {
        *v = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        VariantInit(role);
        Element e;
        if (!Look(id, e)) {
            return E_INVALIDARG;
        }
        role->vt = VT_I4;
        role->lVal = e.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
        VariantInit(state);
        Element e;
        if (!Look(id, e)) {
            return E_INVALIDARG;
        }
        state->vt = VT_I4;
        state->lVal = static_cast<LONG>(e.state);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* v) override {
        *v = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        *file = nullptr;
        *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* v) override {
        *v = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        // Left empty, the variant together with S_FALSE means that nothing here has the focus.
        VariantInit(focus);
        return Focus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* v) override {
        VariantInit(v);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
        *action = nullptr;
        Element e;
        if (!Look(id, e)) {
            return E_INVALIDARG;
        }
        if (e.action == nullptr) {
            return S_FALSE;
        }
        *action = SysAllocString(e.action);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT id) override {
        Element e;
        if (!Look(id, e)) {
            return E_INVALIDARG;
        }
        // Only the corner needs converting, as the size is the same in both systems. With the
        // client area at (43, 66) on screen, a rectangle {20, 20, 140, 50} gives x 63, y 86, width
        // 120 and height 30.
        POINT p{e.rect.left, e.rect.top};
        ClientToScreen(hwnd_, &p);
        *x = p.x;
        *y = p.y;
        *w = e.rect.right - e.rect.left;
        *h = e.rect.bottom - e.rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* v) override {
        VariantInit(v);
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        VariantInit(hit);
        POINT p{x, y};
        ScreenToClient(hwnd_, &p);
        // The first described child holding the point wins. PtInRect leaves out the right and
        // bottom edges, so touching rows never both match: y = 80 belongs to the list's second
        // row, not its first.
        for (long i = 1; i <= Count(); ++i) {
            Element e;
            VARIANT id;
            id.vt = VT_I4;
            id.lVal = i;
            if (Look(id, e) && PtInRect(&e.rect, p) != FALSE) {
                hit->vt = VT_I4;
                hit->lVal = i;
                return S_OK;
            }
        }
        hit->vt = VT_I4;
        hit->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
        if (id.vt != VT_I4 || id.lVal < 0 || id.lVal > Count()) {
            return E_INVALIDARG;
        }
        // False from Act covers both an element without an action and a message that could not be
        // posted.
        return Act(id.lVal) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

protected:
    HWND hwnd_;

    // The highest valid child id; ids are checked against it before Describe, Object or Act sees
    // them.
    virtual long Count() = 0;
    virtual bool Describe(long child, Element& e) = 0; // child 0: the object itself
    // Null marks a simple element. A pointer returned here must carry a reference, which passes to
    // the caller.
    virtual IDispatch* Object(long /*child*/) { return nullptr; }
    virtual bool Act(long /*child*/) { return false; }
    virtual HRESULT Focus(VARIANT* /*focus*/) { return S_FALSE; }
    virtual HRESULT Parent(IDispatch** parent) {
        return AccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }

private:
    // Starts at 1, the reference of whoever used `new`. The count is not atomic and relies on
    // calls arriving on the window's thread.
    long refs_ = 1;

    // Gate for the calls that describe an element: the id must be an integer from 0 to Count(),
    // and Describe may still refuse it, as Main does for its children 2 and 3.
    bool Look(const VARIANT& id, Element& e) {
        if (id.vt != VT_I4 || id.lVal < 0 || id.lVal > Count()) {
            return false;
        }
        return Describe(id.lVal, e);
    }
};

RECT Client(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

// While the modal window has the main one disabled, the main window's elements report themselves
// unavailable as well.
DWORD Available(DWORD state) {
    return IsWindowEnabled(g.main) != FALSE ? state : state | STATE_SYSTEM_UNAVAILABLE;
}

class List final : public Base {
public:
    using Base::Base;
    // A counted pointer back to Main would form a cycle with Main's own reference to the list, and
    // neither would ever be freed.
    IDispatch* root = nullptr; // not owned: its parent

    // Row 1 spans y 62 to 80 and row 2 spans 80 to 98, the same 18-pixel steps WM_PAINT uses from
    // index 0. Change both together.
    static RECT Row(long i) { return RECT{22, 62 + 18 * (i - 1), 278, 62 + 18 * i}; }

protected:
    long Count() override { return static_cast<long>(g.rows.size()); }
    bool Describe(long child, Element& e) override {
        if (child == 0) {
            e = Element{
                ROLE_SYSTEM_LIST, L"Historique", RECT{20, 60, 280, 140}, nullptr,
                Available(STATE_SYSTEM_FOCUSABLE | (!g.onSelector ? STATE_SYSTEM_FOCUSED : 0U))};
        } else {
            const bool focused = !g.onSelector && g.row == child;
            // Child ids start at 1 and the vector at 0. Look has already bounded the id, so the
            // index stays inside the rows.
            e = Element{ROLE_SYSTEM_LISTITEM, g.rows[static_cast<std::size_t>(child - 1)],
                        Row(child), nullptr,
                        Available(STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE |
                                  (focused ? STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED : 0U))};
        }
        return true;
    }
    HRESULT Focus(VARIANT* focus) override {
        if (g.onSelector) {
            return S_FALSE;
        }
        focus->vt = VT_I4;
        focus->lVal = g.row;
        return S_OK;
    }
    HRESULT Parent(IDispatch** parent) override {
        *parent = root;
        // The caller receives a reference of its own to release, although the list holds none.
        root->AddRef();
        return S_OK;
    }
};

class Main final : public Base {
public:
    // The list is born with a count of 1, which Main keeps until its destructor.
    explicit Main(HWND hwnd) : Base(hwnd), list_(new List(hwnd)) { list_->root = this; }
    ~Main() override { list_->Release(); }
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;
    List* list() { return list_; }

protected:
    // Selector, list and close button; the numbers in Describe, Object and Act have to agree with
    // this count.
    long Count() override { return 3; }
    bool Describe(long child, Element& e) override {
        if (child == 0) {
            e = Element{ROLE_SYSTEM_CLIENT, L"Fen\u00eatre d'essai", Client(hwnd_), nullptr,
                        Available(STATE_SYSTEM_FOCUSABLE)};
            return true;
        }
        if (child != 1) {
            return false; // objects of their own: the reader asks them
        }
        // Both conditions are needed: onSelector keeps its value while the about window has the
        // keyboard.
        const bool focused = g.onSelector && GetFocus() == hwnd_;
        e = Element{g.fault == L"role" ? ROLE_SYSTEM_STATICTEXT : ROLE_SYSTEM_PUSHBUTTON,
                    std::wstring(L"Pion A : ") + kColours[g.reported], RECT{20, 20, 140, 50},
                    L"Press",
                    Available(STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0U))};
        return true;
    }
    IDispatch* Object(long child) override {
        IDispatch* d = nullptr;
        if (child == 2) {
            // The list needs an added reference, whereas AccessibleObjectFromWindow below returns
            // one already counted. If that call fails, d stays null.
            list_->AddRef();
            d = list_;
        } else if (child == 3) {
            AccessibleObjectFromWindow(g.close, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                       reinterpret_cast<void**>(&d));
        }
        return d;
    }
    bool Act(long child) override {
        if (g.fault == L"hang") {
            // The call is served on the window's thread, so this also stops its message loop.
            Sleep(INFINITE); // a server that never answers: the reader must not wait for ever
        }
        // A screen reader's call returns at once; the press is the loop's business.
        return child == 1 && PostMessageW(hwnd_, kPress, 0, 0) != FALSE;
    }
    HRESULT Focus(VARIANT* focus) override {
        if (GetFocus() != hwnd_) {
            return S_FALSE;
        }
        // A simple element is named by its id, but the list is returned as an object, which the
        // caller asks in turn. With row 3 focused, Main gives the list and the list gives 3.
        if (g.onSelector) {
            focus->vt = VT_I4;
            focus->lVal = 1;
        } else {
            list_->AddRef();
            focus->vt = VT_DISPATCH;
            focus->pdispVal = list_;
        }
        return S_OK;
    }

private:
    List* list_;
};

class About final : public Base {
public:
    using Base::Base;

protected:
    long Count() override { return 1; }
    bool Describe(long child, Element& e) override {
        if (child == 0) {
            // Available is not used here: this window disables its owner, not itself.
            e = Element{ROLE_SYSTEM_DIALOG, L"\u00e0 propos de", Client(hwnd_), nullptr,
                        STATE_SYSTEM_FOCUSABLE};
        } else {
            // The button exists only as this description, with no window behind it, so its focus
            // is fixed; the keys handled in AboutProc do the same as its action.
            e = Element{ROLE_SYSTEM_PUSHBUTTON, L"Fermer", RECT{80, 60, 160, 86}, L"Press",
                        STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED};
        }
        return true;
    }
    bool Act(long child) override {
        // Posted so that the call can return before the window, and this object with it, is taken
        // down.
        return child == 1 && PostMessageW(hwnd_, kCloseAbout, 0, 0) != FALSE;
    }
};

// Null before creation and after WM_DESTROY; the window procedures test for that and leave
// WM_GETOBJECT to the system.
Main* g_main = nullptr;
About* g_about = nullptr;

void Notify(DWORD event, HWND hwnd, LONG object, LONG child) {
    // Under "silent" the state still changes, only the announcement is missing.
    if (g.fault != L"silent") {
        NotifyWinEvent(event, hwnd, object, child);
    }
}

void Press() {
    // From "bleu", index 2, this gives 3 % 3 = 0, "jaune" again.
    g.colour = (g.colour + 1) % 3;
    if (g.fault != L"stale") {
        g.reported = g.colour;
    }
    // Takes the focus back from a list row if one had it.
    g.onSelector = true;
    InvalidateRect(g.main, nullptr, TRUE);
    Notify(EVENT_OBJECT_NAMECHANGE, g.main, OBJID_CLIENT, 1);
    Notify(EVENT_OBJECT_FOCUS, g.main, OBJID_CLIENT, 1);
}

void AddRow() {
    wchar_t row[80];
    // The longest colour makes a row of 41 characters with a three-digit number, well within 80.
    // With two rows present and colour 1 the text starts "003 : rouge".
    std::swprintf(row, 80, L"%03d : %ls, rouge, bleu, jaune, valeur 3",
                  static_cast<int>(g.rows.size() + 1), kColours[g.colour]);
    g.rows.emplace_back(row);
    // Read after the insertion, so it is the new row's child id: 3 when two rows were there.
    const auto n = static_cast<LONG>(g.rows.size());
    g.onSelector = false;
    g.row = n;
    InvalidateRect(g.main, nullptr, TRUE);
    // kListId as the object id makes the readback ask MainProc for the list itself, where n is a
    // valid child. The reorder concerns the list as a whole, hence CHILDID_SELF.
    Notify(EVENT_OBJECT_CREATE, g.main, kListId, n);
    Notify(EVENT_OBJECT_REORDER, g.main, kListId, CHILDID_SELF);
    Notify(EVENT_OBJECT_FOCUS, g.main, kListId, n);
}

void OpenAbout() {
    if (g.about != nullptr) {
        return;
    }
    RECT r{0, 0, 240, 100};
    // Grows the wanted client size to the outer size. The left and top edges can turn negative,
    // which is why the width is right - left and not right.
    AdjustWindowRect(&r, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE);
    g.about =
        CreateWindowExW(WS_EX_DLGMODALFRAME, L"MsaaFixtureAbout", L"\u00e0 propos de",
                        WS_POPUP | WS_CAPTION | WS_SYSMENU, 120, 120, r.right - r.left,
                        r.bottom - r.top, g.main, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Disabling the owner is what makes the window modal, and is the step "modeless" leaves out.
    if (g.fault != L"modeless") {
        EnableWindow(g.main, FALSE);
    }
    ShowWindow(g.about, SW_SHOW);
    SetForegroundWindow(g.about);
    SetFocus(g.about);
    // Raised last, when the window is visible and its owner's state is settled, so that a readback
    // finds both as they will stay.
    Notify(EVENT_SYSTEM_DIALOGSTART, g.about, OBJID_WINDOW, CHILDID_SELF);
}

void CloseAbout() {
    if (g.about == nullptr) {
        return;
    }
    // Raised while the window still exists, so its caption and object can still be asked for.
    Notify(EVENT_SYSTEM_DIALOGEND, g.about, OBJID_WINDOW, CHILDID_SELF);
    // The owner has to be enabled before the window goes: Windows does not activate a disabled
    // owner and could bring another program forward.
    EnableWindow(g.main, TRUE);
    DestroyWindow(g.about);
    g.about = nullptr;
    SetForegroundWindow(g.main);
    SetFocus(g.main);
}

// Keeps the low 32 bits and reads them as signed, so OBJID_CLIENT compares equal as -4 whether the
// 64-bit parameter was sign-extended or not.
LONG ObjectId(LPARAM lp) {
    return static_cast<LONG>(static_cast<DWORD>(lp));
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETOBJECT:
        if (g_main != nullptr && ObjectId(lp) == OBJID_CLIENT) {
            return LresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(g_main));
        }
        if (g_main != nullptr && ObjectId(lp) == kListId) {
            return LresultFromObject(__uuidof(IAccessible), wp,
                                     static_cast<IAccessible*>(g_main->list()));
        }
        // Other object ids, such as OBJID_WINDOW, go to DefWindowProcW, where the system supplies
        // its standard objects.
        break;
    case kPress:
        Press();
        return 0;
    case WM_KEYDOWN:
        // Virtual key codes of digits and letters equal their capital ASCII codes, so 'P' matches
        // with or without Shift.
        if (wp == '1' || wp == VK_NUMPAD1) {
            Press();
        } else if (wp == VK_RETURN) {
            AddRow();
        } else if (wp == 'P') {
            OpenAbout();
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kCloseButton) {
            DestroyWindow(hwnd);
        }
        return 0;
    case WM_TIMER:
        if (wp == kLifeTimer) { // a reader that went away leaves no fixture behind
            std::fputs("msaa_fixture: nobody closed the window, ending\n", stderr);
            DestroyWindow(hwnd);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        const std::wstring name = std::wstring(L"Pion A : ") + kColours[g.colour];
        TextOutW(dc, 24, 26, name.c_str(), static_cast<int>(name.size()));
        // Four rows end at y = 134, inside the list's bottom edge of 140; a fifth would reach 152.
        // Later rows are still served to the reader.
        for (std::size_t i = 0; i < g.rows.size() && i < 4; ++i) {
            TextOutW(dc, 24, 62 + 18 * static_cast<int>(i), g.rows[i].c_str(),
                     static_cast<int>(g.rows[i].size()));
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        if (g_main != nullptr) {
            // Cuts off remote clients first, so a proxy still held elsewhere does not keep the
            // objects alive. The list is reached through g_main, so it must be done before the
            // release.
            CoDisconnectObject(static_cast<IAccessible*>(g_main->list()), 0);
            CoDisconnectObject(static_cast<IAccessible*>(g_main), 0);
            g_main->Release();
            g_main = nullptr;
        }
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK AboutProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETOBJECT:
        if (g_about != nullptr && ObjectId(lp) == OBJID_CLIENT) {
            return LresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(g_about));
        }
        break;
    case WM_CREATE:
        // Runs inside CreateWindowExW, so the object is there before OpenAbout shows the window or
        // raises its event.
        g_about = new About(hwnd);
        return 0;
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE || wp == VK_RETURN) {
            CloseAbout();
        }
        return 0;
    case kCloseAbout:
    // Not left to DefWindowProcW, which would destroy the window without enabling its owner again.
    case WM_CLOSE:
        CloseAbout();
        return 0;
    // Also reached when the main window is destroyed with this one open, because Windows destroys
    // owned windows along with their owner.
    case WM_DESTROY:
        if (g_about != nullptr) {
            CoDisconnectObject(static_cast<IAccessible*>(g_about), 0);
            g_about->Release();
            g_about = nullptr;
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

int wmain() {
    // COM on the window's thread, apartment-threaded: Windows wants it for LresultFromObject.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    // A system colour used as a class brush is passed as its index plus one, since zero would mean
    // no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"MsaaFixture";
    RegisterClassW(&wc);
    wc.lpfnWndProc = AboutProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"MsaaFixtureAbout";
    RegisterClassW(&wc);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT r{0, 0, 300, 200};
    AdjustWindowRect(&r, style, FALSE);
    g.main =
        CreateWindowExW(0, L"MsaaFixture", L"Fen\u00eatre d'essai", style, 40, 40, r.right - r.left,
                        r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    if (g.main == nullptr) {
        std::fputs("msaa_fixture: no window\n", stderr);
        return 1;
    }
    // For a child window the menu argument carries its control id, which comes back in the low
    // word of WM_COMMAND.
    g.close = CreateWindowExW(
        0, L"BUTTON", L"Fermer", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 200, 160, 80, 26, g.main,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCloseButton)), instance, nullptr);
    // Created once the button exists, so child 3 can be resolved from the first request on.
    g_main = new Main(g.main);
    // Two minutes from the start; activity does not restart it.
    SetTimer(g.main, kLifeTimer, 120000, nullptr);
    ShowWindow(g.main, SW_SHOW);
    SetForegroundWindow(g.main);
    // The keyboard goes to the window itself and not to the button: the selector counts as focused
    // only then, and the keys reach MainProc.
    SetFocus(g.main);

    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; "> 0" ends the loop on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    CoUninitialize();
    return 0;
}
