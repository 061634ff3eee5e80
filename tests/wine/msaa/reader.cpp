// msaa_reader: a Windows program read from another process through Microsoft Active
// Accessibility, the way NVDA, JAWS or Narrator's bridge read it: its windows found by caption,
// their objects walked with AccessibleChildren, the events it raises heard through an
// out-of-context WinEvent hook and read back with AccessibleObjectFromEvent, default actions
// run and keys sent. Driven by a small script language (README.md beside this file), each check
// waiting a bounded time; the first check that fails ends the run with a message and code 1.
//
// Text is UTF-8 in scripts, tables and on standard output, UTF-16 at the Windows boundary.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <oleacc.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// ---- text
// ----------------------------------------------------------------------------------------

std::string Utf8(std::wstring_view w) {
    // The conversion call treats a source length of zero as an error, so empty text is answered
    // without it.
    if (w.empty()) {
        return {};
    }
    // The first call only measures. The source length is given, so no terminating null is counted
    // and the string gets exactly the bytes of the text: one UTF-16 unit for "é" makes n 2.
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

std::wstring Wide(std::string_view s) {
    if (s.empty()) {
        return {};
    }
    // Measured first and converted second, as in Utf8(), with n counting UTF-16 units this time.
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// Flushed line by line, so what was printed is already out when the process is ended in the middle
// of a command. wmain() puts stdout in binary mode, which keeps the '\n' a single byte.
void Out(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A text between double quotes, with \" and \\ written so.
std::string Quoted(const std::string& s) {
    // Line feeds and tabs are escaped as well, so a name that holds them still takes one line of
    // the transcript.
    std::string q = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else if (c == '\n') {
            q += "\\n";
        } else if (c == '\t') {
            q += "\\t";
        } else {
            q += c;
        }
    }
    return q + "\"";
}

// Always eight digits, padded with zeros: 5 becomes "00000005". KindWord() cuts the first four off
// and relies on that width.
std::string Hex(unsigned long v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08lx", v);
    return b;
}

// '*' stands for any run of characters; everything else stands for itself.
bool Glob(std::string_view pattern, std::string_view text) {
    // One pass with a single point of return: `star` is the last '*' met and `mark` the place in
    // the text where its run ends for now. On a mismatch the run grows by one character and
    // matching goes on after the star. For "*ab" against "aab", 'b' fails against the second 'a',
    // mark becomes 1, and "ab" then matches from there. Only the last star needs to be remembered,
    // since an earlier one gains nothing from a longer run.
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string_view::npos;
    std::size_t mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up; stars left in the pattern match the empty run, so "Save*" also matches
    // "Save".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// Blanks, tabs and carriage returns go from both ends, and a text of nothing else becomes empty.
// For "  a b " the first kept index is 2 and the last 4, so three characters, "a b", remain.
std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Parts are trimmed and empty ones dropped, so "a, ,b" gives "a" and "b", and several blanks in a
// row work as one separator.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) {
        part = Trim(part);
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// ---- failures
// ------------------------------------------------------------------------------------

struct Failure {
    // Thrown when a check does not hold or an action cannot be carried out; wmain() prints it
    // after the script line and ends the run with code 1.
    std::string why;
};
// Thrown for a mistake in the command line, the script or a file it names, and ends the run with
// code 2. It is a type of its own, so the handlers for Failure let it through.
struct Usage {
    std::string why;
};

// ---- COM
// -----------------------------------------------------------------------------------------

template <class T> class Com {
public:
    Com() = default;
    // Takes over a reference the caller already holds, without AddRef. It is explicit so that a
    // borrowed pointer does not turn into an owned one unnoticed.
    explicit Com(T* p) : p_(p) {}
    Com(const Com& o) : p_(o.p_) {
        if (p_ != nullptr) {
            p_->AddRef();
        }
    }
    // The parameter is a copy with its own reference. After the swap it carries the old pointer
    // and releases it as it goes away, which also makes assigning an object to itself harmless.
    Com& operator=(Com o) {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Com() {
        if (p_ != nullptr) {
            p_->Release();
        }
    }
    T* operator->() const { return p_; }
    [[nodiscard]] T* get() const { return p_; }
    T** put() {
        *this = Com();
        // For calls that hand out a pointer already counted for the caller. The old pointer was
        // released just before, so the call writes over a null and no reference is lost.
        return &p_;
    }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The form in which IAccessible takes a child id, CHILDID_SELF among them. A VT_I4 variant owns
// nothing, so callers need not clear it.
VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// A text property: its value, or none (no text), or the failure's code.
struct Text {
    // Empty when there is no text or the call failed; `hr` tells the two apart. A property that is
    // present but empty has a value of "".
    std::optional<std::string> value;
    HRESULT hr = S_OK;
    // Prints the quoted value, "!" and the code for a failure such as "!80004005", or "-" for no
    // text.
    [[nodiscard]] std::string Show() const {
        if (value) {
            return Quoted(*value);
        }
        return FAILED(hr) ? "!" + Hex(static_cast<unsigned long>(hr)) : "-";
    }
};

// Runs one of the text getters and turns its BSTR into UTF-8. Only S_OK counts as a text: S_FALSE
// is a success code by which MSAA says that the property has no value, and it must not show as a
// failure either.
template <class F> Text ReadText(F call) {
    BSTR b = nullptr;
    Text t;
    t.hr = call(&b);
    if (t.hr == S_OK && b != nullptr) {
        // The BSTR's stored length is used, not a search for a null, so the whole text is taken
        // even if a null lies inside it.
        t.value = Utf8(std::wstring_view(b, SysStringLen(b)));
    }
    // Freed whatever the result code was, since the string belongs to the caller once it is handed
    // out.
    if (b != nullptr) {
        SysFreeString(b);
    }
    return t;
}

// ---- what is read of one object
// ------------------------------------------------------------------

// MSAA's state bits, by the names of their constants (STATE_SYSTEM_...), low bit first.
constexpr const char* kStateWords[] = {
    "unavailable",     "selected",      "focused",   "pressed",      "checked",    "mixed",
    "readonly",        "hottracked",    "default",   "expanded",     "collapsed",  "busy",
    "floating",        "marqueed",      "animated",  "invisible",    "offscreen",  "sizeable",
    "moveable",        "selfvoicing",   "focusable", "selectable",   "linked",     "traversed",
    "multiselectable", "extselectable", "alert_low", "alert_medium", "alert_high", "protected",
    "haspopup"};

// Filled in steps: Walk() sets path and depth, ReadCore() the role, name and states, ReadMore()
// the action and box. The defaults stand for "not read", so a property whose call failed can be
// told from one that is empty.
struct Info {
    std::string path; // "@" for a window's root, "@2.1" for the first child of its second child
    int depth = 0;
    std::string role; // GetRoleTextW's words, or the role's own text
    Text name;
    std::vector<std::string> states; // words of kStateWords, and "modal" for a window's root
    bool stateRead = false;
    Text action;
    bool located = false;
    RECT screen{};  // left, top, width, height as accLocation gives them
    POINT client{}; // the same origin in the client area of the window searched
    LONG child = CHILDID_SELF;
    HWND hwnd = nullptr;    // of a full object, when it has one
    bool viaClient = false; // an empty window object, read through its window's client object

    [[nodiscard]] bool Has(const std::string& state) const {
        return std::find(states.begin(), states.end(), state) != states.end();
    }
    [[nodiscard]] std::string Short() const {
        return (role.empty() ? "?" : role) + " " + name.Show() +
               (path.empty() ? "" : " (" + path + ")");
    }
    [[nodiscard]] std::string Line() const {
        std::string line(static_cast<std::size_t>(depth) * 2, ' ');
        line += std::to_string(depth) + " " + path + " role=" + Quoted(role) +
                " name=" + name.Show() + " states=";
        // "!" means the states could not be read, "-" that they were read and none is set.
        if (!stateRead) {
            line += "!";
        } else if (states.empty()) {
            line += "-";
        } else {
            for (std::size_t i = 0; i < states.size(); ++i) {
                line += (i != 0 ? "," : "") + states[i];
            }
        }
        line += " action=" + action.Show();
        // The two boxes differ only in their origin. The width and height lie in the right and
        // bottom fields of `screen` and are printed in both.
        if (located) {
            line += " screen=" + std::to_string(screen.left) + "," + std::to_string(screen.top) +
                    "," + std::to_string(screen.right) + "," + std::to_string(screen.bottom) +
                    " client=" + std::to_string(client.x) + "," + std::to_string(client.y) + "," +
                    std::to_string(screen.right) + "," + std::to_string(screen.bottom);
        } else {
            line += " screen=- client=-";
        }
        line += " id=" + std::to_string(child);
        if (hwnd != nullptr) {
            line += " hwnd=0x" + Hex(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)));
        }
        return viaClient ? line + " via=client" : line;
    }
};

// Gives the system's words for a numeric role and the object's own text for a string. A number
// without words prints as "role N", so it still shows in the output. The empty result for other
// variants matters: Walk() and OnEvent() take it as the sign of an object that answers nothing.
std::string RoleText(const VARIANT& role) {
    if (role.vt == VT_I4) {
        wchar_t buf[128] = {};
        GetRoleTextW(static_cast<DWORD>(role.lVal), buf, 128);
        return buf[0] != 0 ? Utf8(buf) : "role " + std::to_string(role.lVal);
    }
    if (role.vt == VT_BSTR && role.bstrVal != nullptr) {
        return Utf8(std::wstring_view(role.bstrVal, SysStringLen(role.bstrVal)));
    }
    return {};
}

DWORD ProcessOf(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

// MSAA has no state for it: a window is modal when, while it is up and takes input, its owner and
// every other visible top-level window of its program take none.
bool Modal(HWND top) {
    // A window that takes no input is itself held up by something, so it cannot be the modal one.
    if (IsWindowEnabled(top) == FALSE) {
        return false;
    }
    // An owner that still takes input is proof enough against modality, and the walk over all
    // windows is spared.
    HWND owner = GetWindow(top, GW_OWNER);
    if (owner != nullptr && IsWindowEnabled(owner) != FALSE) {
        return false;
    }
    // Carries the search into the EnumWindows callback, which can capture nothing and gets only an
    // LPARAM.
    struct Look {
        HWND top;
        DWORD pid;
        int others = 0;
        bool enabled = false;
    } look{top, ProcessOf(top)};
    EnumWindows(
        [](HWND hwnd, LPARAM p) -> BOOL {
            auto* l = reinterpret_cast<Look*>(p);
            if (hwnd != l->top && IsWindowVisible(hwnd) != FALSE && ProcessOf(hwnd) == l->pid) {
                ++l->others;
                l->enabled = l->enabled || IsWindowEnabled(hwnd) != FALSE;
            }
            // TRUE keeps the enumeration going to the last window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&look));
    // With an enabled dialog over a disabled main window, others is 1 and enabled is false: modal.
    // A lone window without an owner has others 0 and is not modal, since it holds nothing up.
    // With two enabled windows, neither is.
    return (owner != nullptr || look.others > 0) && !look.enabled;
}

// Role, name and states: what a screen reader reads of every object it is told of.
void ReadCore(IAccessible* acc, LONG child, Info& info) {
    info.child = child;
    VARIANT id = Child(child);
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(acc->get_accRole(id, &v))) {
        info.role = RoleText(v);
    }
    // The same variant takes the state next; a role that came as a string must be freed first.
    VariantClear(&v);
    info.name = ReadText([&](BSTR* b) { return acc->get_accName(id, b); });
    if (SUCCEEDED(acc->get_accState(id, &v)) && v.vt == VT_I4) {
        info.stateRead = true;
        // Bit n of the state selects word n of kStateWords: 0x100004 has bits 2 and 20 set and
        // gives "focused" and "focusable". The words are appended, so a caller that reads again
        // must start from a fresh Info or the old states stay in the list.
        for (std::size_t bit = 0; bit < std::size(kStateWords); ++bit) {
            if ((static_cast<unsigned long>(v.lVal) & (1UL << bit)) != 0) {
                info.states.emplace_back(kStateWords[bit]);
            }
        }
    }
    VariantClear(&v);
}

// The default action and the box: read only when asked for or printed.
void ReadMore(IAccessible* acc, LONG child, HWND top, Info& info) {
    // Two more calls to the program for each object, which is why Entry::Complete() puts them off
    // until a query or a printed line needs them.
    VARIANT id = Child(child);
    info.action = ReadText([&](BSTR* b) { return acc->get_accDefaultAction(id, b); });
    long x = 0;
    long y = 0;
    long w = 0;
    long h = 0;
    // When the call fails, `located` stays false and the zeros in the box are not taken for a
    // position.
    if (SUCCEEDED(acc->accLocation(&x, &y, &w, &h, id))) {
        info.located = true;
        // RECT is only a carrier here: its right and bottom hold the width and height. Code that
        // reads this field must not subtract left and top from them.
        info.screen = RECT{x, y, w, h};
        // ScreenToClient changes the point in place, so a copy is converted. With the client
        // area's origin at 100,200 on the screen, 110,240 becomes 10,40.
        POINT p{x, y};
        ScreenToClient(top, &p);
        info.client = p;
    }
}

// ---- the tree
// ------------------------------------------------------------------------------------

struct Entry {
    // One node of a walked tree with what is needed to ask it more later. A simple element has no
    // object of its own, so calls about it must pass info.child to its parent's `acc`.
    Info info;
    Com<IAccessible> acc; // the object, or the parent of a simple element
    HWND top = nullptr;   // the top-level window it was found in
    bool complete = false;

    // Reads the action and box the first time and keeps them, so matching an entry and then
    // printing it costs the calls once. The values are those of that moment; a loop that waits for
    // a change must build new entries.
    Entry& Complete() {
        if (!complete) {
            ReadMore(acc.get(), info.child, top, info);
            complete = true;
        }
        return *this;
    }
    // Not const, because printing may first have to read the action and box from the program.
    std::string Line() { return Complete().info.Line(); }
};

// Bounds the recursion of Walk() and the descents of FocusIn() and HitPath(), so objects that keep
// leading to further objects cannot hold the reader for ever.
constexpr int kMaxDepth = 16;
// Walk() tests this before it adds a child, so a very large tree is cut off at this many entries.
constexpr std::size_t kMaxObjects = 5000;

// Null when there is no object or it has no IAccessible. The result holds a reference of its own,
// so the caller still releases or clears what it passed in.
Com<IAccessible> FromDispatch(IDispatch* d) {
    Com<IAccessible> acc;
    if (d != nullptr) {
        d->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(acc.put()));
    }
    return acc;
}

// Asks for the object of the client area, not for that of the window with its frame. The result is
// null when the window gives none, for instance because it has just been destroyed, so callers
// test it.
Com<IAccessible> Root(HWND hwnd) {
    Com<IAccessible> acc;
    AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(acc.put()));
    return acc;
}

// The object and everything under it, depth first: role, name and states of each.
void Walk(Com<IAccessible> acc, HWND top, const std::string& path, int depth,
          std::vector<Entry>& out) {
    Entry e;
    e.info.path = path;
    e.info.depth = depth;
    e.top = top;
    ReadCore(acc.get(), CHILDID_SELF, e.info);
    // Only the root stands for the top-level window itself, so only here is the window recorded
    // without asking for it and "modal" added to MSAA's own words.
    if (depth == 0) {
        e.info.hwnd = top;
        if (Modal(top)) {
            e.info.states.emplace_back("modal");
        }
    } else if (e.info.role.empty()) {
        // Wine's object for a child window answers nothing and holds nothing, where Windows'
        // holds the window's client object: read that one, as a screen reader gets to it.
        HWND hwnd = nullptr;
        if (SUCCEEDED(WindowFromAccessibleObject(acc.get(), &hwnd)) && hwnd != nullptr) {
            if (Com<IAccessible> client = Root(hwnd)) {
                acc = client;
                // Starts from a fresh Info so that nothing of the silent object is left, then puts
                // path and depth back: the client object takes the silent one's place in the tree
                // and adds no level.
                e.info = Info();
                e.info.path = path;
                e.info.depth = depth;
                ReadCore(acc.get(), CHILDID_SELF, e.info);
                e.info.hwnd = hwnd;
                e.info.viaClient = true;
            }
        }
    }
    e.acc = acc;
    // Added before its children, so the list is in depth-first order with every object directly
    // ahead of its descendants. StructureFault() and Outline() rely on that order together with
    // the depth.
    out.push_back(e);
    long count = 0;
    if (depth >= kMaxDepth || FAILED(acc->get_accChildCount(&count)) || count <= 0) {
        return;
    }
    // The variants start out zeroed, which is VT_EMPTY, so clearing one that was not filled does
    // nothing.
    std::vector<VARIANT> kids(static_cast<std::size_t>(count));
    LONG got = 0;
    // Fewer children than were counted may come back; that is a success code, and `got` says how
    // many entries to use.
    if (FAILED(AccessibleChildren(acc.get(), 0, count, kids.data(), &got))) {
        return;
    }
    // The first level has no dot after the root's sign: child 2 of "@" is "@2", and its first
    // child is "@2.1".
    const std::string prefix = path == "@" ? "@" : path + ".";
    for (LONG i = 0; i < got; ++i) {
        VARIANT& k = kids[static_cast<std::size_t>(i)];
        // The number is the position in the list, starting at 1, and not MSAA's child id, which is
        // kept in info.child.
        const std::string kidPath = prefix + std::to_string(i + 1);
        // AccessibleChildren hands out an object of its own as such (VT_DISPATCH), having asked
        // get_accChild for each child id; a child id left is a simple element.
        Com<IAccessible> full = k.vt == VT_DISPATCH ? FromDispatch(k.pdispVal) : Com<IAccessible>();
        // Zero is CHILDID_SELF, which names the object and not a child, so it can serve here for
        // "no simple element".
        const LONG simple = k.vt == VT_I4 ? k.lVal : 0;
        // Released as soon as the needed parts are out. `full` has taken its own reference and
        // `simple` is a plain number, so both outlive the variant.
        VariantClear(&k);
        // Goes on with the loop instead of leaving it, so the references held by the remaining
        // variants are still released.
        if (out.size() >= kMaxObjects) {
            continue;
        }
        if (full) {
            Walk(full, top, kidPath, depth + 1, out);
        } else if (simple != 0) {
            Entry s;
            s.info.path = kidPath;
            s.info.depth = depth + 1;
            // The parent's object is stored, since a simple element is reached only through it. It
            // adds no recursion, as such an element has no children.
            s.acc = acc;
            s.top = top;
            ReadCore(acc.get(), simple, s.info);
            out.push_back(s);
        }
    }
}

std::vector<Entry> Tree(HWND top) {
    std::vector<Entry> out;
    // A window that gives no root object yields an empty list, which callers handle as a tree
    // without objects.
    if (Com<IAccessible> root = Root(top)) {
        Walk(root, top, "@", 0, out);
    }
    return out;
}

// ---- the ways a screen reader moves in a tree: focus, navigation, parents, hit tests
// ----------

// Whether two pointers are the same COM object, whatever interface or proxy hands them out.
bool Same(IUnknown* a, IUnknown* b) {
    // Null equals nothing, not even another null, so a missing parent or an empty answer does not
    // pass as a match.
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // Interface pointers of one object may differ, but COM guarantees that asking it for IUnknown
    // gives the same pointer each time. That is the only pointer fit for comparing identity.
    Com<IUnknown> x;
    Com<IUnknown> y;
    a->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(x.put()));
    b->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(y.put()));
    return x && x.get() == y.get();
}

// One object or simple element: an object and a child id of it (CHILDID_SELF: the object).
struct Spot {
    Com<IAccessible> acc;
    LONG child = CHILDID_SELF;
};

// The child ids are compared first: two simple elements of one parent share the object and differ
// only there, and a difference spares the COM calls.
bool SameSpot(const Spot& a, const Spot& b) {
    return a.child == b.child && Same(a.acc.get(), b.acc.get());
}

Spot SpotOf(const Entry& e) {
    return Spot{e.acc, e.info.child};
}

std::string Show(const Spot& s) {
    if (!s.acc) {
        return "nothing";
    }
    // Read afresh for the message, so it shows the object as it is now. A Spot knows no path, so
    // none is printed.
    Info i;
    ReadCore(s.acc.get(), s.child, i);
    return i.Short() + (s.child != CHILDID_SELF ? " (child " + std::to_string(s.child) + ")" : "");
}

// What get_accFocus, accNavigate or accHitTest handed back when asked of `from`: an object of its
// own, or a child id of `from`; none for VT_EMPTY.
std::optional<Spot> SpotFrom(VARIANT& v, const Com<IAccessible>& from) {
    // An object that cannot be used as IAccessible counts as no answer. A child id of 0 gives
    // `from` itself, which FocusIn() and HitPath() recognise as the end of their way down.
    std::optional<Spot> s;
    if (v.vt == VT_DISPATCH) {
        Com<IAccessible> acc = FromDispatch(v.pdispVal);
        if (acc) {
            s = Spot{acc, CHILDID_SELF};
        }
    } else if (v.vt == VT_I4) {
        s = Spot{from, v.lVal};
    }
    // The variant's reference goes here, after FromDispatch() has taken one for the result, so
    // callers need not clear `v` again.
    VariantClear(&v);
    return s;
}

// Where the focus is, asked from the window's root down, as a screen reader finds it when it
// starts or comes back to a window: the first object that answers with itself or a simple element.
std::optional<Spot> FocusIn(HWND top, std::string& why) {
    Com<IAccessible> acc = Root(top);
    for (int depth = 0; acc && depth < kMaxDepth; ++depth) {
        VARIANT v;
        VariantInit(&v);
        const HRESULT hr = acc->get_accFocus(&v);
        if (FAILED(hr)) {
            why = "get_accFocus of " + Show(Spot{acc}) + " failed: 0x" +
                  Hex(static_cast<unsigned long>(hr));
            return std::nullopt;
        }
        // An empty answer ends the search: this object has no focus within it, and there is
        // nothing further to descend into.
        std::optional<Spot> s = SpotFrom(v, acc);
        if (!s) {
            why = Show(Spot{acc}) + " has no focus in it";
            return std::nullopt;
        }
        // A simple element cannot be asked further, and an object that names itself holds the
        // focus. Any other object only says where to ask next, so the loop goes on with it.
        if (s->child != CHILDID_SELF || Same(s->acc.get(), acc.get())) {
            return s;
        }
        acc = s->acc;
    }
    // Reached when the window gives no root object, or when kMaxDepth objects have each passed the
    // question on.
    why = "no object answered get_accFocus";
    return std::nullopt;
}

// The sibling after (or before) `at`, a child of `parent`: asked of the parent with the child id
// of a simple element, of an object of its own with CHILDID_SELF (a child id it hands back is
// then the parent's, as MSAA has it).
std::optional<Spot> Beside(const Spot& at, const Com<IAccessible>& parent, long direction,
                           std::string& why) {
    const bool simple = at.child != CHILDID_SELF;
    const Com<IAccessible>& asked = simple ? parent : at.acc;
    VARIANT v;
    VariantInit(&v);
    const HRESULT hr = asked->accNavigate(direction, Child(simple ? at.child : CHILDID_SELF), &v);
    // An empty result has two meanings, which `why` tells apart: filled, the call failed; left
    // empty, there is no further sibling. The caller must test it before it takes the result for
    // the end of the row.
    if (FAILED(hr)) {
        why = "accNavigate from " + Show(at) + " failed: 0x" + Hex(static_cast<unsigned long>(hr));
        VariantClear(&v);
        return std::nullopt;
    }
    std::optional<Spot> s = SpotFrom(v, asked);
    // SpotFrom() tied the child id to the object that was asked. That object is the sibling, not
    // the owner of the id, so the parent is put in its place; otherwise SameSpot() would compare
    // the wrong objects.
    if (s && s->child != CHILDID_SELF && !simple) {
        s->acc = parent;
    }
    return s;
}

// The objects met by accHitTest at a point of the screen, from the window's root down.
std::vector<Spot> HitPath(HWND top, long x, long y) {
    std::vector<Spot> path;
    Com<IAccessible> acc = Root(top);
    for (int depth = 0; acc && depth < kMaxDepth; ++depth) {
        VARIANT v;
        VariantInit(&v);
        if (FAILED(acc->accHitTest(x, y, &v))) {
            VariantClear(&v);
            break;
        }
        std::optional<Spot> s = SpotFrom(v, acc);
        if (!s) {
            break;
        }
        // Recorded before the test for the end, so the last element is where the hit test stopped,
        // and the ones before it are the objects passed on the way.
        path.push_back(*s);
        // A simple element, or an object that answers with itself, is the deepest hit. Without the
        // second test the loop would ask the same object until the depth limit.
        if (s->child != CHILDID_SELF || Same(s->acc.get(), acc.get())) {
            break;
        }
        acc = s->acc;
    }
    return path;
}

// What is wrong with the window's tree when it is walked the other ways a screen reader walks
// it, or "": each object's children reached with accNavigate (first child then next, last child
// then previous) are those AccessibleChildren gives, in that order; each child object names its
// parent with get_accParent; accHitTest at the middle of each object shown finds it.
std::string StructureFault(HWND top) {
    // The list from Tree() is the reference; parents, navigation and hit tests are each held
    // against it. The first difference is returned as text, so an empty result means that all
    // three agree.
    std::vector<Entry> tree = Tree(top);
    if (tree.empty()) {
        return "the window has no object";
    }
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const Entry& parent = tree[i];
        if (parent.info.child != CHILDID_SELF) {
            continue; // a simple element has no children
        }
        // The descendants of an entry follow it directly and are deeper than it, so the scan ends
        // at the first entry that is not. Those exactly one level down are its children: with
        // depths 0, 1, 2, 1 the first entry has the second and fourth.
        std::vector<Spot> kids;
        for (std::size_t j = i + 1; j < tree.size() && tree[j].info.depth > parent.info.depth;
             ++j) {
            if (tree[j].info.depth == parent.info.depth + 1) {
                kids.push_back(SpotOf(tree[j]));
            }
        }
        const std::string of = " of " + parent.info.Short();
        for (const Spot& kid : kids) {
            // A simple element has no object that could be asked for its parent.
            if (kid.child != CHILDID_SELF) {
                continue;
            }
            Com<IDispatch> up;
            const HRESULT hr = kid.acc->get_accParent(up.put());
            if (FAILED(hr) || !Same(up.get(), parent.acc.get())) {
                return "the parent of " + Show(kid) + " is " + Show(Spot{FromDispatch(up.get())}) +
                       (FAILED(hr) ? " (0x" + Hex(static_cast<unsigned long>(hr)) + ")" : "") +
                       ", not " + parent.info.Short();
            }
        }
        // Both directions are tried, since each uses calls of its own: first child and next, then
        // last child and previous.
        for (const bool forward : {true, false}) {
            std::string why;
            Spot self{parent.acc};
            VARIANT v;
            VariantInit(&v);
            const HRESULT hr = parent.acc->accNavigate(
                forward ? NAVDIR_FIRSTCHILD : NAVDIR_LASTCHILD, Child(CHILDID_SELF), &v);
            if (FAILED(hr)) {
                VariantClear(&v);
                return "accNavigate to the " + std::string(forward ? "first" : "last") + " child" +
                       of + " failed: 0x" + Hex(static_cast<unsigned long>(hr));
            }
            std::optional<Spot> at = SpotFrom(v, parent.acc);
            for (std::size_t k = 0; k < kids.size(); ++k) {
                // Backwards, the same list is read from its end: with three children, k of 0, 1, 2
                // takes the indexes 2, 1, 0.
                const Spot& want = kids[forward ? k : kids.size() - 1 - k];
                if (!at || !SameSpot(*at, want)) {
                    return "accNavigate " + std::string(forward ? "forward" : "backward") +
                           " through the children" + of + " finds " + (at ? Show(*at) : "nothing") +
                           " where " + Show(want) + " is";
                }
                // Steps from the sibling just confirmed. After the last child an empty `at` is
                // right, so a failed call can only be seen by `why`.
                at = Beside(*at, parent.acc, forward ? NAVDIR_NEXT : NAVDIR_PREVIOUS, why);
                if (!why.empty()) {
                    return why;
                }
            }
            // The row must end where the list does. For an object without children the loop did
            // not run, and `at` is still the answer to the first or last child, which must then be
            // empty too.
            if (at) {
                return "accNavigate " +
                       std::string(forward ? "after the last" : "before the first") + " child" +
                       of + " finds " + Show(*at);
            }
        }
    }
    for (Entry& e : tree) {
        // The walk read only role, name and states; the box needed below comes from here.
        e.Complete();
        const Info& i = e.info;
        // Only what shows can be hit: the root is left out, as are objects without a box, without
        // a size, or marked invisible or offscreen. The right and bottom fields are the width and
        // height.
        if (i.depth == 0 || !i.located || i.screen.right <= 0 || i.screen.bottom <= 0 ||
            i.Has("invisible") || i.Has("offscreen")) {
            continue;
        }
        // The middle is the origin and half the size: left 100 and width 40 give 120. Screen
        // coordinates are used because accHitTest takes them.
        const long x = i.screen.left + i.screen.right / 2;
        const long y = i.screen.top + i.screen.bottom / 2;
        const std::vector<Spot> path = HitPath(top, x, y);
        const Spot want = SpotOf(e);
        bool found = false;
        for (const Spot& s : path) {
            found = found || SameSpot(s, want);
        }
        // An object may be passed on the way down, as a child can cover its middle, so being
        // anywhere on the path is enough. A simple element has nothing below it and must be the
        // end of the path. The last element exists whenever the second test runs, since `found`
        // needs a path that is not empty.
        if (!found || (want.child != CHILDID_SELF && !SameSpot(path.back(), want))) {
            return "accHitTest at the middle of " + i.Short() + " finds " +
                   (path.empty() ? "nothing" : Show(path.back()));
        }
    }
    return {};
}

