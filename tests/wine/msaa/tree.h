// A window's objects walked as a screen reader walks them, and the windows they are found in.
//
// The walk is AccessibleChildren's, depth first; the windows are the visible top-level ones.
#pragma once

#include "object.h"

#include <vector>

namespace msaa {

// One object of a walk: what was read of it, and where to ask for more.
struct Entry {
    Info info;
    Com<IAccessible> acc; // the object, or the parent of a simple element
    HWND top = nullptr;   // the top-level window it was found in
    bool complete = false;

    // Its action and box read too (once).
    Entry& Complete();
    std::string Line() { return Complete().info.Line(); }
};

// How deep and how many a walk goes at most: a server whose tree loops, or never ends, cannot
// hold the reader.
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxObjects = 5000;

Com<IAccessible> FromDispatch(IDispatch* d);
// The window's client object, from WM_GETOBJECT: the root of what a screen reader reads of it.
Com<IAccessible> Root(HWND hwnd);

// The window's objects, depth first: role, name and states of each.
// The objects of the window's menu bar, as its own tree (paths "menu", "menu.1"...): empty when
// the window serves none.
std::vector<Entry> MenuTree(HWND top);
std::vector<Entry> Tree(HWND top);

// Whether the object matches: role, name and states first, the action and box read only for what
// is left, as each is a call more across the process boundary.
bool Matches(const expectations::Query& q, Entry& e);

std::string Caption(HWND hwnd);
// The visible top-level windows of a process (0: of any), in the system's order (topmost first).
std::vector<HWND> TopWindows(DWORD pid);

} // namespace msaa
