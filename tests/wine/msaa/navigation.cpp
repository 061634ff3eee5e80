// The focus, accNavigate, the parents and hit tests (see navigation.h).
#include "navigation.h"

#include <cstdint>
#include <vector>

namespace msaa {

namespace {

// Whether two pointers are the same COM object, whatever interface or proxy hands them out: COM
// gives one IUnknown for an object, and one proxy for it in a client.
bool Same(IUnknown* a, IUnknown* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    Com<IUnknown> x;
    Com<IUnknown> y;
    a->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(x.put()));
    b->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(y.put()));
    return x && x.get() == y.get();
}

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
    Info i;
    ReadCore(s.acc.get(), s.child, i);
    return i.Short() + (s.child != CHILDID_SELF ? " (child " + std::to_string(s.child) + ")" : "");
}

// What get_accFocus, accNavigate or accHitTest handed back when asked of `from`: an object of its
// own, or a child id of `from`; none for VT_EMPTY.
std::optional<Spot> SpotFrom(VARIANT& v, const Com<IAccessible>& from) {
    std::optional<Spot> s;
    if (v.vt == VT_DISPATCH) {
        Com<IAccessible> acc = FromDispatch(v.pdispVal);
        if (acc) {
            s = Spot{acc, CHILDID_SELF};
        }
    } else if (v.vt == VT_I4) {
        s = Spot{from, v.lVal};
    }
    VariantClear(&v);
    return s;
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
    if (FAILED(hr)) {
        why = "accNavigate from " + Show(at) + " failed: 0x" + Hex(static_cast<unsigned long>(hr));
        VariantClear(&v);
        return std::nullopt;
    }
    std::optional<Spot> s = SpotFrom(v, asked);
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
        path.push_back(*s);
        if (s->child != CHILDID_SELF || Same(s->acc.get(), acc.get())) {
            break;
        }
        acc = s->acc;
    }
    return path;
}

} // namespace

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
        std::optional<Spot> s = SpotFrom(v, acc);
        if (!s) {
            why = Show(Spot{acc}) + " has no focus in it";
            return std::nullopt;
        }
        if (s->child != CHILDID_SELF || Same(s->acc.get(), acc.get())) {
            return s;
        }
        acc = s->acc;
    }
    why = "no object answered get_accFocus";
    return std::nullopt;
}

// Whether the object is the system's object of a window (its frame, not its client area).
bool IsWindowObject(IAccessible* acc) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    const bool window = SUCCEEDED(acc->get_accRole(self, &role)) && role.vt == VT_I4 &&
                        role.lVal == ROLE_SYSTEM_WINDOW;
    VariantClear(&role);
    return window;
}

std::string StructureFault(HWND top) {
    std::vector<Entry> tree = Tree(top);
    if (tree.empty()) {
        return "the window has no object";
    }
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const Entry& parent = tree[i];
        if (parent.info.child != CHILDID_SELF) {
            continue; // a simple element has no children
        }
        std::vector<Spot> kids;
        for (std::size_t j = i + 1; j < tree.size() && tree[j].info.depth > parent.info.depth;
             ++j) {
            if (tree[j].info.depth == parent.info.depth + 1) {
                kids.push_back(SpotOf(tree[j]));
            }
        }
        const std::string of = " of " + parent.info.Short();
        for (std::size_t j = i + 1, k = 0;
             j < tree.size() && tree[j].info.depth > parent.info.depth; ++j) {
            if (tree[j].info.depth != parent.info.depth + 1) {
                continue;
            }
            const Spot& kid = kids[k++];
            if (kid.child != CHILDID_SELF) {
                continue;
            }
            // Its parent, or the system's object of its own window, whose parent that is, as a
            // child window's client area lies in its window.
            Com<IDispatch> up;
            HRESULT hr = kid.acc->get_accParent(up.put());
            Com<IAccessible> above = FromDispatch(up.get());
            if (SUCCEEDED(hr) && above && !Same(up.get(), parent.acc.get()) &&
                IsWindowObject(above.get())) {
                Com<IDispatch> next;
                hr = above->get_accParent(next.put());
                up = std::move(next);
            }
            if (FAILED(hr) || !Same(up.get(), parent.acc.get())) {
                return "the parent of " + Show(kid) + " is " + Show(Spot{FromDispatch(up.get())}) +
                       (FAILED(hr) ? " (0x" + Hex(static_cast<unsigned long>(hr)) + ")" : "") +
                       ", not " + parent.info.Short();
            }
            // An object of a window of its own names that window, not its form's.
            if (HWND own = tree[j].info.hwnd; own != nullptr) {
                HWND named = nullptr;
                if (FAILED(WindowFromAccessibleObject(kid.acc.get(), &named)) || named != own) {
                    return "WindowFromAccessibleObject gives " + Show(kid) + " the window 0x" +
                           Hex(static_cast<unsigned long>(
                               reinterpret_cast<std::uintptr_t>(named))) +
                           ", not its own 0x" +
                           Hex(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(own)));
                }
            }
        }
        for (const bool forward : {true, false}) {
            std::string why;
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
                const Spot& want = kids[forward ? k : kids.size() - 1 - k];
                if (!at || !SameSpot(*at, want)) {
                    return "accNavigate " + std::string(forward ? "forward" : "backward") +
                           " through the children" + of + " finds " + (at ? Show(*at) : "nothing") +
                           " where " + Show(want) + " is";
                }
                at = Beside(*at, parent.acc, forward ? NAVDIR_NEXT : NAVDIR_PREVIOUS, why);
                if (!why.empty()) {
                    return why;
                }
            }
            if (at) {
                return "accNavigate " +
                       std::string(forward ? "after the last" : "before the first") + " child" +
                       of + " finds " + Show(*at);
            }
        }
    }
    for (Entry& e : tree) {
        e.Complete();
        const Info& i = e.info;
        // Only what shows can be hit: a root is the window itself, an object of no size is nowhere.
        if (i.depth == 0 || !i.located || i.screen.right <= 0 || i.screen.bottom <= 0 ||
            i.Has("invisible") || i.Has("offscreen")) {
            continue;
        }
        const long x = i.screen.left + i.screen.right / 2;
        const long y = i.screen.top + i.screen.bottom / 2;
        const std::vector<Spot> path = HitPath(top, x, y);
        const Spot want = SpotOf(e);
        bool found = false;
        for (const Spot& s : path) {
            found = found || SameSpot(s, want);
        }
        // An object of its own may be passed on the way down to a child of it; a simple element
        // has no children and must be where the hit test ends.
        if (!found || (want.child != CHILDID_SELF && !SameSpot(path.back(), want))) {
            return "accHitTest at the middle of " + i.Short() + " finds " +
                   (path.empty() ? "nothing" : Show(path.back()));
        }
    }
    return {};
}

} // namespace msaa