std::string Caption(HWND hwnd) {
    // The caption is cut to what fits, 511 characters and the null. A window without a caption
    // leaves the zeroed buffer alone and gives "".
    wchar_t buf[512] = {};
    GetWindowTextW(hwnd, buf, 512);
    return Utf8(buf);
}

// The visible top-level windows of a process (0: of any), in the system's order (topmost first).
std::vector<HWND> TopWindows(DWORD pid) {
    // Carries the process id in and the windows out of the callback, which can capture nothing.
    struct Find {
        DWORD pid;
        std::vector<HWND> found;
    } find{pid, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM p) -> BOOL {
            auto* f = reinterpret_cast<Find*>(p);
            if (IsWindowVisible(hwnd) != FALSE && (f->pid == 0 || ProcessOf(hwnd) == f->pid)) {
                f->found.push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// ---- queries
// ---------------------------------------------------------------------------------------

struct Token {
    // Whether the word stood in quotes has to be kept: only a bare "states" or "at" is an option,
    // so a control of that very name can still be asked for in quotes.
    std::string text;
    bool quoted = false;
};

// A part left empty sets no condition, so a query without parts matches any object. ParseQuery()
// fills it from a script or outline line, Table() from the cells of a row.
struct Query {
    std::string role;                // empty: any
    std::optional<std::string> name; // a pattern ('*'); none: any
    std::vector<std::string> states; // each present, or absent when written "!word"
    std::optional<std::string> action;
    // Box() lets exactly four numbers through, and Show() indexes them without a test.
    std::optional<std::vector<long>> at; // client x, y, width, height
    std::string path;                    // "@1.2": that object of the current window only

    // Looks only at what is already in `i` and makes no calls. An action or box not yet read would
    // fail its condition here, which is why entries go through the other overload.
    [[nodiscard]] bool Matches(const Info& i) const {
        if (!path.empty() && i.path != path) {
            return false;
        }
        if (!role.empty() && i.role != role) {
            return false;
        }
        // An object without a name is matched as if its name were "", so the pattern "" finds
        // unnamed objects, and "*" finds named and unnamed ones.
        if (name && !Glob(*name, i.name.value.value_or(""))) {
            return false;
        }
        for (const std::string& s : states) {
            // "!checked" fails the match when "checked" is present, a plain word when it is
            // absent. StateList() gives no empty words, so the first character is there to look
            // at.
            if (s[0] == '!' ? i.Has(s.substr(1)) : !i.Has(s)) {
                return false;
            }
        }
        if (action && !Glob(*action, i.action.value.value_or(""))) {
            return false;
        }
        if (at) {
            // Laid out as the script writes it: client origin, then width and height from the
            // right and bottom fields. The comparison is exact, without any tolerance.
            const std::vector<long> box{i.client.x, i.client.y, i.screen.right, i.screen.bottom};
            if (!i.located || box != *at) {
                return false;
            }
        }
        return true;
    }
    // Role, name and states first; the action and box are read only for what is left.
    [[nodiscard]] bool Matches(Entry& e) const {
        if (!action && !at) {
            return Matches(e.info);
        }
        // The copy without action and box is tried first. In a tree of hundreds of objects the two
        // further calls are then made only for the few whose role, name and states already fit.
        Query core = *this;
        core.action.reset();
        core.at.reset();
        return core.Matches(e.info) && Matches(e.Complete().info);
    }
    [[nodiscard]] std::string Show() const {
        std::string s = path;
        if (!role.empty()) {
            s += (s.empty() ? "" : " ") + role;
        }
        if (name) {
            s += (s.empty() ? "" : " ") + Quoted(*name);
        }
        if (!states.empty()) {
            s += " states ";
            for (std::size_t i = 0; i < states.size(); ++i) {
                s += (i != 0 ? "," : "") + states[i];
            }
        }
        if (action) {
            s += " action " + Quoted(*action);
        }
        if (at) {
            s += " at " + std::to_string((*at)[0]) + "," + std::to_string((*at)[1]) + "," +
                 std::to_string((*at)[2]) + "," + std::to_string((*at)[3]);
        }
        return s.empty() ? "any object" : s;
    }
};

std::vector<std::string> StateList(const std::string& text) {
    std::vector<std::string> out;
    // Commas and blanks both separate, so "focused,!checked pressed" gives three words.
    for (std::string s : Split(text, ',')) {
        for (const std::string& w : Split(s, ' ')) {
            out.push_back(w);
        }
    }
    return out;
}

std::vector<long> Box(const std::string& text) {
    std::vector<long> box;
    for (const std::string& n : Split(text, ',')) {
        char* end = nullptr;
        box.push_back(std::strtol(n.c_str(), &end, 10));
        // The number must reach to the end of its part, so "12x" is refused rather than read as
        // 12.
        if (end == nullptr || *end != 0) {
            throw Usage{"a box is X,Y,WIDTH,HEIGHT, not " + text};
        }
    }
    if (box.size() != 4) {
        throw Usage{"a box is X,Y,WIDTH,HEIGHT, not " + text};
    }
    return box;
}

double Seconds(const std::string& text) {
    char* end = nullptr;
    const double s = std::strtod(text.c_str(), &end);
    // Refuses a text without a number, a number with something after it, and negative values.
    // Fractions such as "0.5" are fine.
    if (end == text.c_str() || *end != 0 || s < 0) {
        throw Usage{"not a number of seconds: " + text};
    }
    return s;
}

// ROLE WORDS "NAME" [states A,!B] [action "X"] [at X,Y,W,H] [within S], or @PATH for the role
// and name. Words that are not options make the role.
Query ParseQuery(const std::vector<Token>& t, std::size_t from, double& within) {
    // `within` is written only when the query holds that option, so the caller sets its default
    // before the call.
    Query q;
    // Steps the caller's index on to the value, so the loop does not see that word again as a part
    // of the query. The value may be quoted or bare.
    auto next = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= t.size()) {
            throw Usage{"\"" + t[i].text + "\" wants a value after it"};
        }
        return t[++i].text;
    };
    for (std::size_t i = from; i < t.size(); ++i) {
        const Token& k = t[i];
        if (!k.quoted && k.text == "within") {
            within = Seconds(next(i));
        } else if (!k.quoted && k.text == "states") {
            q.states = StateList(next(i));
        } else if (!k.quoted && k.text == "action") {
            q.action = next(i);
        } else if (!k.quoted && k.text == "at") {
            q.at = Box(next(i));
        } else if (!k.quoted && k.text[0] == '@') {
            q.path = k.text;
        } else if (k.quoted && !q.name) {
            // The first quoted word is the name. In push button "OK" states focused, the bare
            // words before it form the role "push button"; once the name is set, a further word
            // that belongs to no option is refused.
            q.name = k.text;
        } else if (!k.quoted && !q.name) {
            // Roles may have several words, so bare ones are joined with a blank until the name
            // comes. A role that contained one of the option words would be cut short there.
            q.role += (q.role.empty() ? "" : " ") + k.text;
        } else {
            throw Usage{"unexpected " + Quoted(k.text) + " after the name"};
        }
    }
    return q;
}

// ---- events
// ----------------------------------------------------------------------------------------

struct Kind {
    // The word that scripts use and the transcript prints. KindWord() and KindOf() search this one
    // table in opposite directions, so a new kind needs only a row.
    const char* word;
    DWORD event;
};
constexpr Kind kKinds[] = {
    {"focus", EVENT_OBJECT_FOCUS},
    {"namechange", EVENT_OBJECT_NAMECHANGE},
    {"reorder", EVENT_OBJECT_REORDER},
    {"create", EVENT_OBJECT_CREATE},
    {"destroy", EVENT_OBJECT_DESTROY},
    {"show", EVENT_OBJECT_SHOW},
    {"hide", EVENT_OBJECT_HIDE},
    {"statechange", EVENT_OBJECT_STATECHANGE},
    {"valuechange", EVENT_OBJECT_VALUECHANGE},
    {"selection", EVENT_OBJECT_SELECTION},
    {"selectionadd", EVENT_OBJECT_SELECTIONADD},
    {"selectionremove", EVENT_OBJECT_SELECTIONREMOVE},
    {"selectionwithin", EVENT_OBJECT_SELECTIONWITHIN},
    {"descriptionchange", EVENT_OBJECT_DESCRIPTIONCHANGE},
    {"parentchange", EVENT_OBJECT_PARENTCHANGE},
    {"defactionchange", EVENT_OBJECT_DEFACTIONCHANGE},
    {"alert", EVENT_SYSTEM_ALERT},
    {"foreground", EVENT_SYSTEM_FOREGROUND},
    {"menustart", EVENT_SYSTEM_MENUSTART},
    {"menuend", EVENT_SYSTEM_MENUEND},
    {"menupopupstart", EVENT_SYSTEM_MENUPOPUPSTART},
    {"menupopupend", EVENT_SYSTEM_MENUPOPUPEND},
    {"capturestart", EVENT_SYSTEM_CAPTURESTART},
    {"captureend", EVENT_SYSTEM_CAPTUREEND},
    {"dialogstart", EVENT_SYSTEM_DIALOGSTART},
    {"dialogend", EVENT_SYSTEM_DIALOGEND},
    {"minimizestart", EVENT_SYSTEM_MINIMIZESTART},
    {"minimizeend", EVENT_SYSTEM_MINIMIZEEND},
};

std::string KindWord(DWORD event) {
    for (const Kind& k : kKinds) {
        if (k.event == event) {
            return k.word;
        }
    }
    // A kind without a word is printed by its number. Event 0x8010 is "00008010" from Hex(), and
    // dropping four digits leaves "0x8010".
    return "0x" + Hex(event).substr(4);
}

DWORD KindOf(const std::string& word) {
    for (const Kind& k : kKinds) {
        if (word == k.word) {
            return k.event;
        }
    }
    // An unknown word is a mistake in the script and not a check that failed, so it ends the run
    // with code 2.
    throw Usage{"no event kind " + Quoted(word)};
}

std::string ObjectWord(LONG id) {
    switch (id) {
    case OBJID_CLIENT:
        return "client";
    case OBJID_WINDOW:
        return "window";
    case OBJID_MENU:
        return "menu";
    case OBJID_SYSMENU:
        return "sysmenu";
    case OBJID_TITLEBAR:
        return "titlebar";
    case OBJID_VSCROLL:
        return "vscroll";
    case OBJID_HSCROLL:
        return "hscroll";
    default:
        // Ids without a word are printed as signed numbers.
        return std::to_string(id);
    }
}

struct Event {
    // OnEvent() first puts an empty one in the list to hold the place, then replaces it once the
    // object has been read back.
    DWORD event = 0;
    HWND hwnd = nullptr;
    LONG object = 0;
    LONG child = 0;
    std::string window; // the caption of the window it came from
    Info info;          // what was read back at once, as a screen reader reads it
    bool viaClient = false;
    long long ms = 0; // after the last action
    // Set by Hear() for the event it accepted, so one event cannot satisfy two expect-event lines.
    bool used = false;
    // False while the object is still being read back; an event printed in its turn has to wait
    // for it.
    bool read = false;

    [[nodiscard]] std::string Line() const {
        std::string states;
        for (std::size_t i = 0; i < info.states.size(); ++i) {
            states += (i != 0 ? "," : "") + info.states[i];
        }
        return "event " + KindWord(event) + " role=" + Quoted(info.role) +
               " name=" + info.name.Show() + " states=" + (states.empty() ? "-" : states) +
               " window=" + Quoted(window) + " object=" + ObjectWord(object) +
               " child=" + std::to_string(child) + (viaClient ? " via=client" : "") + " +" +
               std::to_string(ms) + "ms";
    }
};

using Clock = std::chrono::steady_clock;

struct Heard {
    // Shared by OnEvent() and the Reader's commands. Both run on the thread that sets the hooks,
    // because out-of-context events are delivered there while it takes messages, so no lock is
    // needed. Events are only ever appended, which keeps the indexes `since` and `printed` valid.
    std::vector<Event> events;
    std::size_t since = 0;   // the first event after the last action
    std::size_t printed = 0; // events are printed in the order heard, once read back
    Clock::time_point action = Clock::now();
    bool print = true;
};
Heard g_heard;

void CALLBACK OnEvent(HWINEVENTHOOK /*hook*/, DWORD event, HWND hwnd, LONG object, LONG child,
                      DWORD /*thread*/, DWORD /*time*/) {
    // The mouse pointer and the caret move all the time: nothing a test listens for.
    if (event == EVENT_OBJECT_LOCATIONCHANGE || object == OBJID_CURSOR || object == OBJID_CARET) {
        return;
    }
    // Kept in the order heard: reading it back may let further events in meanwhile.
    const std::size_t at = g_heard.events.size();
    // An empty event takes the place first. An event that comes in during the calls below then
    // lands behind it, even if it is finished sooner.
    g_heard.events.emplace_back();
    Event e;
    e.event = event;
    e.hwnd = hwnd;
    e.object = object;
    e.child = child;
    e.window = hwnd != nullptr ? Caption(hwnd) : std::string();
    // Taken before the object is read back, so the time the calls to the program need is not
    // counted.
    e.ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_heard.action)
               .count();
    IAccessible* acc = nullptr;
    VARIANT id;
    VariantInit(&id);
    // An event without a window has no object to ask for; it is kept with its kind and ids alone.
    if (hwnd != nullptr &&
        SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object),
                                            static_cast<DWORD>(child), &acc, &id)) &&
        acc != nullptr) {
        // The id handed back says whom to ask: the object itself, or a simple element of the
        // object returned. It need not be the child id the event carried.
        ReadCore(acc, id.vt == VT_I4 ? id.lVal : CHILDID_SELF, e.info);
        // This pointer is not held in a Com, so it is released by hand.
        acc->Release();
    }
    // Wine's own object for a window answers nothing: read the window's client object instead.
    if (object == OBJID_WINDOW && e.info.role.empty() && hwnd != nullptr) {
        if (Com<IAccessible> client = Root(hwnd)) {
            // A fresh Info, so that nothing of the silent object's reading stays beside the
            // client's.
            e.info = Info();
            ReadCore(client.get(), CHILDID_SELF, e.info);
            e.viaClient = true;
        }
    }
    // Only an event of a top-level window as a whole gets the word. A child window is not its own
    // root ancestor, and a child id names a part of the window.
    if ((object == OBJID_WINDOW || object == OBJID_CLIENT) && child == CHILDID_SELF &&
        hwnd != nullptr && GetAncestor(hwnd, GA_ROOT) == hwnd && Modal(hwnd)) {
        e.info.states.emplace_back("modal");
    }
    // ReadCore() stored the id it asked with; the event's own child id is put back over it.
    e.info.child = child;
    e.read = true;
    // Written by index and not through a reference taken earlier: events heard meanwhile may have
    // made the vector grow and move its elements.
    g_heard.events[at] = e;
    // Prints the finished events at the front and stops at one still being read. If event 1 is
    // done while event 0 is being read, nothing is printed; when event 0 is done, both come out in
    // order. The index moves on with printing switched off too.
    while (g_heard.printed < g_heard.events.size() && g_heard.events[g_heard.printed].read) {
        if (g_heard.print) {
            Out(g_heard.events[g_heard.printed].Line());
        }
        ++g_heard.printed;
    }
}

