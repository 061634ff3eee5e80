// What is read of one object, as a screen reader reads it (see object.h).
#include "object.h"

#include <algorithm>
#include <iterator>

namespace msaa {

namespace {

// MSAA's state bits, by the names of their constants (STATE_SYSTEM_...), low bit first.
constexpr const char* kStateWords[] = {
    "unavailable",     "selected",      "focused",   "pressed",      "checked",    "mixed",
    "readonly",        "hottracked",    "default",   "expanded",     "collapsed",  "busy",
    "floating",        "marqueed",      "animated",  "invisible",    "offscreen",  "sizeable",
    "moveable",        "selfvoicing",   "focusable", "selectable",   "linked",     "traversed",
    "multiselectable", "extselectable", "alert_low", "alert_medium", "alert_high", "protected",
    "haspopup"};

// A standard role comes as a number that GetRoleTextW turns into words; a number it has no words
// for leaves the buffer empty and prints as, say, "role 200". An object may also give its role as
// a string, taken by its stored length. Any other variant gives the empty text, which Short()
// prints as "?".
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

// In the expectations' words: a text not read is the empty text, as a screen reader says nothing.
expectations::Seen SeenOf(const Info& i) {
    expectations::Seen seen;
    seen.role = i.role;
    seen.name = i.name.value.value_or("");
    seen.states.insert(i.states.begin(), i.states.end());
    seen.action = i.action.value.value_or("");
    seen.description = i.description.value.value_or("");
    seen.located = i.located;
    seen.x = static_cast<int>(i.client.x);
    seen.y = static_cast<int>(i.client.y);
    // Info keeps the width and height in the right and bottom fields of `screen`, so nothing is
    // subtracted here: a box read as 10,20,80,25 has w 80 and h 25.
    seen.w = static_cast<int>(i.screen.right);
    seen.h = static_cast<int>(i.screen.bottom);
    seen.path = i.path;
    return seen;
}

} // namespace

bool Info::Has(const std::string& state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
}

std::string Info::Short() const {
    return (role.empty() ? "?" : role) + " " + name.Show() +
           (path.empty() ? "" : " (" + path + ")");
}

std::string Info::Line() const {
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += std::to_string(depth) + " " + path + " role=" + Quoted(role) + " name=" + name.Show() +
            " states=";
    // Three cases stay apart in the output: "!" for states that could not be read, "-" for states
    // read with none set, otherwise the words joined by commas.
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
    if (located) {
        line += " screen=" + std::to_string(screen.left) + "," + std::to_string(screen.top) + "," +
                std::to_string(screen.right) + "," + std::to_string(screen.bottom) +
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

DWORD ProcessOf(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

bool Modal(HWND top) {
    // A disabled window is itself held up, so it cannot be the modal one. An enabled owner settles
    // the question too, and the walk over all top-level windows is spared.
    if (IsWindowEnabled(top) == FALSE) {
        return false;
    }
    HWND owner = GetWindow(top, GW_OWNER);
    if (owner != nullptr && IsWindowEnabled(owner) != FALSE) {
        return false;
    }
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
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&look));
    // A window alone in its program, with no owner, holds nothing up: it is not modal.
    return (owner != nullptr || look.others > 0) && !look.enabled;
}

void ReadCore(IAccessible* acc, LONG child, Info& info) {
    info.child = child;
    VARIANT id = Child(child);
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(acc->get_accRole(id, &v))) {
        info.role = RoleText(v);
    }
    // Cleared before the state call uses it again: a role given as a string owns memory that would
    // otherwise leak.
    VariantClear(&v);
    info.name = ReadText([&](BSTR* b) { return acc->get_accName(id, b); });
    info.description = ReadText([&](BSTR* b) { return acc->get_accDescription(id, b); });
    if (SUCCEEDED(acc->get_accState(id, &v)) && v.vt == VT_I4) {
        info.stateRead = true;
        // Bit n of the state selects word n of the table. A value of 0x100004 has bits 2 and 20
        // set and gives "focused" and "focusable"; bit 31 has no word and is passed over. The
        // words are appended, so `info` must come in with no states of an earlier read.
        for (std::size_t bit = 0; bit < std::size(kStateWords); ++bit) {
            if ((static_cast<unsigned long>(v.lVal) & (1UL << bit)) != 0) {
                info.states.emplace_back(kStateWords[bit]);
            }
        }
    }
    VariantClear(&v);
}

void ReadMore(IAccessible* acc, LONG child, HWND top, Info& info) {
    VARIANT id = Child(child);
    info.action = ReadText([&](BSTR* b) { return acc->get_accDefaultAction(id, b); });
    long x = 0;
    long y = 0;
    long w = 0;
    long h = 0;
    if (SUCCEEDED(acc->accLocation(&x, &y, &w, &h, id))) {
        info.located = true;
        // accLocation gives a width and a height, not the opposite corner; RECT only carries the
        // four numbers. With the client area's origin at 100,200 on the screen, a box at 110,240
        // gets the client point 10,40.
        info.screen = RECT{x, y, w, h};
        POINT p{x, y};
        ScreenToClient(top, &p);
        info.client = p;
    }
}

bool Matches(const expectations::Query& q, const Info& info) {
    // An empty answer from Mismatch() counts as a match.
    return q.Mismatch(SeenOf(info)).empty();
}

} // namespace msaa
