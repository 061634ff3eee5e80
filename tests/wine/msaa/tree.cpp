// The objects of a window, walked as a screen reader walks them (see tree.h).
#include "tree.h"

namespace msaa {

namespace {

// The object and everything under it, depth first.
void Walk(Com<IAccessible> acc, HWND top, const std::string& path, int depth,
          std::vector<Entry>& out) {
    Entry e;
    e.info.path = path;
    e.info.depth = depth;
    e.top = top;
    ReadCore(acc.get(), CHILDID_SELF, e.info);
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
    out.push_back(e);
    long count = 0;
    if (depth >= kMaxDepth || FAILED(acc->get_accChildCount(&count)) || count <= 0) {
        return;
    }
    std::vector<VARIANT> kids(static_cast<std::size_t>(count));
    LONG got = 0;
    if (FAILED(AccessibleChildren(acc.get(), 0, count, kids.data(), &got))) {
        return;
    }
    const std::string prefix = path == "@" ? "@" : path + ".";
    for (LONG i = 0; i < got; ++i) {
        VARIANT& k = kids[static_cast<std::size_t>(i)];
        const std::string kidPath = prefix + std::to_string(i + 1);
        // AccessibleChildren hands out an object of its own as such (VT_DISPATCH), having asked
        // get_accChild for each child id; a child id left is a simple element.
        Com<IAccessible> full = k.vt == VT_DISPATCH ? FromDispatch(k.pdispVal) : Com<IAccessible>();
        const LONG simple = k.vt == VT_I4 ? k.lVal : 0;
        VariantClear(&k);
        if (out.size() >= kMaxObjects) {
            continue; // each child's VARIANT is still cleared
        }
        if (full) {
            Walk(full, top, kidPath, depth + 1, out);
        } else if (simple != 0) {
            Entry s;
            s.info.path = kidPath;
            s.info.depth = depth + 1;
            s.acc = acc;
            s.top = top;
            ReadCore(acc.get(), simple, s.info);
            out.push_back(s);
        }
    }
}

} // namespace

Entry& Entry::Complete() {
    if (!complete) {
        ReadMore(acc.get(), info.child, top, info);
        complete = true;
    }
    return *this;
}

Com<IAccessible> FromDispatch(IDispatch* d) {
    Com<IAccessible> acc;
    if (d != nullptr) {
        d->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(acc.put()));
    }
    return acc;
}

Com<IAccessible> Root(HWND hwnd) {
    Com<IAccessible> acc;
    AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(acc.put()));
    return acc;
}

std::vector<Entry> MenuTree(HWND top) {
    std::vector<Entry> out;
    Com<IAccessible> menu;
    if (SUCCEEDED(AccessibleObjectFromWindow(top, static_cast<DWORD>(OBJID_MENU),
                                             __uuidof(IAccessible),
                                             reinterpret_cast<void**>(menu.put()))) &&
        menu) {
        Walk(menu, top, "menu", 1, out);
    }
    return out;
}

std::vector<Entry> Tree(HWND top) {
    std::vector<Entry> out;
    if (Com<IAccessible> root = Root(top)) {
        Walk(root, top, "@", 0, out);
    }
    return out;
}

bool Matches(const expectations::Query& q, Entry& e) {
    if (!q.action && !q.at) {
        return Matches(q, e.info);
    }
    return Matches(q.Core(), e.info) && Matches(q, e.Complete().info);
}

std::string Caption(HWND hwnd) {
    wchar_t buf[512] = {};
    GetWindowTextW(hwnd, buf, 512);
    return Utf8(buf);
}

std::vector<HWND> TopWindows(DWORD pid) {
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

} // namespace msaa