// ---- waiting
// ---------------------------------------------------------------------------------------

// Hands the thread's messages out (the hook's events among them) for at most `ms`.
void Pump(DWORD ms) {
    // Waits on no handles, only for messages, and returns early when one arrives.
    // MWMO_INPUTAVAILABLE makes it return as well for input that already lay in the queue, which
    // it would otherwise sleep on.
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    // Empties the queue. The hook's callbacks run from inside these calls, so without regular
    // pumping no event would be heard.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The first time `done()` holds, within `seconds`; messages are handed out between tries.
template <class F> bool WaitFor(double seconds, F done) {
    const auto end =
        Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    for (;;) {
        // Messages first, then the test, and the clock last: even with 0 seconds the condition is
        // tried once, on the latest events. A slow `done()` can run past the deadline, as it is
        // not interrupted.
        Pump(0);
        if (done()) {
            return true;
        }
        const auto left = end - Clock::now();
        if (left <= Clock::duration::zero()) {
            return false;
        }
        // Sleeps at most 50 ms at a time, because a change in the program's objects need not send
        // this thread a message. The added millisecond rounds up: with 0.4 ms left the wait is 1
        // and not 0, which would spin until the deadline.
        Pump(static_cast<DWORD>(std::min<long long>(
            50, std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1)));
    }
}

// ---- keys
// ------------------------------------------------------------------------------------------

struct KeyName {
    // Two names may share a virtual key: "Return" and "KP_Enter" are both VK_RETURN and differ
    // only in the extended flag, by which Windows tells the two keys apart.
    const char* name;
    WORD vk;
    bool extended;
};
constexpr KeyName kKeys[] = {
    {"Return", VK_RETURN, false},  {"Enter", VK_RETURN, false},
    {"KP_Enter", VK_RETURN, true}, {"Escape", VK_ESCAPE, false},
    {"space", VK_SPACE, false},    {"Tab", VK_TAB, false},
    {"BackSpace", VK_BACK, false}, {"Delete", VK_DELETE, true},
    {"Insert", VK_INSERT, true},   {"Home", VK_HOME, true},
    {"End", VK_END, true},         {"Prior", VK_PRIOR, true},
    {"Page_Up", VK_PRIOR, true},   {"Next", VK_NEXT, true},
    {"Page_Down", VK_NEXT, true},  {"Up", VK_UP, true},
    {"Down", VK_DOWN, true},       {"Left", VK_LEFT, true},
    {"Right", VK_RIGHT, true},     {"alt", VK_MENU, false},
    {"ctrl", VK_CONTROL, false},   {"control", VK_CONTROL, false},
    {"shift", VK_SHIFT, false},    {"super", VK_LWIN, true},
};

INPUT KeyInput(WORD vk, bool extended, bool up) {
    // Zeroed first, so the system supplies the time stamp. The scan code goes along with the
    // virtual key for programs that read that instead.
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0U) | (up ? KEYEVENTF_KEYUP : 0U);
    return in;
}

// Gives the virtual key and whether it is an extended one. The table comes first, then the
// families that can be computed: function keys, keypad digits, letters and digits.
std::pair<WORD, bool> VirtualKey(const std::string& name) {
    for (const KeyName& k : kKeys) {
        if (name == k.name) {
            return {k.vk, k.extended};
        }
    }
    // "F5" gives VK_F1 + 4. A lone "F" is too short for this branch and is taken as the letter
    // further down; "F25" is out of range and ends as an unknown name.
    if (name.size() >= 2 && name[0] == 'F' &&
        name.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 24) {
            return {static_cast<WORD>(VK_F1 + n - 1), false};
        }
    }
    // The digit in "KP_3" is added to VK_NUMPAD0. "KP_Enter" has another length and was found in
    // the table.
    if (name.size() == 4 && name.rfind("KP_", 0) == 0 && name[3] >= '0' && name[3] <= '9') {
        return {static_cast<WORD>(VK_NUMPAD0 + (name[3] - '0')), false};
    }
    if (name.size() == 1) {
        const char c = name[0];
        // Virtual keys of letters are the codes of the capitals, so "f" and "F" name the same key.
        // No Shift is added for a capital; it has to be written as "shift+f".
        if (c >= 'a' && c <= 'z') {
            return {static_cast<WORD>(c - 'a' + 'A'), false};
        }
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return {static_cast<WORD>(c), false};
        }
    }
    throw Usage{"no key named " + Quoted(name)};
}

// One key press as xdotool names it ("1", "Return", "KP_3", "alt+f"): down and up, with its
// modifiers held around it.
std::vector<INPUT> KeyPress(const std::string& combo) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The search starts at the second character of each part, so a '+' that begins a part is not a
    // separator. For "alt+f" it finds index 3, cuts out "alt" and leaves "f" for the last part.
    for (std::size_t plus = combo.find('+', 1); plus != std::string::npos;
         plus = combo.find('+', start + 1)) {
        parts.push_back(combo.substr(start, plus - start));
        start = plus + 1;
    }
    parts.push_back(combo.substr(start));
    std::vector<INPUT> in;
    std::vector<std::pair<WORD, bool>> keys;
    // Every name is looked up before any input is built, so an unknown one throws without leaving
    // half a press behind.
    for (const std::string& p : parts) {
        keys.push_back(VirtualKey(p));
    }
    // Pressed in the order written and released in reverse: "alt+f" gives alt down, f down, f up,
    // alt up. The modifier thus surrounds the key and no key stays down.
    for (const auto& [vk, ext] : keys) {
        in.push_back(KeyInput(vk, ext, false));
    }
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        in.push_back(KeyInput(k->first, k->second, true));
    }
    return in;
}

// ---- the script
// ------------------------------------------------------------------------------------

struct Line {
    // For a command from the command line this is "-c". It appears in messages, and its folder is
    // where relative file names in the command start.
    std::string file;
    int number = 0;
    std::string text;
    std::vector<Token> tokens;
};

// Replaces ${NAME} by the environment variable; a '$' without a brace stays as it is. With X set
// to 1, "a${X}b" becomes "a1b": the name runs from index 3 up to the brace at 4, and the loop goes
// on after the brace. The value is not searched again.
std::string Expand(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '{') {
            const std::size_t end = s.find('}', i + 2);
            if (end == std::string::npos) {
                throw Usage{"unclosed ${ in " + s};
            }
            const std::string name = s.substr(i + 2, end - i - 2);
            const wchar_t* value = _wgetenv(Wide(name).c_str());
            // A variable that is not set stops the run instead of becoming empty text. As wmain()
            // splits all lines first, that happens before any program is started.
            if (value == nullptr) {
                throw Usage{"no environment variable " + name};
            }
            out += Utf8(value);
            i = end;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Words split at blanks; "..." holds blanks (\" and \\ inside); # starts a comment.
std::vector<Token> Tokens(const std::string& text) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // A '#' counts only where a word would begin; inside a word, as in "a#b", or between
            // quotes it is an ordinary character.
            break;
        } else if (c == '"') {
            Token t{"", true};
            ++i;
            while (i < text.size() && text[i] != '"') {
                // A backslash inside quotes takes the next character as it stands, so \" does not
                // end the text. There are no further escapes: \n gives the letter n.
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                }
                t.text += text[i++];
            }
            if (i >= text.size()) {
                throw Usage{"unclosed quote"};
            }
            ++i;
            // Expanded after the word has been cut out, so blanks or quotes in a variable's value
            // do not split it into several words.
            t.text = Expand(t.text);
            out.push_back(t);
        } else {
            // A bare word runs to the next blank; backslashes in it are kept, so Windows paths
            // need no escaping.
            Token t;
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
                t.text += text[i++];
            }
            t.text = Expand(t.text);
            out.push_back(t);
        }
    }
    return out;
}

// Gives the lines without their ends, from standard input for "-" or else from a file. Empty lines
// are kept, since callers count lines for their messages.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string line;
    if (path == "-") {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, stdin) != nullptr) {
            line = buf;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
                line.pop_back();
            }
            lines.push_back(line);
        }
    } else {
        FILE* f = _wfopen(Wide(path).c_str(), L"rb");
        if (f == nullptr) {
            throw Usage{"cannot read " + path};
        }
        std::string all;
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            all.append(buf, n);
        }
        std::fclose(f);
        // The three bytes are the UTF-8 byte order mark; left in place they would become part of
        // the first word.
        if (all.rfind("\xEF\xBB\xBF", 0) == 0) {
            all.erase(0, 3);
        }
        std::istringstream in(all);
        while (std::getline(in, line)) {
            // The file is read in binary, so the carriage return of a Windows line end is still
            // there and is taken off here.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
        }
    }
    return lines;
}

std::string Folder(const std::string& path) {
    // Keeps the slash, so a file name can be appended directly: "a/b.txt" gives "a/", and a name
    // without a folder gives "".
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Runs script lines one after another and keeps what they share: the program started, the windows
// found, the hooks and the folder of the current script. It belongs on a single thread that takes
// messages, as the hooks deliver there; EndProgram() is also called by the watchdog.
class Reader {
public:
    // How long a check may take when its line has no "within". It is set by --wait and changed for
    // later lines by the "timeout" command.
    double defaultWait = 5.0;

    ~Reader() {
        // A hook can only be removed by the thread that set it, so the reader must be destroyed on
        // the thread that ran its commands.
        for (HWINEVENTHOOK h : hooks_) {
            UnhookWinEvent(h);
        }
        EndProgram();
    }

    // Ends what `start` started, unless it ended itself.
    void EndProgram() {
        if (program_ != nullptr) {
            // A wait of 0 only asks: WAIT_TIMEOUT means the process still runs. One that has ended
            // keeps its own exit code.
            if (WaitForSingleObject(program_, 0) == WAIT_TIMEOUT) {
                TerminateProcess(program_, 99);
            }
            CloseHandle(program_);
            // Null marks that no program is held, so a second call does nothing and the handle is
            // closed once.
            program_ = nullptr;
        }
    }

    void Run(const Line& line) {
        const std::vector<Token>& t = line.tokens;
        // The line must have at least one word; wmain() passes over lines without any.
        const std::string& cmd = t[0].text;
        // Set anew for each line, because lines from several scripts can be run one after another
        // and each resolves files beside its own script.
        folder_ = Folder(line.file);
        double within = defaultWait;
        if (cmd == "echo") {
            std::string text;
            for (std::size_t i = 1; i < t.size(); ++i) {
                text += (i > 1 ? " " : "") + t[i].text;
            }
            Out(text);
        } else if (cmd == "start") {
            Start(t);
        } else if (cmd == "window") {
            Need(t, 2, "window CAPTION [ROLE] [states ...] [within S]");
            // A window gets 30 seconds unless its line says otherwise, whatever --wait or
            // "timeout" set.
            within = 30;
            const Query q = ParseQuery(t, 2, within);
            Window(t[1].text, q, within);
        } else if (cmd == "gone") {
            Need(t, 2, "gone CAPTION [within S]");
            Within(t, 2, within, "gone CAPTION [within S]");
            Gone(t[1].text, within);
        } else if (cmd == "close") {
            // With a caption the window is looked up again, without one the current window is
            // meant. Current() throws when there is none, while WindowCalled() returns null.
            HWND target = t.size() > 1 ? WindowCalled(t[1].text) : Current();
            if (target == nullptr) {
                throw Failure{"no window to close"};
            }
            // Posted and not sent, so the reader does not wait for the program to handle it; a
            // program that opens a question box on closing would otherwise block this thread.
            PostMessageW(target, WM_CLOSE, 0, 0);
        } else if (cmd == "tree") {
            Out("tree " + Quoted(Caption(Current())) + " process " +
                std::to_string(ProcessOf(Current())));
            for (Entry& e : Tree(Current())) {
                Out(e.Line());
            }
        } else if (cmd == "expect" || cmd == "expect-not") {
            const Query q = ParseQuery(t, 1, within);
            if (cmd == "expect") {
                Find(q, within);
            } else {
                Absent(q, within);
            }
        } else if (cmd == "do") {
            const Query q = ParseQuery(t, 1, within);
            const Entry e = Find(q, within);
            // Comes after the search and directly before the action, so events heard while
            // searching are not taken for its answer.
            Act();
            // For a simple element `acc` is the parent, and the child id tells it which child to
            // act on.
            const HRESULT hr = e.acc->accDoDefaultAction(Child(e.info.child));
            if (FAILED(hr)) {
                throw Failure{"the default action of " + e.info.Short() + " failed: 0x" +
                              Hex(static_cast<unsigned long>(hr))};
            }
            // Find() printed the object and so has read its action already; no further call is
            // made for the message.
            Out("did " + e.info.action.Show() + " on " + e.info.Short());
        } else if (cmd == "key") {
            Need(t, 2, "key NAME...");
            std::vector<std::string> keys;
            for (std::size_t i = 1; i < t.size(); ++i) {
                keys.push_back(t[i].text);
            }
            Keys(keys);
        } else if (cmd == "expect-event" || cmd == "expect-no-event") {
            Need(t, 2, cmd + " KIND [QUERY] [within S]");
            const DWORD kind = KindOf(t[1].text);
            if (cmd == "expect-no-event") {
                // Passing this check takes the whole time, as nothing may come until the end. So
                // the default is one second and not the general wait.
                within = 1;
            }
            const Query q = ParseQuery(t, 2, within);
            if (cmd == "expect-event") {
                Hear(kind, q, within);
            } else {
                NotHear(kind, q, within);
            }
        } else if (cmd == "expect-tree") {
            Need(t, 2, "expect-tree FILE [within S]");
            Within(t, 2, within, "expect-tree FILE [within S]");
            Outline(Resolve(t[1].text), within);
        } else if (cmd == "expect-table") {
            Need(t, 2, "expect-table FILE [within S]");
            Within(t, 2, within, "expect-table FILE [within S]");
            Table(Resolve(t[1].text), within);
        } else if (cmd == "expect-focus") {
            const Query q = ParseQuery(t, 1, within);
            Focus(q, within);
        } else if (cmd == "expect-structure") {
            Within(t, 1, within, "expect-structure [within S]");
            Structure(within);
        } else if (cmd == "expect-exit") {
            Need(t, 2, "expect-exit CODE [within S]");
            Within(t, 2, within, "expect-exit CODE [within S]");
            char* end = nullptr;
            const long code = std::strtol(t[1].text.c_str(), &end, 10);
            // The whole word must be a number. Negative ones are allowed, as Exit() compares
            // signed values.
            if (end == t[1].text.c_str() || *end != 0) {
                throw Usage{"not an exit code: " + t[1].text};
            }
            Exit(code, within);
        } else if (cmd == "listen") {
            Need(t, 2, "listen SECONDS");
            // The condition never holds, so this pumps messages for the whole time while OnEvent()
            // prints what is heard.
            WaitFor(Seconds(t[1].text), [] { return false; });
        } else if (cmd == "timeout") {
            Need(t, 2, "timeout SECONDS");
            defaultWait = Seconds(t[1].text);
        } else {
            throw Usage{"no command " + Quoted(cmd)};
        }
    }

private:
    std::vector<HWINEVENTHOOK> hooks_;
    std::vector<DWORD> heard_; // processes listened to
    // Owned here and null when no program is held. It stays open after the program ends by itself,
    // as the exit code is read through it.
    HANDLE program_ = nullptr;
    // 0 until a program is started, which TopWindows() takes as "of any process". It keeps its
    // value after the program has ended.
    DWORD programId_ = 0;
    std::vector<HWND> windows_; // as found by "window"; the last one still there is current
    std::string folder_;

    static void Need(const std::vector<Token>& t, std::size_t n, const std::string& usage) {
        // The command word counts too: an n of 2 asks for one argument.
        if (t.size() < n) {
            throw Usage{"usage: " + usage};
        }
    }

    // A command's arguments end at `from`, but for "within SECONDS".
    static void Within(const std::vector<Token>& t, std::size_t from, double& within,
                       const std::string& usage) {
        // Accepts exactly the two further words or none at all, so a stray word is reported and
        // not ignored.
        if (t.size() == from + 2 && !t[from].quoted && t[from].text == "within") {
            within = Seconds(t[from + 1].text);
        } else if (t.size() != from) {
            throw Usage{"usage: " + usage};
        }
    }

    [[nodiscard]] std::string Resolve(const std::string& path) const {
        // A leading slash or backslash, or a colon as the second character as in "C:", makes a
        // path absolute. Others start in the folder of the script and not in the working
        // directory.
        const bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\' ||
                                                (path.size() > 1 && path[1] == ':'));
        return absolute ? path : folder_ + path;
    }

    HWND Current() const {
        // Searched from the latest back, past windows that are gone or hidden. When a dialog
        // closes, the window found before it is current again without a new "window" line.
        for (auto w = windows_.rbegin(); w != windows_.rend(); ++w) {
            if (IsWindow(*w) != FALSE && IsWindowVisible(*w) != FALSE) {
                return *w;
            }
        }
        throw Failure{"no current window (a \"window\" command first)"};
    }

    void Listen(DWORD pid) {
        // A second set of hooks for the same process would deliver every event twice.
        if (std::find(heard_.begin(), heard_.end(), pid) != heard_.end()) {
            return;
        }
        // A process id without WINEVENT_SKIPOWNPROCESS: Wine 8 delivers nothing with that flag.
        for (const auto& [from, to] :
             {std::pair<DWORD, DWORD>{EVENT_SYSTEM_SOUND, EVENT_SYSTEM_END},
              std::pair<DWORD, DWORD>{EVENT_OBJECT_CREATE, EVENT_OBJECT_END}}) {
            // Two ranges, system events and object events, so that the numbers between them are
            // not hooked. Out of context means the callback runs in this process, on this thread,
            // and nothing is loaded into the program.
            HWINEVENTHOOK h =
                SetWinEventHook(from, to, nullptr, OnEvent, pid, 0, WINEVENT_OUTOFCONTEXT);
            if (h == nullptr) {
                throw Failure{"SetWinEventHook failed for process " + std::to_string(pid)};
            }
            hooks_.push_back(h);
        }
        heard_.push_back(pid);
    }

    void Act() {
        Pump(0); // what was raised before the action is not its answer
        // Older events stay in the list but are no longer searched; the checks start at this
        // index.
        g_heard.since = g_heard.events.size();
        g_heard.action = Clock::now();
    }

    void Start(const std::vector<Token>& t) {
        Need(t, 2, "start PROGRAM [ARGS...]");
        // `program_` holds a single handle. It is freed by "expect-exit", after which another
        // program can be started.
        if (program_ != nullptr) {
            throw Usage{"one program at a time"};
        }
        std::wstring cmdline;
        for (std::size_t i = 1; i < t.size(); ++i) {
            // Each word goes between quotes of its own, so a path or argument with blanks arrives
            // as one.
            cmdline += (i > 1 ? L" \"" : L"\"") + Wide(t[i].text) + L"\"";
        }
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        // CreateProcessW may write to the command line, so it gets the string's own buffer and not
        // a constant. Without a separate program name, the first quoted word is the program.
        if (CreateProcessW(nullptr, cmdline.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &si, &pi) == FALSE) {
            throw Failure{"cannot start " + t[1].text + " (error " +
                          std::to_string(GetLastError()) + ")"};
        }
        // Only the process handle is needed later, for waiting, ending and the exit code.
        CloseHandle(pi.hThread);
        program_ = pi.hProcess;
        programId_ = pi.dwProcessId;
        Listen(programId_);
        Act();
        Out("started " + Quoted(t[1].text) + " process " + std::to_string(programId_));
    }

    // A visible top-level window with that caption: of the program started, when there is one.
    HWND WindowCalled(const std::string& caption) const {
        // The windows come topmost first, so of several that fit the caption pattern the uppermost
        // is taken.
        for (HWND h : TopWindows(programId_)) {
            if (Glob(caption, Caption(h))) {
                return h;
            }
        }
        return nullptr;
    }

    void Window(const std::string& caption, const Query& q, double within) {
        const auto begin = Clock::now();
        HWND found = nullptr;
        Entry root;
        const bool ok = WaitFor(within, [&] {
            found = WindowCalled(caption);
            if (found == nullptr) {
                return false;
            }
            Com<IAccessible> acc = Root(found);
            if (!acc) {
                return false;
            }
            // A fresh entry for every try: ReadCore() appends states, and a `complete` left set
            // would keep the old action and box.
            root = Entry();
            root.acc = acc;
            root.top = found;
            root.info.path = "@";
            root.info.hwnd = found;
            ReadCore(acc.get(), CHILDID_SELF, root.info);
            if (Modal(found)) {
                root.info.states.emplace_back("modal");
            }
            return q.Matches(root);
        });
        if (!ok) {
            throw Failure{found == nullptr
                              ? "no window " + Quoted(caption) + " within " + Show(within)
                              : "the window " + Quoted(caption) + " is " + root.Line() + ", not " +
                                    q.Show()};
        }
        // A window named again moves to the end and is not listed twice; the end is what Current()
        // looks at first.
        windows_.erase(std::remove(windows_.begin(), windows_.end(), found), windows_.end());
        windows_.push_back(found);
        // The window may belong to a process the reader did not start, which is not listened to
        // yet. For one already heard this does nothing.
        Listen(ProcessOf(found));
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
        Out("window " + Quoted(caption) + " 0x" +
            Hex(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(found))) + " process " +
            std::to_string(ProcessOf(found)) + " role=" + Quoted(root.info.role) + " after " +
            std::to_string(ms) + "ms");
    }

    void Gone(const std::string& caption, double within) {
        // WindowCalled() sees visible windows only, so one that is merely hidden counts as gone
        // too.
        if (!WaitFor(within, [&] { return WindowCalled(caption) == nullptr; })) {
            throw Failure{"the window " + Quoted(caption) + " is still there after " +
                          Show(within)};
        }
    }

    static std::string Show(double seconds) {
        char b[32];
        // %g leaves out needless zeros: 5 gives "5 s" and 0.5 gives "0.5 s".
        std::snprintf(b, sizeof b, "%g s", seconds);
        return b;
    }

    // Every object of the program's visible windows, the current window's first.
    std::vector<Entry> Objects() const {
        HWND current = Current();
        std::vector<Entry> all = Tree(current);
        for (HWND h : TopWindows(ProcessOf(current))) {
            if (h != current) {
                std::vector<Entry> more = Tree(h);
                for (Entry& e : more) {
                    // The caption before the path keeps objects of different windows apart in the
                    // output. It also makes a query such as @1.2 match in the current window
                    // alone, since a path like "Options"@1.2 is not equal to it.
                    e.info.path = Quoted(Caption(h)) + e.info.path;
                }
                all.insert(all.end(), more.begin(), more.end());
            }
        }
        return all;
    }

    static std::string Nearest(std::vector<Entry>& all, const Query& q) {
        std::string seen;
        int n = 0;
        for (Entry& e : all) {
            // Shows what does exist of the wanted role, or of any role if none was asked for, up
            // to 12 lines. Only these entries have their action and box read.
            if ((q.role.empty() || e.info.role == q.role) && n < 12) {
                seen += "\n    " + e.Line();
                ++n;
            }
        }
        return seen.empty() ? " (nothing of that role)" : "; there are:" + seen;
    }

    Entry Find(const Query& q, double within) const {
        std::vector<Entry> all;
        Entry found;
        const bool ok = WaitFor(within, [&] {
            // The tree is read anew on each try, as objects come, go and change. The last one is
            // kept outside the lambda so that the failure can list what was there.
            all = Objects();
            for (Entry& e : all) {
                if (q.Matches(e)) {
                    found = e;
                    return true;
                }
            }
            return false;
        });
        if (!ok) {
            throw Failure{"no " + q.Show() + " within " + Show(within) + Nearest(all, q)};
        }
        const std::string line = found.Line();
        // The indent that Line() gives for the depth is cut off, since the object stands alone
        // here.
        Out("found " + line.substr(line.find_first_not_of(' ')));
        return found;
    }

    void Absent(const Query& q, double within) const {
        std::string still;
        // Holds as soon as one look at the tree finds no match; it does not watch that the object
        // stays away. `still` keeps the match of the latest try for the message.
        const bool ok = WaitFor(within, [&] {
            for (Entry& e : Objects()) {
                if (q.Matches(e)) {
                    still = e.Line();
                    return false;
                }
            }
            return true;
        });
        if (!ok) {
            throw Failure{"still there after " + Show(within) + ":" + still};
        }
    }

    void Keys(const std::vector<std::string>& keys) {
        std::vector<std::vector<INPUT>> presses;
        for (const std::string& k : keys) {
            presses.push_back(KeyPress(k)); // every name known before a key is pressed
        }
        HWND target = Current();
        HWND front = GetForegroundWindow();
        // The process is compared, not the window: a menu or dialog of the program that is already
        // in front should get the keys, and raising the current window would take the focus from
        // it.
        if (front == nullptr || ProcessOf(front) != ProcessOf(target)) {
            SetForegroundWindow(target);
            // Windows can refuse or delay the change, so it is confirmed before keys are sent;
            // otherwise they would go to another program.
            if (!WaitFor(2, [&] { return GetForegroundWindow() == target; })) {
                throw Failure{"the window " + Quoted(Caption(target)) +
                              " did not come to the front for the keys"};
            }
        }
        for (std::size_t i = 0; i < presses.size(); ++i) {
            std::vector<INPUT>& in = presses[i];
            // Marked for each key, so after several keys only the events since the last one can
            // satisfy "expect-event".
            Act();
            // The whole press goes in one call, so other input cannot come between the modifier
            // and the key. The result is the number of inputs accepted; fewer means that it was
            // blocked.
            if (SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT)) != in.size()) {
                throw Failure{"SendInput refused the key " + keys[i]};
            }
            Pump(0);
        }
    }

    static std::string HeardSince() {
        std::string s;
        for (std::size_t i = g_heard.since; i < g_heard.events.size(); ++i) {
            s += "\n    " + g_heard.events[i].Line();
        }
        return s.empty() ? " nothing" : s;
    }

    static bool Matches(const Event& e, DWORD kind, const Query& q) {
        // Uses only what was read back with the event. Action and box are not among that, so a
        // query that asks for a box matches no event.
        return !e.used && e.event == kind && q.Matches(e.info);
    }

    void Hear(DWORD kind, const Query& q, double within) {
        std::size_t hit = 0;
        const bool ok = WaitFor(within, [&] {
            // Begins at the last action and not at this command, so an event that came before the
            // script reached this line still counts.
            for (std::size_t i = g_heard.since; i < g_heard.events.size(); ++i) {
                if (Matches(g_heard.events[i], kind, q)) {
                    hit = i;
                    return true;
                }
            }
            return false;
        });
        if (!ok) {
            throw Failure{"no " + KindWord(kind) + " event of " + q.Show() + " within " +
                          Show(within) + "; heard since the last action:" + HeardSince()};
        }
        // Marked so that the next expect-event of the same kind needs another event.
        g_heard.events[hit].used = true;
        Out("heard " + KindWord(kind) + " " + g_heard.events[hit].info.Short() + " after " +
            std::to_string(g_heard.events[hit].ms) + "ms");
    }

    void NotHear(DWORD kind, const Query& q, double within) {
        std::size_t hit = 0;
        const bool heard = WaitFor(within, [&] {
            // Events already heard since the last action fail the check at once. Those accepted by
            // an earlier "expect-event" are passed over, so the two commands together can check
            // that something is raised only once.
            for (std::size_t i = g_heard.since; i < g_heard.events.size(); ++i) {
                if (Matches(g_heard.events[i], kind, q)) {
                    hit = i;
                    return true;
                }
            }
            return false;
        });
        if (heard) {
            throw Failure{"heard " + g_heard.events[hit].Line()};
        }
    }

    void Exit(long code, double within) {
        if (program_ == nullptr) {
            throw Usage{"expect-exit needs a program started with \"start\""};
        }
        // Asks again and again with a wait of 0 instead of one long wait, so messages are still
        // handed out and the program's last events are heard.
        if (!WaitFor(within, [&] { return WaitForSingleObject(program_, 0) == WAIT_OBJECT_0; })) {
            throw Failure{"the program is still running after " + Show(within)};
        }
        DWORD got = 0;
        GetExitCodeProcess(program_, &got);
        // The handle is given up before the code is compared, so even a wrong code leaves nothing
        // for EndProgram() to do.
        CloseHandle(program_);
        program_ = nullptr;
        // Compared as signed 32-bit values: a script's -1 fits the code 4294967295.
        if (static_cast<long>(got) != code) {
            throw Failure{"the program ended with code " + std::to_string(got) + ", not " +
                          std::to_string(code)};
        }
        Out("exit " + std::to_string(got));
    }

    // The focus as get_accFocus gives it, from the current window's root down.
    void Focus(const Query& q, double within) const {
        std::string why;
        Entry found;
        const bool ok = WaitFor(within, [&] {
            // Each try explains itself anew, so the message at the end tells of the last one.
            why.clear();
            HWND top = Current();
            const std::optional<Spot> s = FocusIn(top, why);
            if (!s) {
                return false;
            }
            // Filled from nothing on every try, as in Window(), since the states are appended.
            // `top` is needed for the client box if the query asks for it.
            found = Entry();
            found.acc = s->acc;
            found.top = top;
            ReadCore(s->acc.get(), s->child, found.info);
            if (q.Matches(found)) {
                return true;
            }
            why = "the focus is on " + found.Line().substr(found.Line().find_first_not_of(' '));
            return false;
        });
        if (!ok) {
            throw Failure{"no focus on " + q.Show() + " within " + Show(within) + ": " + why};
        }
        Out("focus on " + found.info.Short());
    }

    void Structure(double within) const {
        std::string why;
        if (!WaitFor(within, [&] {
                // A tree that changes while it is compared can show a fault that is gone a moment
                // later, so the whole check is repeated until it holds or the time is up.
                why = StructureFault(Current());
                return why.empty();
            })) {
            throw Failure{"after " + Show(within) + ", " + why};
        }
        Out("structure holds: navigation, parents and hit tests agree with the tree");
    }

    // An outline: one object a line, two blanks of indent a level, each written as a query.
    void Outline(const std::string& path, double within) const {
        struct Want {
            int depth;
            Query q;
            int line;
        };
        std::vector<Want> wants;
        int number = 0;
        for (const std::string& text : ReadLines(path)) {
            // Blank and comment lines are counted as well, so the number in a message is the line
            // in the file.
            ++number;
            const std::vector<Token> t = Tokens(text);
            if (t.empty()) {
                continue;
            }
            // Four blanks before an object mean depth 2. The depth has to agree with the entry's,
            // since the order of the lines alone would not fix the shape of the tree.
            const auto indent = text.find_first_not_of(' ');
            double unused = 0;
            wants.push_back(Want{static_cast<int>(indent / 2), ParseQuery(t, 0, unused), number});
        }
        std::string why;
        const bool ok = WaitFor(within, [&] {
            std::vector<Entry> tree = Tree(Current());
            // Runs to the longer of the two lists, so objects too many and objects missing are
            // both found. Line i stands for entry i, which works because both are in depth-first
            // order.
            for (std::size_t i = 0; i < std::max(tree.size(), wants.size()); ++i) {
                if (i >= wants.size()) {
                    why = "more objects than " + path + " holds, from " + tree[i].Line();
                    return false;
                }
                const Want& w = wants[i];
                const std::string where = path + ":" + std::to_string(w.line) + " wants " +
                                          std::string(static_cast<std::size_t>(w.depth) * 2, ' ') +
                                          w.q.Show();
                if (i >= tree.size()) {
                    why = where + ", the tree ends before";
                    return false;
                }
                // The depth is compared first; it is already known, while matching may need calls
                // to the program.
                if (tree[i].info.depth != w.depth || !w.q.Matches(tree[i])) {
                    why = where + ", found " + tree[i].Line();
                    return false;
                }
            }
            return true;
        });
        if (!ok) {
            throw Failure{"the tree differs after " + Show(within) + ": " + why};
        }
        Out("tree as " + path);
    }

    // A table: a header row naming the columns (keys, event, role, name, states, action, at),
    // then one row an object. A row's keys are sent first; its event must then be heard, and
    // its object be found.
    void Table(const std::string& path, double within) {
        std::vector<std::string> header;
        int number = 0;
        for (const std::string& text : ReadLines(path)) {
            ++number;
            const std::string line = Trim(text);
            // Only lines that begin with a bar belong to the table, so text and headings may stand
            // around it.
            if (line.empty() || line[0] != '|') {
                continue;
            }
            std::vector<std::string> cells;
            // Starts behind the first bar; each further bar closes a cell. "| a | b |" gives "a"
            // and "b", and nothing after the last bar becomes a cell.
            std::size_t from = 1;
            for (std::size_t bar = line.find('|', from); bar != std::string::npos;
                 bar = line.find('|', from)) {
                cells.push_back(Trim(line.substr(from, bar - from)));
                from = bar + 1;
            }
            if (header.empty()) {
                header = cells;
                continue;
            }
            // |---|---|: every cell dashes (a row of empty cells is a row all the same).
            const bool rule = line.find('-') != std::string::npos &&
                              std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
                                  return c.find_first_not_of("-: ") == std::string::npos;
                              });
            if (rule) {
                continue;
            }
            Query q;
            std::string keys;
            std::string event;
            // Cells are matched to columns by position. A row that is shorter leaves the remaining
            // columns unset.
            for (std::size_t c = 0; c < cells.size() && c < header.size(); ++c) {
                const std::string& col = header[c];
                const std::string& v = cells[c];
                // An empty cell sets no condition, so a row needs to fill only what it checks.
                if (v.empty()) {
                    continue;
                }
                if (col == "keys") {
                    keys = v;
                } else if (col == "event") {
                    event = v;
                } else if (col == "role") {
                    q.role = v;
                } else if (col == "name") {
                    q.name = v;
                } else if (col == "states") {
                    q.states = StateList(v);
                } else if (col == "action") {
                    q.action = v;
                } else if (col == "at") {
                    q.at = Box(v);
                } else {
                    throw Usage{path + ":" + std::to_string(number) + ": no column " + Quoted(col)};
                }
            }
            Out(path + ":" + std::to_string(number) + ": " +
                (keys.empty() ? "" : "key " + keys + ", ") +
                (event.empty() ? "" : "hear " + event + ", ") + "find " + q.Show());
            try {
                if (!keys.empty()) {
                    // Several keys in a cell are separated by blanks and sent in that order; the
                    // event is then looked for after the last of them.
                    Keys(Split(keys, ' '));
                }
                if (!event.empty()) {
                    Query heard = q;
                    heard.action.reset(); // not read back from events
                    heard.at.reset();
                    Hear(KindOf(event), heard, within);
                }
                // The object is looked for in the tree after the event, this time with its action
                // and box.
                Find(q, within);
            } catch (const Failure& f) {
                // Adds the row to the message, as the script line names only the table. The first
                // row that fails ends the table.
                throw Failure{path + ":" + std::to_string(number) + ": " + f.why};
            }
        }
        if (header.empty()) {
            throw Usage{path + " holds no table"};
        }
    }
};

Reader* g_reader = nullptr;

struct Watch {
    // The limit in milliseconds. wmain() keeps the struct on its stack and leaves only by ending
    // the process once the thread runs, so the pointer stays valid.
    DWORD ms;
};

// Runs on a thread of its own, since the main one may be stuck in a call into the program, where
// no deadline of WaitFor() is looked at.
DWORD WINAPI Watchdog(void* p) {
    Sleep(static_cast<Watch*>(p)->ms);
    Out("FAIL: the run took longer than " + std::to_string(static_cast<Watch*>(p)->ms / 1000) +
        " s (a program that no longer answers?)");
    if (g_reader != nullptr) {
        // The program is a separate process and would go on running after the reader, so it is
        // ended first.
        g_reader->EndProgram();
    }
    ExitProcess(3);
}

constexpr const char* kUsage =
    "usage: msaa_reader [--limit SECONDS] [--wait SECONDS] (SCRIPT | - | -c COMMAND...)\n"
    "  runs the commands of SCRIPT (- for standard input) or of each -c; README.md lists them";

} // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(Utf8(argv[i]));
    }
    double limit = 240;
    double wait = 5;
    std::vector<Line> lines;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Checked once for the three options that take a value, so the branches below can read
            // the next argument without a test.
            if ((a == "--limit" || a == "--wait" || a == "-c") && i + 1 >= args.size()) {
                throw Usage{a + " wants a value"};
            }
            if (a == "--limit") {
                limit = Seconds(args[++i]);
            } else if (a == "--wait") {
                wait = Seconds(args[++i]);
            } else if (a == "-c") {
                // Numbered by its place among all lines so far, so the first -c is shown as
                // "-c:1".
                lines.push_back(Line{"-c", static_cast<int>(lines.size() + 1), args[i + 1], {}});
                ++i;
            } else if (a.size() > 1 && a[0] == '-' && a != "-") {
                throw Usage{"no option " + a};
            } else {
                int n = 0;
                for (const std::string& text : ReadLines(a)) {
                    lines.push_back(Line{a, ++n, text, {}});
                }
            }
        }
        if (lines.empty()) {
            throw Usage{"nothing to do"};
        }
        // All lines are split before the first one runs, so an open quote or an unset variable in
        // the last line is reported before any program is started.
        for (Line& l : lines) {
            try {
                l.tokens = Tokens(l.text);
            } catch (const Usage& u) {
                throw Usage{l.file + ":" + std::to_string(l.number) + ": " + u.why};
            }
        }
    } catch (const Usage& u) {
        Out("msaa_reader: " + u.why);
        Out(kUsage);
        return 2;
    }

    // An apartment-threaded thread must take messages for calls to be served, which Pump() does
    // during every wait.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Watch watch{static_cast<DWORD>(limit * 1000)};
    HANDLE dog = CreateThread(nullptr, 0, Watchdog, &watch, 0, nullptr);
    int code = 0;
    {
        // The block ends the reader's life before the final "ok": hooks removed, the program ended
        // and the objects released while COM is still initialised.
        Reader reader;
        reader.defaultWait = wait;
        g_reader = &reader;
        for (const Line& l : lines) {
            // Lines that were blank or held only a comment have no words, and Run() needs at least
            // one.
            if (l.tokens.empty()) {
                continue;
            }
            const std::string where = l.file + ":" + std::to_string(l.number);
            Out("> " + Trim(l.text) + "    [" + where + "]");
            try {
                reader.Run(l);
            } catch (const Failure& f) {
                // The first line that fails ends the run; the later ones build on what it should
                // have done.
                Out("FAIL " + where + ": " + Trim(l.text) + ": " + f.why);
                code = 1;
                break;
            } catch (const Usage& u) {
                Out("msaa_reader: " + where + ": " + u.why);
                code = 2;
                break;
            }
        }
        g_heard.print = false;
        // Cleared while the reader still exists, so a watchdog that wakes later finds null and not
        // a destroyed object.
        g_reader = nullptr;
    }
    if (code == 0) {
        Out("ok");
    }
    // Closes only the handle; the thread itself sleeps on until the process ends.
    CloseHandle(dog);
    CoUninitialize();
    // The watchdog still sleeps: end the process, not only the main thread.
    std::fflush(stdout);
    ExitProcess(static_cast<UINT>(code));
}
